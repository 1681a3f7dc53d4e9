#include "engine/audio/CaptureRing.h"

#include "engine/audio/DamagedInput.h"

#include <algorithm>
#include <thread>

namespace engine {
namespace {

// Ring elements are read by the UI thread while the audio thread writes
// others; relaxed atomic accesses make that well defined and cost nothing on x86.
inline void StoreElement(double& element, double value) noexcept {
    std::atomic_ref<double>(element).store(value, std::memory_order_relaxed);
}
inline double LoadElement(double& element) noexcept {
    return std::atomic_ref<double>(element).load(std::memory_order_relaxed);
}

constexpr int kCopyAttempts = 16;

}  // namespace

CaptureRing::CaptureRing() : m_own(kCaptureRingSize, 0.0), m_elements(m_own) {}

void CaptureRing::Use(std::span<double> elements) {
    m_elements = elements.size() >= 4 ? elements : std::span<double>(m_own);
}

void CaptureRing::Restart(int offset, int channels) {
    m_captureIndex.store(offset, std::memory_order_relaxed);
    m_offset.store(offset, std::memory_order_relaxed);
    m_channels.store(std::max(1, channels), std::memory_order_relaxed);
    m_length.store(0, std::memory_order_relaxed);
    m_samplesPerBuffer.store(0, std::memory_order_relaxed);
    m_unbrokenSamples.store(0, std::memory_order_relaxed);
    m_base += kOtherBuffer;
    m_sequence.store(m_base, std::memory_order_release);
}

void CaptureRing::ClearElements(size_t from, size_t end) {
    end = std::min(end, m_elements.size());
    for (size_t i = from; i < end; ++i) m_elements[i] = 0.0;
}

int CaptureRing::LengthInUse(int requested) const {
    // Index length - 1 lives in element length - 1 + offset, which must lie
    // inside the ring; a length below 2 would leave no room for a frame.
    return std::clamp(requested, 2, static_cast<int>(m_elements.size()) - 1);
}

// A phase is announced before the stores it covers: a reader that sees any
// of those stores sees the phase too (the release fence pairs with the
// reader's acquire fence).
void CaptureRing::EnterPhase(std::uint64_t phase) noexcept {
    m_sequence.store(m_base + phase, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
}

void CaptureRing::Write(const float* samples, long count, double gain, int requestedLength, bool rollMode,
                        bool damaged) noexcept {
    if (count <= 0) return;
    const int length = LengthInUse(requestedLength);
    const bool sameLength = length == m_length.load(std::memory_order_relaxed);
    const std::uint64_t unbroken = sameLength ? m_unbrokenSamples.load(std::memory_order_relaxed) : 0;
    bool inWindow = sameLength && count == m_samplesPerBuffer.load(std::memory_order_relaxed);
    EnterPhase(inWindow ? kWritingWindow : kWritingElsewhere);

    const long offset = m_offset.load(std::memory_order_relaxed);
    long j = m_captureIndex.load(std::memory_order_relaxed);
    bool folded = false;
    CopyCaptured(damaged, [&](auto captured) {
        for (long k = 0; k < count; ++k, ++j) {
            if (j >= length) {
                j = 0;
                folded = true;
            }
            StoreElement(m_elements[static_cast<size_t>(j + offset)], captured(samples[k]) * gain);
        }
    });

    std::uint64_t stretch = unbroken + static_cast<std::uint64_t>(count);
    if (rollMode && (folded || unbroken == 0)) {
        if (inWindow) EnterPhase(kWritingElsewhere);
        inWindow = false;
        for (long i = j; i < length; ++i) StoreElement(m_elements[static_cast<size_t>(i + offset)], 0.0);
        if (folded) stretch = static_cast<std::uint64_t>(j);  // what lies before the fold is gone
    }

    if (inWindow) EnterPhase(kPublishingWindow);
    m_captureIndex.store(static_cast<int>(j >= length ? 0 : j), std::memory_order_relaxed);
    m_length.store(length, std::memory_order_relaxed);
    m_samplesPerBuffer.store(count, std::memory_order_relaxed);
    m_unbrokenSamples.store(stretch, std::memory_order_relaxed);
    m_base += inWindow ? kWindowBuffer : kOtherBuffer;
    m_sequence.store(m_base, std::memory_order_release);
}

bool CaptureRing::LoadPosition(RingPosition& position, std::uint64_t& base, bool& idle) const {
    const std::uint64_t before = m_sequence.load(std::memory_order_acquire);
    base = before - before % kWindowBuffer;
    idle = before == base;
    // Between buffers, or while a buffer writes its window: the position
    // still describes the ring as the last buffer left it.
    const auto settled = [base](std::uint64_t s) { return s == base || s == base + kWritingWindow; };
    if (!settled(before)) return false;
    position.captureIndex = m_captureIndex.load(std::memory_order_relaxed);
    position.length = m_length.load(std::memory_order_relaxed);
    position.offset = m_offset.load(std::memory_order_relaxed);
    position.channels = m_channels.load(std::memory_order_relaxed);
    position.samplesPerBuffer = m_samplesPerBuffer.load(std::memory_order_relaxed);
    position.unbrokenSamples = m_unbrokenSamples.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    return settled(m_sequence.load(std::memory_order_relaxed));
}

RingPosition CaptureRing::Position() const {
    RingPosition position;
    std::uint64_t base = 0;
    bool idle = false;
    for (int attempt = 0; attempt < kCopyAttempts && !LoadPosition(position, base, idle); ++attempt)
        std::this_thread::yield();
    return position;
}

bool CaptureRing::TryCopyNewest(std::span<double> destination, bool wholeRing, size_t& copied) const {
    RingPosition p;
    std::uint64_t base = 0;
    bool idle = false;
    if (!LoadPosition(p, base, idle) || (wholeRing && !idle)) return false;
    // Otherwise never the indices the next buffer writes: they follow the capture index.
    const long readable = wholeRing ? p.length : std::max(0L, p.length - p.samplesPerBuffer);
    size_t n = std::min({destination.size(), static_cast<size_t>(readable), static_cast<size_t>(p.unbrokenSamples)});
    n -= n % static_cast<size_t>(p.channels);
    const long start = p.captureIndex - static_cast<long>(n);
    for (size_t k = 0; k < n; ++k) {
        long j = start + static_cast<long>(k);
        if (j < 0) j += p.length;
        destination[k] = LoadElement(m_elements[static_cast<size_t>(j + p.offset)]);
    }
    copied = n;
    return StillConsistent(base, wholeRing);
}

bool CaptureRing::StillConsistent(std::uint64_t base, bool wholeRing) const {
    std::atomic_thread_fence(std::memory_order_acquire);
    const std::uint64_t after = m_sequence.load(std::memory_order_relaxed);
    if (wholeRing) return after == base;
    // Consistent unless the writer went beyond the window of the buffer that
    // followed the position read: another buffer, or writes elsewhere.
    return after == base || after == base + kWritingWindow || after == base + kPublishingWindow ||
           after == base + kWindowBuffer;
}

size_t CaptureRing::CopyNewest(std::span<double> destination) const {
    // The whole ring while no buffer comes between; a writer that keeps
    // coming between leaves the part its next buffer does not touch.
    for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
        size_t copied = 0;
        if (TryCopyNewest(destination, attempt < kCopyAttempts / 2, copied)) return copied;
        std::this_thread::yield();
    }
    return 0;
}

void CaptureRing::Straighten() {
    const RingPosition p = Position();
    if (p.length <= 0) return;  // nothing captured since the restart
    // Ring index j lives in element j + offset: the ring in use, in time order
    // from the capture index on, ends with the unbroken stretch.
    const auto ring = m_elements.subspan(static_cast<size_t>(p.offset), static_cast<size_t>(p.length));
    std::rotate(ring.begin(), ring.begin() + p.captureIndex, ring.end());
    const long first = static_cast<long>(kFirstCapturedElement) - p.offset;
    long n = std::min<long>(p.length - first, static_cast<long>(std::min<std::uint64_t>(p.unbrokenSamples, p.length)));
    n -= n % p.channels;
    if (p.length - n != first) std::copy(ring.end() - n, ring.end(), ring.begin() + first);  // never onto itself
    std::fill_n(m_elements.begin(), kFirstCapturedElement, 0.0);
    std::fill(ring.begin() + first + n, ring.end(), 0.0);

    const long next = first + n;
    m_captureIndex.store(static_cast<int>(next >= p.length ? 0 : next), std::memory_order_relaxed);
    m_unbrokenSamples.store(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    m_base += kOtherBuffer;
    m_sequence.store(m_base, std::memory_order_release);
}

}  // namespace engine
