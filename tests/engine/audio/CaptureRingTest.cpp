#include "engine/audio/CaptureRing.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numeric>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Writes stereo buffers whose samples count on from where the last one ended
// (1, 2, 3, ...), so a copy shows which samples it holds and in which order.
class NumberedWriter {
public:
    explicit NumberedWriter(CaptureRing& ring) : m_ring(ring) {}
    void Write(long samples, int length, bool rollMode = false) {
        m_buffer.resize(static_cast<size_t>(samples));
        for (float& sample : m_buffer) sample = static_cast<float>(++m_written);
        m_ring.Write(m_buffer.data(), samples, 1.0, length, rollMode);
    }
    long written() const { return m_written; }

private:
    CaptureRing& m_ring;
    std::vector<float> m_buffer;
    long m_written = 0;
};

std::vector<double> Numbers(long first, long last) {
    std::vector<double> numbers(static_cast<size_t>(last - first + 1));
    std::iota(numbers.begin(), numbers.end(), double(first));
    return numbers;
}

TEST(CaptureRing, CopiesTheNewestUnbrokenStretchOldestFirst) {
    struct Buffer {
        long samples;
        int length;
        bool roll = false;
    };
    struct Case {
        const char* what;
        int offset;
        std::vector<Buffer> buffers;
        size_t asked;
        std::vector<double> copied;
    };
    const Case cases[] = {
        {"nothing captured yet", 1, {}, 8, {}},
        {"all that was written, when it fits", 1, {{4, 16}, {4, 16}, {4, 16}}, 16, Numbers(1, 12)},
        {"only the newest when fewer are asked", 0, {{4, 16}, {4, 16}, {4, 16}}, 6, Numbers(7, 12)},
        {"whole frames only", 0, {{4, 16}, {4, 16}}, 5, Numbers(5, 8)},
        {"across the fold, the whole ring", 1, {{4, 10}, {4, 10}, {4, 10}, {4, 10}}, 16, Numbers(7, 16)},
        {"a buffer longer than the ring: its newest samples", 1, {{4, 10}, {14, 10}}, 16, Numbers(9, 18)},
        {"a changed length starts a new stretch", 0, {{4, 16}, {4, 16}, {4, 12}, {4, 12}}, 16, Numbers(9, 16)},
        {"roll mode drops what lay before the fold",
         1,
         {{4, 10, true}, {4, 10, true}, {4, 10, true}},
         16,
         Numbers(11, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureRing ring;
        ring.Restart(c.offset, 2);
        NumberedWriter writer(ring);
        for (const Buffer& b : c.buffers) writer.Write(b.samples, b.length, b.roll);
        std::vector<double> copy(c.asked, -1.0);
        copy.resize(ring.CopyNewest(copy));
        EXPECT_EQ(copy, c.copied);
    }
}

// After a stop the ring's elements alone must read as one stretch: the
// frozen trace, its print and the saved capture know no capture index.
TEST(CaptureRing, StraightenedRingHoldsTheNewestStretchInTimeOrderFromElementTwo) {
    struct Case {
        const char* what;
        int offset;
        std::vector<std::pair<long, bool>> buffers;  // samples, roll mode; length 10
        std::vector<double> elements;                // the first 11 elements after
    };
    const Case cases[] = {
        {"folded: as much of the newest as fits",
         1,
         {{4, false}, {4, false}, {4, false}, {4, false}},
         {0, 0, 9, 10, 11, 12, 13, 14, 15, 16, 0}},
        {"never folded: as it was", 1, {{4, false}, {4, false}}, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0}},
        {"roll mode: the frames since the fold",
         1,
         {{4, true}, {4, true}, {4, true}},
         {0, 0, 11, 12, 0, 0, 0, 0, 0, 0, 0}},
        {"a sweep's ring (offset 0)",
         0,
         {{4, false}, {4, false}, {4, false}, {4, false}},
         {0, 0, 9, 10, 11, 12, 13, 14, 15, 16, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureRing ring;
        std::vector<double> storage(11, -1.0);
        ring.Use(storage);
        ring.Restart(c.offset, 2);
        NumberedWriter writer(ring);
        for (const auto& [samples, roll] : c.buffers) writer.Write(samples, 10, roll);
        ring.Straighten();
        EXPECT_EQ(storage, c.elements);
        // The position agrees: a copy reads the same stretch.
        std::vector<double> copy(16);
        copy.resize(ring.CopyNewest(copy));
        std::vector<double> stretch;
        for (size_t e = 2; e < storage.size(); ++e)
            if (storage[e] > 0) stretch.push_back(storage[e]);
        EXPECT_EQ(copy, stretch);
    }
}

TEST(CaptureRing, PositionTellsWhereTheNextSampleGoes) {
    CaptureRing ring;
    ring.Restart(1, 2);
    NumberedWriter writer(ring);
    writer.Write(6, 8);
    writer.Write(6, 8);  // indices 7, then 0 to 4
    const RingPosition position = ring.Position();
    EXPECT_EQ(position.captureIndex, 5);
    EXPECT_EQ(position.length, 8);
    EXPECT_EQ(position.offset, 1);
    EXPECT_EQ(position.samplesPerBuffer, 6);
    EXPECT_EQ(position.unbrokenSamples, 12u);
    EXPECT_EQ(ring.Elements()[8], 7.0);  // index 7 lives in element 8
    EXPECT_EQ(ring.Elements()[1], 8.0);
}

// The two threads below meet only if the reader gets its turns while the
// writer runs: on a loaded machine the writer could finish before the reader
// was scheduled once. So every kBuffersPerTurn buffers the writer waits until
// the reader has copied once more. (It cannot simply write on: the numbered
// samples are floats, exact only up to 2^24.)
constexpr int kBuffers = 100000, kBuffersPerTurn = 1000;
constexpr long kReaderTurns = kBuffers / kBuffersPerTurn;

// A reader that never copies fails the test on its count rather than hanging it.
void WaitForTheReader(int buffer, const std::atomic<long>& copies, long& seen) {
    if (buffer % kBuffersPerTurn != kBuffersPerTurn - 1) return;
    testsupport::waitFor([&] { return copies.load(std::memory_order_relaxed) > seen; }, std::chrono::seconds(30),
                         [] { std::this_thread::yield(); });
    seen = copies.load(std::memory_order_relaxed);
}

// The writer runs on its own thread, changing the length and roll mode now
// and then; every copy the reader gets while it runs must be one unbroken
// stretch of the numbered input, and the last copy must end with the last sample.
TEST(CaptureRing, ReaderNeverGetsATornCopyWhileTheWriterRuns) {
    CaptureRing ring;
    ring.Restart(0, 2);
    std::atomic<bool> done{false};
    std::atomic<long> copies{0};
    long written = 0;
    std::thread writerThread([&] {
        NumberedWriter writer(ring);
        long seen = 0;
        for (int b = 0; b < kBuffers; ++b) {
            writer.Write(64, b % 500 < 400 ? 1024 : 768, b % 1000 / 100 == 8);
            WaitForTheReader(b, copies, seen);
        }
        written = writer.written();
        done.store(true, std::memory_order_release);
    });
    std::vector<double> copy(700);
    long torn = 0;
    size_t n = 0;
    const auto check = [&] {
        n = ring.CopyNewest(copy);
        if (n == 0) return;
        copies.fetch_add(1, std::memory_order_relaxed);
        for (size_t k = 1; k < n; ++k)
            if (copy[k] != copy[k - 1] + 1.0) ++torn;
    };
    while (!done.load(std::memory_order_acquire)) check();
    writerThread.join();
    check();
    EXPECT_EQ(torn, 0);
    EXPECT_GE(copies.load(), kReaderTurns);
    ASSERT_EQ(n, copy.size());
    EXPECT_EQ(copy.back(), double(written));
}

// The oscilloscope's fast time bases use a ring shorter than one buffer, its
// slow ones roll mode: a reader that left out the next buffer's indices would
// get nothing there. Whole-ring copies must come through, never torn.
TEST(CaptureRing, WholeRingCopiesComeThroughUnbrokenWhileTheWriterRuns) {
    constexpr int kLength = 64;
    CaptureRing ring;
    ring.Restart(1, 2);
    std::atomic<bool> done{false};
    std::atomic<long> copies{0};
    std::thread writerThread([&] {
        NumberedWriter writer(ring);
        long seen = 0;
        for (int b = 0; b < kBuffers; ++b) {
            writer.Write(96, kLength, b % 1000 / 100 == 8);
            WaitForTheReader(b, copies, seen);
        }
        done.store(true, std::memory_order_release);
    });
    std::vector<double> copy(kLength);
    long torn = 0, whole = 0;
    const auto check = [&] {
        const size_t n = ring.CopyNewest(copy);
        if (n == 0) return;
        copies.fetch_add(1, std::memory_order_relaxed);
        whole += n == copy.size() ? 1 : 0;
        for (size_t k = 1; k < n; ++k)
            if (copy[k] != copy[k - 1] + 1.0) ++torn;
    };
    while (!done.load(std::memory_order_acquire)) check();
    writerThread.join();
    check();
    EXPECT_EQ(torn, 0);
    EXPECT_GE(copies.load(), kReaderTurns);
    EXPECT_GT(whole, kReaderTurns / 2);
}

}  // namespace
}  // namespace engine
