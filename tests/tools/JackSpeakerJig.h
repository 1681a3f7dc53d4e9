#pragma once
// A simulated speaker test jig as a JACK client, to put between the program's
// output and its inputs. It takes the generator (the program's mono output)
// at its port "generator" and drives two ports as the jig's wiring does
// (tests/support/JigModel.h has the model and the expected responses):
//   "channel_a": the voltage across the device under test, behind the 100 ohm
//                reference resistor: goes to the program's left input;
//   "channel_b": the generator voltage, one frame after channel A (the
//                hardware's skew): goes to the program's right input.
// The divider is made at the server's sample rate. The process callback runs
// on JACK's real-time thread; it allocates nothing and takes no lock.

#include "tests/support/JigModel.h"
#include "tests/tools/JackAudioClient.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tests {

class JackSpeakerJig {
public:
    // Opens a client of a name of its own on `serverName` and activates it.
    // Throws std::invalid_argument for a device or options out of range.
    JackSpeakerJig(const std::string& serverName, const testsupport::JigDevice& device,
                   const testsupport::JigOptions& options = {});

    bool ready() const { return m_client->active(); }
    const std::string& clientName() const { return m_client->name(); }
    int sampleRate() const { return m_client->sampleRate(); }  // the server's rate; 0 when not open
    // The divider at the server's rate, for the expected A/B response (when ready).
    const testsupport::JigDivider& divider() const { return m_channels->divider(); }

    // Wires `output` into the jig, channel A into `left` and channel B into `right`.
    bool connect(const std::string& output, const std::string& left, const std::string& right);
    // The same for a program's ports as PortAudio names them on JACK; false
    // unless `client` has one output and two inputs.
    bool connectProgram(const std::string& client);

private:
    static int process(std::uint32_t frames, void* self);

    std::string m_server;
    _jack_port *m_generator = nullptr, *m_channelA = nullptr, *m_channelB = nullptr;
    std::optional<testsupport::JigChannels> m_channels;  // made once the rate is known
    std::unique_ptr<JackAudioClient> m_client;           // last: goes first, and the callback with it
};

}  // namespace tests
