#pragma once
// Hands whole analysis frames from the audio thread to the UI thread without
// a lock: three slots, one being written, one published, one being read. The
// writer builds each frame from the one it published last (reading a slot
// nobody writes), so the reader never sees a half-shifted frame.

#include <atomic>
#include <span>
#include <vector>

namespace engine {

class FrameExchange {
public:
    explicit FrameExchange(size_t capacity);

    // Writer side (audio thread). The frame being built, and the last one
    // published (the source of the slide).
    std::span<double> Back() { return Slot(m_back); }
    std::span<const double> LastPublished() const { return Slot(m_lastPublished); }
    void Publish();

    // Reader side (UI thread): the newest published frame, which stays
    // untouched until the next call. `fresh` tells whether it is new.
    std::span<const double> Acquire(bool* fresh = nullptr);

    // With no stream running: sets the first `count` values of every slot.
    void Fill(size_t count, double value);

private:
    static constexpr unsigned kFresh = 4;  // marks the middle slot as not yet read

    std::span<double> Slot(unsigned index) { return {m_storage.data() + index * m_capacity, m_capacity}; }
    std::span<const double> Slot(unsigned index) const { return {m_storage.data() + index * m_capacity, m_capacity}; }

    size_t m_capacity;
    std::vector<double> m_storage;
    unsigned m_back = 0;           // writer only
    unsigned m_lastPublished = 1;  // writer only
    std::atomic<unsigned> m_middle{1};
    unsigned m_front = 2;  // reader only
};

}  // namespace engine
