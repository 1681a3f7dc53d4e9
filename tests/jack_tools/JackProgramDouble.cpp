/*
 * Runs a JACK client with one output and two inputs. Its process callback counts every cycle and
 * plays silence until start() sets the started flag. After that it plays the signal and writes
 * both inputs at the same frame index. The position is stored with release, which tells recorded()
 * when the buffers are full.
 */
#include "JackProgramDouble.h"

#include "tests/support/WaitFor.h"

#include <jack/jack.h>

#include <algorithm>

namespace tests {

JackProgramDouble::JackProgramDouble(const std::string& serverName, std::vector<float> signal, std::size_t frames)
    : m_signal(std::move(signal)), m_left(frames), m_right(frames), m_client(serverName, "program") {
    m_output = m_client.addPort("out_0", false);
    m_inputLeft = m_client.addPort("in_0", true);
    m_inputRight = m_client.addPort("in_1", true);
    // Activation needs all three ports; if any is missing the client stays inactive and ready() is
    // false.
    if (m_output && m_inputLeft && m_inputRight) m_client.activate(process, this);
}

bool JackProgramDouble::start() {
    // Cycles that begin after the last change has been asked for run in its order.
    constexpr std::uint64_t kSettlingCycles = 3;
    const std::uint64_t now = m_cycles.load(std::memory_order_acquire);
    // Waits up to 10 s for three cycles that begin after this call; without them start() returns
    // false and the output stays silent.
    if (!testsupport::waitFor([&] { return m_cycles.load(std::memory_order_acquire) >= now + kSettlingCycles; },
                              std::chrono::seconds(10)))
        return false;
    m_started.store(true, std::memory_order_release);
    return true;
}

int JackProgramDouble::process(std::uint32_t frames, void* self) {
    auto& program = *static_cast<JackProgramDouble*>(self);
    // Counted before the started check, so start() sees cycles while the output is still silent.
    program.m_cycles.fetch_add(1, std::memory_order_release);
    auto* output = static_cast<float*>(jack_port_get_buffer(program.m_output, frames));
    const auto* left = static_cast<const float*>(jack_port_get_buffer(program.m_inputLeft, frames));
    const auto* right = static_cast<const float*>(jack_port_get_buffer(program.m_inputRight, frames));
    if (!program.m_started.load(std::memory_order_acquire)) {
        std::fill(output, output + frames, 0.0f);
        return 0;
    }
    std::size_t position = program.m_position.load(std::memory_order_relaxed);
    for (std::uint32_t i = 0; i < frames; ++i, ++position) {
        // Past the signal's end the output is zero, and once the position passes the record length
        // the inputs are no longer stored.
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
