#include "engine/audio/FrameExchange.h"

#include <algorithm>

namespace engine {

FrameExchange::FrameExchange(size_t capacity) : m_capacity(capacity), m_storage(3 * capacity, 0.0) {}

void FrameExchange::Publish() {
    const unsigned written = m_back;
    m_back = m_middle.exchange(written | kFresh, std::memory_order_acq_rel) & ~kFresh;
    m_lastPublished = written;
}

std::span<const double> FrameExchange::Acquire(bool* fresh) {
    const bool isFresh = (m_middle.load(std::memory_order_relaxed) & kFresh) != 0;
    if (isFresh) m_front = m_middle.exchange(m_front, std::memory_order_acq_rel) & ~kFresh;
    if (fresh) *fresh = isFresh;
    return Slot(m_front);
}

void FrameExchange::Fill(size_t count, double value) {
    count = std::min(count, m_capacity);
    for (unsigned index = 0; index < 3; ++index) std::fill_n(Slot(index).begin(), count, value);
}

}  // namespace engine
