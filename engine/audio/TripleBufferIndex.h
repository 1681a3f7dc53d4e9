#pragma once
// The slot bookkeeping of a triple buffer between one writer thread and one
// reader thread: of slots 0, 1 and 2 one is the writer's, one the reader's and
// one waits in the middle. Publish swaps the writer's slot into the middle and
// Acquire swaps the middle out to the reader when it holds something new, so
// neither side ever touches the other's slot and neither ever waits.

#include <atomic>

namespace engine {

class TripleBufferIndex {
public:
    // Writer: the slot to fill. Publish hands it over (release) and returns
    // it; the writer then owns another slot, which holds an older value.
    unsigned Back() const { return m_back; }
    unsigned Publish() {
        const unsigned written = m_back;
        m_back = m_middle.exchange(written | kFresh, std::memory_order_acq_rel) & ~kFresh;
        return written;
    }

    // Reader: takes the newest published slot when there is one (acquire) and
    // tells whether it did; Front() stays the reader's until the next call.
    bool Acquire() {
        if ((m_middle.load(std::memory_order_relaxed) & kFresh) == 0) return false;
        m_front = m_middle.exchange(m_front, std::memory_order_acq_rel) & ~kFresh;
        return true;
    }
    unsigned Front() const { return m_front; }

private:
    static constexpr unsigned kFresh = 4;  // the middle slot was published and not yet taken

    unsigned m_back = 0;  // writer only
    std::atomic<unsigned> m_middle{1};
    unsigned m_front = 2;  // reader only
};

}  // namespace engine
