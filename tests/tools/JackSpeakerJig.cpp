#include "tests/tools/JackSpeakerJig.h"

#include "tests/tools/JackTestClient.h"

#include <jack/jack.h>

namespace tests {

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
    for (std::uint32_t i = 0; i < frames; ++i) {
        const testsupport::JigChannels::Frame frame = jig.m_channels->process(generator[i]);
        channelA[i] = static_cast<float>(frame.a);
        channelB[i] = static_cast<float>(frame.b);
    }
    return 0;
}

}  // namespace tests
