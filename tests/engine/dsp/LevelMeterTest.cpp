// The meters' level, peak and DC measurements and the readings they show.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/dsp/LevelMeter.h"

namespace {

// 0 dBu as an RMS voltage, 0.774597 V.
constexpr double kZeroDbu = 0.774597;

TEST(LevelMeter, SineOverEightBlocksGivesRmsPeakAndCrest) {
    const double amplitude = kZeroDbu * std::sqrt(2.0) / 3.450365;
    std::vector<double> block(8192);
    engine::LevelAccumulator acc;
    double rms = 0, peak = 0;
    int completed = 0;
    for (int b = 0; b < 8; ++b) {
        for (size_t n = 0; n < block.size(); ++n)
            block[n] = amplitude * std::sin(2 * M_PI * 1500 * double(b * 8192 + n) / 48000);
        completed += engine::AccumulateLevel(block, 0.0, acc, rms, peak);
    }
    EXPECT_EQ(completed, 1);  // 65536 samples: just over the 65535 needed
    EXPECT_NEAR(rms, amplitude / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(peak, amplitude, 1e-12);
    // A completed measurement resets the accumulator's count to 0, so the next one starts fresh.
    EXPECT_EQ(acc.count, 0);
}

TEST(LevelMeter, PeakIsTheLargestMagnitudeAfterTheDcLevel) {
    // Short positive pulses over a deep negative swing: the negative side is the peak.
    std::vector<double> block(70000, -0.05);
    for (size_t n = 0; n < block.size(); n += 100) block[n] = -0.8;
    engine::LevelAccumulator acc;
    double rms = 0, peak = 0;
    ASSERT_TRUE(engine::AccumulateLevel(block, 0.0, acc, rms, peak));
    // The peak is the largest |x − dc|. With a DC level of 0, that is |−0.8| = 0.8.
    EXPECT_DOUBLE_EQ(peak, 0.8);
    // The DC level is taken off first.
    acc = {};
    ASSERT_TRUE(engine::AccumulateLevel(block, -0.05, acc, rms, peak));
    // |−0.8 − (−0.05)| = 0.75.
    EXPECT_NEAR(peak, 0.75, 1e-12);
}

TEST(LevelMeter, DcMeanOfWholeFrames) {
    engine::DcAccumulator acc;
    double mean = 0;
    // AccumulateDc takes one frame's sum and its sample count. Three frames make 12288 values,
    // still short of the 16383 needed, so no mean comes out yet.
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(engine::AccumulateDc(4096 * 0.01, 4096, acc, mean));
    EXPECT_TRUE(engine::AccumulateDc(4096 * 0.03, 4096, acc, mean));  // 16384 values: past 16383
    // The mean is total sum over total count: (3·40.96 + 122.88) / 16384 = 0.015.
    EXPECT_NEAR(mean, (3 * 0.01 + 0.03) / 4, 1e-15);
    EXPECT_EQ(acc.count, 0);
}

TEST(MeterReadings, LevelPeakAndCrestOfAStoredRecord) {
    const engine::MeterReading r =
        engine::ReadMeters(774.597, 774.597 * std::sqrt(2.0), 90, false, true, false, kZeroDbu);
    EXPECT_DOUBLE_EQ(r.levelMv, 774.6);
    EXPECT_EQ(r.levelDbu, 0.0);
    // signbit rules out a negative zero, which would compare equal to 0.0.
    EXPECT_FALSE(std::signbit(r.levelDbu));
    EXPECT_NEAR(r.crestRatio, 1.4142, 1e-12);
    EXPECT_NEAR(r.crestDb, 3.0103, 1e-12);
    EXPECT_NEAR(r.peakDbu, 3.0103, 1e-12);
    EXPECT_EQ(r.splCal, 90);
}

TEST(MeterReadings, NoLevelToShow) {
    struct Case {
        const char* what;
        double g, h;
        bool sweep, shown, spl;
        double db;
    };
    // Each case has no level to show: the readings hold -160 dBu, or 0 in SPL mode, with every
    // other reading 0.
    const Case cases[] = {
        {"no shown record", 0, 0, false, false, false, -160},
        {"no shown record, SPL", 0, 0, false, false, true, 0},
        {"a sweep measurement", 500, 700, true, true, false, -160},
        {"nothing measured", 0, 0, false, true, false, -160},
        {"below -400 dBu", 1e-19, 1e-19, false, true, false, -160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::MeterReading r = engine::ReadMeters(c.g, c.h, 94, c.sweep, c.shown, c.spl, kZeroDbu);
        EXPECT_EQ(r.levelDbu, c.db);
        EXPECT_EQ(r.peakDbu, c.db);
        EXPECT_EQ(r.levelMv, 0);
        EXPECT_EQ(r.crestRatio, 0);
        EXPECT_EQ(r.crestDb, 0);
        if (c.spl) {
            EXPECT_EQ(r.splCal, 0);
        }
    }
}

TEST(MeterReadings, NegativeLevelsRoundByTheirMagnitude) {
    // 77.4597 mV is -20 dBu; a hair below rounds to exactly -20, not -19.99999.
    const engine::MeterReading r = engine::ReadMeters(77.45969, 77.45969, 0, false, true, false, kZeroDbu);
    EXPECT_EQ(r.levelDbu, -20.0);
    // Level and peak are equal here, so the crest is exactly 0 dB.
    EXPECT_EQ(r.crestDb, 0.0);
    EXPECT_EQ(r.peakDbu, -20.0);
}

}  // namespace
