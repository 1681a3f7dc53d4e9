#include "tests/tools/JackSpeakerJig.h"

#include "tests/tools/JackTestClient.h"

#include <jack/jack.h>

#include <algorithm>
#include <iterator>

#if defined(__SANITIZE_THREAD__)
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

namespace tests {
namespace {

// Copies samples of a port that the program's PortAudio client wrote earlier
// in JACK's cycle. JACK orders the clients through futexes in shared memory
// that ThreadSanitizer cannot see; our own clients hand the cycle on
// (JackAudioClient.cpp), but PortAudio's cannot, so this read goes unchecked.
void ReadProgramsOutput(const float* port, float* to, std::uint32_t count) {
#if defined(__SANITIZE_THREAD__)
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
#endif
    std::copy_n(port, count, to);
#if defined(__SANITIZE_THREAD__)
    AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
#endif
}

}  // namespace

JackSpeakerJig::JackSpeakerJig(const std::string& serverName, const testsupport::JigDevice& device,
                               const testsupport::JigOptions& options)
    : m_server(serverName) {
    m_client = std::make_unique<JackAudioClient>(serverName, "jig");
    if (!m_client->open()) return;
    m_channels.emplace(device, m_client->sampleRate(), options);
    m_generator = m_client->addPort("generator", true);
    m_channelA = m_client->addPort("channel_a", false);
    m_channelB = m_client->addPort("channel_b", false);
    if (m_generator && m_channelA && m_channelB) m_client->activate(process, this);
}

bool JackSpeakerJig::connect(const std::string& output, const std::string& left, const std::string& right) {
    const std::string jig = clientName() + ":";
    return ready() && m_client->connect(output, jig + "generator") && m_client->connect(jig + "channel_a", left) &&
           m_client->connect(jig + "channel_b", right);
}

bool JackSpeakerJig::connectProgram(const std::string& client) {
    const auto program = JackTestClient(m_server).programPorts(client);
    return program && connect(program->output, program->left, program->right);
}

// JACK's real-time thread: arithmetic on the port buffers only.
int JackSpeakerJig::process(std::uint32_t frames, void* self) {
    auto& jig = *static_cast<JackSpeakerJig*>(self);
    const auto* generator = static_cast<const float*>(jack_port_get_buffer(jig.m_generator, frames));
    auto* channelA = static_cast<float*>(jack_port_get_buffer(jig.m_channelA, frames));
    auto* channelB = static_cast<float*>(jack_port_get_buffer(jig.m_channelB, frames));
    float samples[256];
    for (std::uint32_t done = 0; done < frames;) {
        const std::uint32_t count = std::min<std::uint32_t>(frames - done, std::size(samples));
        ReadProgramsOutput(generator + done, samples, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const testsupport::JigChannels::Frame frame = jig.m_channels->process(samples[i]);
            channelA[done + i] = static_cast<float>(frame.a);
            channelB[done + i] = static_cast<float>(frame.b);
        }
        done += count;
    }
    return 0;
}

}  // namespace tests
