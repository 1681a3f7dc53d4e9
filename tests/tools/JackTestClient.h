#pragma once
// A JACK client of the test itself, on a named server: lists the ports of
// other clients and connects them (the loopback of the audio tests). Each one
// has a name of its own (tests/tools/JackNames.h), so probes of test processes
// running side by side never meet.

#include <optional>
#include <string>
#include <vector>

struct _jack_client;

namespace tests {

// A program's mono output and stereo input as PortAudio names them on JACK
// (client:out_N, client:in_N): full port names, inputs left first.
struct ProgramPorts {
    std::string output, left, right;
};

class JackTestClient {
public:
    explicit JackTestClient(const std::string& serverName);
    ~JackTestClient();
    JackTestClient(const JackTestClient&) = delete;
    JackTestClient& operator=(const JackTestClient&) = delete;

    bool connected() const { return m_client != nullptr; }
    const std::string& name() const { return m_name; }
    // Full names of the ports whose name matches the regular expression.
    std::vector<std::string> ports(const std::string& pattern) const;
    bool connect(const std::string& source, const std::string& destination);
    int sampleRate() const;  // 0 when not connected
    // `client`'s ports, when it has exactly one output and two inputs.
    std::optional<ProgramPorts> programPorts(const std::string& client) const;
    // Wires `client`'s one output port to each of its input ports, so that
    // what it plays comes back; false unless there was one output and two inputs.
    bool connectLoopback(const std::string& client);

private:
    std::string m_name;
    _jack_client* m_client = nullptr;
};

}  // namespace tests
