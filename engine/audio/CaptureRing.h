#pragma once
// The capture ring: the audio thread writes every input sample into it, the UI
// thread (the oscilloscope, the saved capture, tests) reads it while capture
// runs. Ring index j (0 .. length-1) lives in element j + offset; a capture
// writes its samples at consecutive indices from the capture index on, folding
// back to 0 at the length in use, so the ring holds an unbroken stretch of the
// interleaved input (left, right, left, ...) that ends just before the capture
// index. The input capture uses offset 1 and starts at index 1, the duplex
// capture offset 0 and index 0: both put left samples at even elements.
//
// Reading goes through the published position only and copies the newest
// unbroken stretch in time order. A copy made while no buffer is written may
// take the whole ring, and is good when still no buffer began meanwhile; a
// copy that shares its time with a buffer leaves out the indices that buffer
// writes (its window) and is good when no write outside that window happened
// (a sequence number tells both); otherwise the reader copies again.

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

constexpr size_t kCaptureRingSize = 1048576;
// The element of the input capture's first sample (a left one): a stretch read
// in time order lies from here on, as if the capture had never folded.
constexpr size_t kFirstCapturedElement = 2;

// What the last buffer left behind, as the UI thread sees it.
struct RingPosition {
    int captureIndex = 0;  // the ring index the next sample goes to
    int length = 0;        // ring indices in use
    int offset = 0;        // element of ring index j: j + offset
    int channels = 2;
    long samplesPerBuffer = 0;  // of the last buffer
    // Samples behind the capture index that are one unbroken stretch of
    // input: those written since the capture started or the length changed
    // (in roll mode, since the last fold back to index 0).
    std::uint64_t unbrokenSamples = 0;
};

class CaptureRing {
public:
    CaptureRing();

    // UI thread, no capture running.
    // Writes into `elements` (the document's capture buffer) from now on; an
    // empty span goes back to the ring's own storage.
    void Use(std::span<double> elements);
    // A new capture: `offset` as above, the first sample at index `offset`.
    void Restart(int offset, int channels);
    // Clears elements from `from` up to `end` (after a stop).
    void ClearElements(size_t from, size_t end);
    // Lays the unbroken stretch out in time order from kFirstCapturedElement
    // on, as much of it as fits before the end of the ring in use, and clears
    // the elements before it and the rest of the ring; the elements alone then
    // read as one stretch of the input (the frozen trace, the saved capture).
    // The oldest samples that do not fit are dropped.
    void Straighten();
    // The elements themselves; only while no capture runs.
    std::span<double> Elements() { return m_elements; }
    size_t Size() const { return m_elements.size(); }

    // Audio thread: `count` interleaved samples (whole frames) times `gain`,
    // folding at `length` (kept within the ring); when the buffer is
    // `damaged`, a sample that is not a number as 0 (DamagedInput.h). In roll
    // mode a buffer that wrapped (or the first one) also clears the older
    // trace from its end to the end of the ring in use.
    void Write(const float* samples, long count, double gain, int length, bool rollMode, bool damaged = false) noexcept;

    // UI thread, any time.
    RingPosition Position() const;
    // Copies the newest whole frames into `destination`, oldest first, as many
    // as fit and belong to the unbroken stretch: up to the whole ring in use
    // when no buffer comes between, else outside the next buffer's indices
    // (at most length minus one buffer). Returns the number of samples
    // copied: 0 when nothing was captured yet, or when the writer kept
    // changing the region through every attempt.
    size_t CopyNewest(std::span<double> destination) const;

private:
    // The sequence number: 8 per buffer when the buffer wrote only where the
    // published position said the next buffer would, 16 when it wrote
    // elsewhere (a changed length or buffer size, roll-mode clearing, the
    // first buffer); the low bits tell what the writer is doing right now.
    static constexpr std::uint64_t kWritingWindow = 1, kPublishingWindow = 2, kWritingElsewhere = 4;
    static constexpr std::uint64_t kWindowBuffer = 8, kOtherBuffer = 16;

    int LengthInUse(int requested) const;
    void EnterPhase(std::uint64_t phase) noexcept;
    // False when the writer was not settled or moved on while reading;
    // `idle`: no buffer was being written.
    bool LoadPosition(RingPosition& position, std::uint64_t& base, bool& idle) const;
    bool TryCopyNewest(std::span<double> destination, bool wholeRing, size_t& copied) const;
    // The copy that began at `base` saw no write beyond the window it left
    // out (`wholeRing`: no write at all).
    bool StillConsistent(std::uint64_t base, bool wholeRing) const;

    std::vector<double> m_own;
    std::span<double> m_elements;
    std::uint64_t m_base = 0;  // writer: the sequence number between buffers

    std::atomic<std::uint64_t> m_sequence{0};
    // The published position; rewritten only after the buffer's writes.
    std::atomic<int> m_captureIndex{1};
    std::atomic<int> m_length{0};
    std::atomic<int> m_offset{1};
    std::atomic<int> m_channels{2};
    std::atomic<long> m_samplesPerBuffer{0};
    std::atomic<std::uint64_t> m_unbrokenSamples{0};
};

}  // namespace engine
