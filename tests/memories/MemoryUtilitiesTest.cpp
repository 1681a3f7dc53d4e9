#include "Bytes.h"
#include "DocFixture.h"

#include "engine/dsp/BandLevels.h"
#include "memories/MemoryUtilities.h"

#include <algorithm>
#include <numeric>

using memtest::DocWorld;

namespace {

constexpr std::size_t kSlot = 69;  // a 1/3-octave band

class MemoryUtilitiesTest : public memtest::MemoriesTest {
protected:
    // Memory `m` with data, every level `fill` and the test band at `level`.
    CDocRTA& Store(int m, double level, double fill = -300) {
        CDocRTA& record = doc.m_rta[static_cast<std::size_t>(m)];
        record.m_hasData = 1;
        record.m_level.fill(fill);
        record.m_level[kSlot] = level;
        return record;
    }
    CDocRTA& Memory(int m) { return doc.m_rta[static_cast<std::size_t>(m)]; }

    DocWorld world{appstate::kQuorvixBuild};
    CAppDoc& doc = *world.doc;
};

}  // namespace

TEST_F(MemoryUtilitiesTest, AverageGoesIntoTheResultMemoryInEveryDisplay) {
    for (DisplayMode mode : {kScopeDisplay, kRtaDisplay, kImpedanceDisplay}) {
        doc.OnNewDocument();
        world.app->m_displayMode = mode;
        Store(1, 60).m_fftSize = 4096;
        Store(2, 70).m_fftSize = 8192;
        Store(3, 80).m_fftSize = 16384;
        Memory(3).m_binWidth = 2.5;
        Store(4, 1000);  // not ticked
        const double impedanceBefore = doc.m_z[10].m_magnitude[5];
        std::array<int, memories::kMemories> use{1, 1, 1};
        ASSERT_TRUE(memories::AverageMemories(doc, use, 10, 5)) << mode;
        EXPECT_DOUBLE_EQ(Memory(10).m_level[kSlot], 75.0) << mode;
        EXPECT_DOUBLE_EQ(Memory(10).m_level[0], -295.0) << mode;  // no level, shifted all the same
        EXPECT_EQ(Memory(10).m_hasData, 1) << mode;
        EXPECT_EQ(Memory(10).m_visible, 1) << mode;
        EXPECT_EQ(Memory(10).m_fftSize, 16384) << mode;
        EXPECT_EQ(doc.m_rta[0].m_fftSize, 16384) << mode;
        EXPECT_DOUBLE_EQ(doc.m_rta[0].m_binWidth, 2.5) << mode;
        EXPECT_EQ(doc.m_z[10].m_magnitude[5], impedanceBefore) << mode;
    }
}

TEST_F(MemoryUtilitiesTest, AverageReadsEveryInputBeforeWritingTheResult) {
    Store(1, 60);
    Store(2, 90);
    std::array<int, memories::kMemories> use{1, 1};
    use[5] = 1;  // memory 6 holds no data
    ASSERT_TRUE(memories::AverageMemories(doc, use, 2, -10));
    EXPECT_DOUBLE_EQ(Memory(2).m_level[kSlot], 65.0);
}

TEST_F(MemoryUtilitiesTest, AverageOfNothingLeavesTheDocumentByteForByte) {
    doc.OnNewDocument();
    Store(1, 60);
    Store(2, 70);
    const std::string before = (dir / "before.rta").string(), after = (dir / "after.rta").string();
    ASSERT_TRUE(doc.OnSaveDocument(before));
    std::array<int, memories::kMemories> use{};
    EXPECT_FALSE(memories::AverageMemories(doc, use, 10, 5));
    use[7] = use[19] = 1;  // ticked, but empty
    EXPECT_FALSE(memories::AverageMemories(doc, use, 10, 5));
    ASSERT_TRUE(doc.OnSaveDocument(after));
    EXPECT_EQ(memtest::readFile(before), memtest::readFile(after));
    EXPECT_EQ(world.context->notesTaken, 0);
}

TEST_F(MemoryUtilitiesTest, DifferenceAndSumUseTheInputsAsTheyWere) {
    struct Case {
        bool sum;
        int result;
        double expected;
    };
    for (const Case c : {Case{false, 10, 5.5}, Case{true, 10, 154.5}, Case{false, 2, 5.5}, Case{true, 1, 154.5}}) {
        Store(1, 80).m_notes = "first";
        Store(2, 74.5);
        Memory(1).m_visible = 0;
        ASSERT_TRUE(c.sum ? memories::SumMemories(doc, 1, 2, c.result) : memories::DoDifference(doc, 1, 2, c.result));
        EXPECT_DOUBLE_EQ(Memory(c.result).m_level[kSlot], c.expected) << c.sum << " into " << c.result;
        EXPECT_EQ(Memory(c.result).m_visible, 1);
        EXPECT_EQ(Memory(c.result).m_notes, "first");
        // The Workbench holds the first memory, which is shown.
        EXPECT_DOUBLE_EQ(doc.m_rta[0].m_level[kSlot], 80.0);
        EXPECT_EQ(Memory(1).m_visible, 1);
    }
    Store(3, 50);
    ASSERT_TRUE(memories::DoDifference(doc, 3, 3, 4));
    EXPECT_DOUBLE_EQ(Memory(4).m_level[kSlot], 0.0);
}

TEST_F(MemoryUtilitiesTest, DifferenceOrSumOfAnEmptyMemoryIsRefused) {
    Store(2, 70);
    const CDocRTA workbench = doc.m_rta[0];
    EXPECT_FALSE(memories::DoDifference(doc, 1, 2, 10));
    EXPECT_EQ(messages.lastText(), "Differencing cannot proceed");
    EXPECT_FALSE(memories::SumMemories(doc, 2, 5, 10));
    EXPECT_EQ(messages.lastText(), "Summing cannot proceed");
    EXPECT_EQ(Memory(10).m_hasData, 0);
    EXPECT_EQ(doc.m_rta[0].m_level, workbench.m_level);
}

TEST_F(MemoryUtilitiesTest, ShiftMovesEveryLevelOfAMemoryWithData) {
    Store(4, 60, -40);
    memories::ShiftMemory(doc, 4, -3.5);
    EXPECT_DOUBLE_EQ(Memory(4).m_level[kSlot], 56.5);
    EXPECT_TRUE(std::all_of(Memory(4).m_level.begin(), Memory(4).m_level.end(),
                            [](double v) { return v == 56.5 || v == -43.5; }));
    const auto empty = Memory(5).m_level;
    memories::ShiftMemory(doc, 5, 10);
    EXPECT_EQ(Memory(5).m_level, empty);
}

TEST_F(MemoryUtilitiesTest, SmoothingPicksTheResolutionsNarrowerThanTheRange) {
    // A constant curve stays constant; a block that is not smoothed keeps an impulse.
    CDocRTA& m = Store(1, 10, 10);
    m.m_level[60] = 40;   // 1/3 octave
    m.m_level[200] = 40;  // 1/6 octave
    memories::SmoothMemory(doc, 1, 0.333, 0);
    EXPECT_DOUBLE_EQ(m.m_level[60], 40);
    EXPECT_DOUBLE_EQ(m.m_level[59], 10);
    // 1/6: H = 0.499, so each neighbour enters with 0.499 and the divisor is 1.998.
    EXPECT_NEAR(m.m_level[200], 40 / 1.998 + 2 * 0.499 * 10 / 1.998, 1e-12);
    EXPECT_NEAR(m.m_level[201], (10 + 0.499 * (10 + 40)) / 1.998, 1e-12);
    EXPECT_DOUBLE_EQ(m.m_level[kSlot], 10);  // 1/3-octave block untouched
    EXPECT_NEAR(m.m_level[600], 10, 1e-12);

    // 0.03 octave smooths nothing: only the shift; 0 and more than 5 change nothing at all.
    const auto before = m.m_level;
    memories::SmoothMemory(doc, 1, 0.03, -5);
    for (std::size_t i = 0; i < before.size(); ++i) ASSERT_DOUBLE_EQ(m.m_level[i], before[i] - 5) << i;
    const auto shifted = m.m_level;
    for (double range : {0.0, -1.0, 5.01}) memories::SmoothMemory(doc, 1, range, 10);
    EXPECT_EQ(m.m_level, shifted);
}

TEST_F(MemoryUtilitiesTest, SmoothingSpreadsAnImpulseOverTheRange) {
    // One octave in 1/24-octave bands: 23 whole bands and half a band at each end, divisor 24.
    CDocRTA& m = Store(1, 0, 0);
    const std::size_t centre = 530 + 100;
    m.m_level[centre] = 24;
    memories::SmoothMemory(doc, 1, 1.0, 0);
    for (int offset = -13; offset <= 13; ++offset) {
        const double expected = std::abs(offset) <= 11 ? 1.0 : std::abs(offset) == 12 ? 0.5 : 0.0;
        EXPECT_DOUBLE_EQ(m.m_level[centre + offset], expected) << offset;
    }
    EXPECT_DOUBLE_EQ(m.m_level[0], 0.0);  // 1/1 octave needs more than one octave
}

TEST_F(MemoryUtilitiesTest, SmoothingARampRepeatsTheLastFilledBandAtTheTop) {
    // Five octaves over the 1/1-octave bands: H = 2. A ramp stays a ramp inside;
    // at the ends the missing neighbours repeat the end bands, never lower ones.
    CDocRTA& m = Store(1, 0, -300);
    for (int a = 0; a < 14; ++a) m.m_level[static_cast<std::size_t>(a)] = a;
    memories::SmoothMemory(doc, 1, 5.0, 10);
    for (int a = 2; a <= 11; ++a) EXPECT_DOUBLE_EQ(m.m_level[static_cast<std::size_t>(a)], a + 10.0) << a;
    EXPECT_DOUBLE_EQ(m.m_level[0], (0 + 1 + 2 + 0 + 0) / 5.0 + 10);
    EXPECT_DOUBLE_EQ(m.m_level[13], (13 + 12 + 11 + 13 + 13) / 5.0 + 10);
    EXPECT_DOUBLE_EQ(m.m_level[12], (12 + 11 + 10 + 13 + 13) / 5.0 + 10);
    EXPECT_DOUBLE_EQ(m.m_level[14], -290.0);  // no band there: only shifted
}

TEST_F(MemoryUtilitiesTest, SmoothingAMeasurementKeepsItsBandsBelowNyquistClearOfTheEmptyOnes) {
    // A flat spectrum measured at 48 kHz: the bands above 24 kHz read the power floor.
    CDocRTA& m = Store(1, 0);
    m.m_sampleRate = 48000;
    m.m_fftSize = 65536;
    m.m_binWidth = 48000.0 / 65536;
    const std::vector<double> flat(32768, 0.01);
    engine::BandLevelInput input;
    input.fftSize = m.m_fftSize;
    input.sampleRate = m.m_sampleRate;
    input.binWidth = m.m_binWidth;
    input.averagedSpectrum = input.latestSpectrum = flat.data();
    ASSERT_TRUE(engine::BandLevels().Update(input, m.m_level.data(), m.m_liveLevel.data()));
    const auto before = m.m_level;
    ASSERT_LT(before[530 + 294], -150);  // the top 1/24-octave band is empty

    memories::SmoothMemory(doc, 1, 1.0, 0);
    // A flat response stays flat up to its last band, and the empty bands stay empty.
    for (std::size_t i = 50; i < before.size(); ++i) EXPECT_NEAR(m.m_level[i], before[i], 1e-9) << "slot " << i;
}
