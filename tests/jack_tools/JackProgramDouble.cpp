#include "JackProgramDouble.h"

#include <jack/jack.h>

#include <algorithm>

namespace tests {

JackProgramDouble::JackProgramDouble(const std::string& serverName, std::vector<float> signal, std::size_t frames)
    : m_signal(std::move(signal)), m_left(frames), m_right(frames), m_client(serverName, "program") {
    m_output = m_client.addPort("out_0", false);
    m_inputLeft = m_client.addPort("in_0", true);
    m_inputRight = m_client.addPort("in_1", true);
    if (m_output && m_inputLeft && m_inputRight) m_client.activate(process, this);
}

int JackProgramDouble::process(std::uint32_t frames, void* self) {
    auto& program = *static_cast<JackProgramDouble*>(self);
    auto* output = static_cast<float*>(jack_port_get_buffer(program.m_output, frames));
    const auto* left = static_cast<const float*>(jack_port_get_buffer(program.m_inputLeft, frames));
    const auto* right = static_cast<const float*>(jack_port_get_buffer(program.m_inputRight, frames));
    if (!program.m_started.load(std::memory_order_acquire)) {
        std::fill(output, output + frames, 0.0f);
        return 0;
    }
    std::size_t position = program.m_position.load(std::memory_order_relaxed);
    for (std::uint32_t i = 0; i < frames; ++i, ++position) {
        output[i] = position < program.m_signal.size() ? program.m_signal[position] : 0.0f;
        if (position < program.m_left.size()) {
            program.m_left[position] = left[i];
            program.m_right[position] = right[i];
        }
    }
    program.m_position.store(position, std::memory_order_release);
    return 0;
}

}  // namespace tests
