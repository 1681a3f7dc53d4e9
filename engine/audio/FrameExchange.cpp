/*
 * Keeps three equal slots in one vector and lets the triple-buffer index decide which slot each
 * side uses.
 */
#include "engine/audio/FrameExchange.h"

#include <algorithm>

namespace engine {

FrameExchange::FrameExchange(size_t capacity) : m_capacity(capacity), m_storage(3 * capacity, 0.0) {}

void FrameExchange::Publish(unsigned flaws) {
    // The flaws are stored before Publish hands the slot over, so the reader's AcquiredFlaws
    // belong to its frame.
    m_flaws[m_index.Back()] = flaws;
    m_lastPublished = m_index.Publish();
}

std::span<const double> FrameExchange::Acquire(bool* fresh) {
    const bool isFresh = m_index.Acquire();
    if (fresh) *fresh = isFresh;
    return Slot(m_index.Front());
}

void FrameExchange::Fill(size_t count, double value) {
    count = std::min(count, m_capacity);
    for (unsigned index = 0; index < 3; ++index) std::fill_n(Slot(index).begin(), count, value);
    m_flaws.fill(0);
}

}  // namespace engine
