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
        {"across the fold, never the next buffer's indices",
         1,
         {{4, 10}, {4, 10}, {4, 10}, {4, 10}},
         16,
         Numbers(11, 16)},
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

TEST(CaptureRing, ElementCopyLeavesTheNextBuffersIndicesAndMirrorsTheRing) {
    CaptureRing ring;
    ring.Restart(1, 2);
    NumberedWriter writer(ring);
    std::vector<double> mirror(9, -1.0);
    writer.Write(4, 8);  // indices 1 to 4; the next buffer writes 5, 6, 7 and 0
    auto position = ring.CopyElements(mirror);
    ASSERT_TRUE(position);
    EXPECT_EQ(position->captureIndex, 5);
    EXPECT_EQ(mirror, (std::vector<double>{0, -1, 1, 2, 3, 4, -1, -1, -1}));

    writer.Write(4, 8);  // indices 5, 6, 7 and 0; the next buffer writes 1 to 4
    position = ring.CopyElements(mirror);
    ASSERT_TRUE(position);
    EXPECT_EQ(position->captureIndex, 1);
    const auto elements = ring.Elements();
    EXPECT_EQ(mirror, std::vector<double>(elements.begin(), elements.begin() + 9));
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

// The same for the element copy the oscilloscope takes: ring index j must hold
// the newest sample less the distance back from the capture index; in the
// window, which the copy leaves as it was, a whole number of passes less.
TEST(CaptureRing, ElementCopiesStayConsistentWhileTheWriterRuns) {
    constexpr int kLength = 1000, kSamples = 64;
    CaptureRing ring;
    ring.Restart(0, 2);
    std::atomic<bool> done{false};
    std::atomic<long> copies{0};
    std::thread writerThread([&] {
        NumberedWriter writer(ring);
        long seen = 0;
        for (int b = 0; b < kBuffers; ++b) {
            writer.Write(kSamples, kLength);
            WaitForTheReader(b, copies, seen);
        }
        done.store(true, std::memory_order_release);
    });
    std::vector<double> mirror(kLength, 0.0);
    long torn = 0;
    const auto check = [&] {
        const auto position = ring.CopyElements(mirror);
        if (!position || position->unbrokenSamples < kLength) return;
        copies.fetch_add(1, std::memory_order_relaxed);
        const int p = position->captureIndex;
        const double newest = mirror[static_cast<size_t>((p + kLength - 1) % kLength)];
        for (int j = 0; j < kLength; ++j) {
            const long back = (p - 1 - j + kLength) % kLength;
            const bool window = (j - p + kLength) % kLength < kSamples;
            const double value = mirror[static_cast<size_t>(j)];
            if (window ? value > 0 && std::fmod(newest - value - back, kLength) != 0 : value != newest - back) ++torn;
        }
    };
    while (!done.load(std::memory_order_acquire)) check();
    writerThread.join();
    check();
    EXPECT_EQ(torn, 0);
    EXPECT_GE(copies.load(), kReaderTurns);
}

}  // namespace
}  // namespace engine
