#pragma once
// Hands whole analysis frames from the audio thread to the UI thread without
// a lock: three slots, one being written, one published, one being read. The
// writer builds each frame from the one it published last (reading a slot
// nobody writes), so the reader never sees a half-shifted frame.

#include "engine/audio/TripleBufferIndex.h"

#include <array>
#include <span>
#include <vector>

namespace engine {

// What a published frame holds besides good input (bits).
enum FrameFlaw : unsigned {
    kLostInput = 1,     // samples of a buffer the stream reported late or lost
    kDamagedInput = 2,  // samples that were not numbers, taken as silence
};

class FrameExchange {
public:
    explicit FrameExchange(size_t capacity);

    // Writer side (audio thread). The frame being built, and the last one
    // published (the source of the slide). `flaws` (FrameFlaw bits) travel
    // with the frame.
    std::span<double> Back() { return Slot(m_index.Back()); }
    std::span<const double> LastPublished() const { return Slot(m_lastPublished); }
    void Publish(unsigned flaws = 0);

    // Reader side (UI thread): the newest published frame, which stays
    // untouched until the next call. `fresh` tells whether it is new.
    std::span<const double> Acquire(bool* fresh = nullptr);
    unsigned AcquiredFlaws() const { return m_flaws[m_index.Front()]; }

    // With no stream running: sets the first `count` values of every slot.
    void Fill(size_t count, double value);

private:
    std::span<double> Slot(unsigned index) { return {m_storage.data() + index * m_capacity, m_capacity}; }
    std::span<const double> Slot(unsigned index) const { return {m_storage.data() + index * m_capacity, m_capacity}; }

    size_t m_capacity;
    std::vector<double> m_storage;
    std::array<unsigned, 3> m_flaws{};  // per slot, written with the slot's values
    TripleBufferIndex m_index;
    unsigned m_lastPublished = 1;  // writer only
};

}  // namespace engine
