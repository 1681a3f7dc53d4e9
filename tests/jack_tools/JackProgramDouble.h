#pragma once
// Stands in for the program on JACK, with ports named as PortAudio names a
// full-duplex stream's (out_0, in_0, in_1): plays a signal and records both
// inputs, frame for frame with what it plays.

#include "tests/tools/JackAudioClient.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tests {

class JackProgramDouble {
public:
    // Silent until start(); then plays `signal` once and records `frames` frames.
    JackProgramDouble(const std::string& serverName, std::vector<float> signal, std::size_t frames);

    bool ready() const { return m_client.active(); }
    const std::string& clientName() const { return m_client.name(); }

    // Plays from the signal's first sample and records from that same frame,
    // once the graph has settled: the server puts a change of clients or
    // connections (the jig's wiring, the client that looked the ports up) into
    // effect at a later cycle, and in the loop program -> jig -> program a new
    // order of the two moves what comes back by a period. False when the
    // callbacks do not run.
    bool start();
    bool recorded() const { return m_position.load(std::memory_order_acquire) >= m_left.size(); }
    // Both inputs, once recorded() holds.
    const std::vector<float>& left() const { return m_left; }
    const std::vector<float>& right() const { return m_right; }

private:
    static int process(std::uint32_t frames, void* self);

    std::vector<float> m_signal, m_left, m_right;
    std::atomic<bool> m_started{false};
    std::atomic<std::uint64_t> m_cycles{0};
    std::atomic<std::size_t> m_position{0};
    JackAudioClient m_client;  // last: goes first, and the callback with it
    _jack_port *m_output = nullptr, *m_inputLeft = nullptr, *m_inputRight = nullptr;
};

}  // namespace tests
