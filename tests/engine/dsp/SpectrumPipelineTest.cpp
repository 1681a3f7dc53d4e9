/*
 * Drives SpectrumPipeline::ProcessFrame through a fixture that owns the view-side arrays, settings
 * and counters, then checks the FrameOutcome and the arrays it fills. In these cases a call after
 * frameSequence has moved reports a warm-up or analyses the frame. A call without a new sequence,
 * a repaint, never returns kAnalysed, and during averaging it reports kNoNewFrame. The cases cover
 * how a sine is scaled into bins and bands, warm-up and average counting, the DC sum and the
 * correction curves. They also check that bad curves, silence, extreme rates and unusable sizes
 * leave nothing non-finite.
 */
#include "engine/dsp/SpectrumPipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

using engine::FrameOutcome;

// These two constants are used only to rebuild the expected bin magnitude of a sine.
constexpr double kDefaultInputCal = 3450.3651;
constexpr double kVoltsFactor = 0.001834;

// The window tables are built once and reused by every fixture's pipeline.
const engine::WindowTables& Windows() {
    static const engine::WindowTables tables;
    return tables;
}

// The view's side of the pipeline: its work arrays at their full sizes, its
// counters and the Workbench record's band arrays.
class SpectrumPipelineTest : public ::testing::Test {
protected:
    // The arrays are sized for the largest settings. Work and averaged start at 1e-21 rather than
    // 0, and band levels start at -300.
    std::vector<double> frame = std::vector<double>(524288, 0.0);
    std::vector<double> work = std::vector<double>(131072, 1e-21);
    std::vector<double> averaged = std::vector<double>(65536, 1e-21);
    std::vector<double> latest = std::vector<double>(65536, 0.0);
    std::vector<double> level = std::vector<double>(engine::kBandSlots, -300.0);
    std::vector<double> live = std::vector<double>(engine::kBandSlots, -300.0);
    double binWidth = 0;
    engine::SpectrumPipeline pipeline{Windows()};
    engine::SpectrumSettings settings;
    engine::SpectrumCounters counters;

    SpectrumPipelineTest() {
        settings.inputRunning = true;
        settings.dvmLevelCal = kDefaultInputCal;
        // Starting the warm-up count at 999 lets the first new frame be analysed, unless a test
        // resets the count.
        counters.warmupCount = 999;
    }

    // A call with an unchanged frameSequence acts as a repaint.
    FrameOutcome Paint() {
        return pipeline.ProcessFrame(settings, {frame.data(), work.data(), averaged.data(), latest.data()}, counters,
                                     {level.data(), live.data(), &binWidth});
    }

    FrameOutcome PaintNewFrame() {
        ++settings.frameSequence;
        return Paint();
    }

    // Only the first fftSize samples are written. The rest of the frame keeps what it held.
    void UseSine(double amplitude, double frequency) {
        for (int t = 0; t < settings.fftSize; ++t)
            frame[t] = amplitude * std::sin(2.0 * std::numbers::pi * frequency * t / settings.inputSampleRate);
    }

    void ExpectAllFinite() {
        for (int i = 0; i < settings.fftSize / 2; ++i) {
            ASSERT_TRUE(std::isfinite(averaged[i])) << "averaged bin " << i;
            ASSERT_TRUE(std::isfinite(latest[i])) << "latest bin " << i;
        }
        for (int slot = 0; slot < engine::kBandSlots; ++slot) {
            ASSERT_TRUE(std::isfinite(level[slot])) << "level slot " << slot;
            ASSERT_TRUE(std::isfinite(live[slot])) << "live slot " << slot;
        }
    }
};

TEST_F(SpectrumPipelineTest, FullScaleSineReadsInItsThirdOctaveBand) {
    settings.inputSampleRate = 48000;
    settings.fftSize = 16384;
    settings.window = engine::kWindowBlackHarris2;
    UseSine(1.0, 1000.0);
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    // Bin width is rate over size: 48000/16384 ≈ 2.93 Hz.
    EXPECT_EQ(binWidth, 48000.0 / 16384);
    EXPECT_NEAR(level[engine::BandBlockFor(3)->first + 19], 9.84, 0.05);  // the band centred on 1015.9 Hz
}

TEST_F(SpectrumPipelineTest, SineOnABinGivesItsScaledTiltedMagnitude) {
    settings.inputSampleRate = 48000;
    settings.fftSize = 4096;
    settings.window = engine::kWindowRectangular;
    const int bin = 100;
    const double frequency = bin * 48000.0 / 4096;
    UseSine(0.5, frequency);
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    // With a rectangular window and the tone on bin 100 (≈ 1171.9 Hz), half the amplitude lands in
    // that bin. It is then scaled by the two calibration constants and tilted by sqrt(f/60.5).
    const double expected = 0.5 / 2 * kVoltsFactor * kDefaultInputCal * std::sqrt(frequency / 60.5);
    for (int i = 0; i < 2048; ++i) ASSERT_NEAR(latest[i], i == bin ? expected : 0.0, 1e-9) << i;
    // On the first analysed frame, the average equals the latest spectrum.
    EXPECT_EQ(averaged[bin], latest[bin]);
}

TEST_F(SpectrumPipelineTest, WarmUpCountsFramesNotRepaints) {
    settings.fftSize = 4096;
    settings.blocksPerFrame = 8;
    counters.warmupCount = 0;  // as after Start Audio Input
    counters.averageCount = 5;
    // Each new frame during warm-up raises warmupCount by one, while repaints leave it alone.
    // After nine frames the tenth is analysed, and the average count has been reset to 1
    // meanwhile.
    for (int frameNumber = 1; frameNumber <= 9; ++frameNumber) {
        EXPECT_EQ(PaintNewFrame(), FrameOutcome::kWarmingUp) << frameNumber;
        EXPECT_NE(Paint(), FrameOutcome::kAnalysed) << "repaint after frame " << frameNumber;
        EXPECT_EQ(counters.warmupCount, frameNumber);
    }
    EXPECT_EQ(counters.averageCount, 1);
    EXPECT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);

    // Switching peak hold on starts the warm-up again.
    settings.peakHold = true;
    // peakHold now differs from the counters' last value, so warm-up restarts at 1.
    EXPECT_EQ(PaintNewFrame(), FrameOutcome::kWarmingUp);
    EXPECT_EQ(counters.warmupCount, 1);

    // A stopped input has no frames to warm up with: the stored curves are shown.
    settings.inputRunning = false;
    EXPECT_EQ(Paint(), FrameOutcome::kNotRunning);
    EXPECT_EQ(counters.warmupCount, 1);
}

TEST_F(SpectrumPipelineTest, EachFrameIsAveragedOnce) {
    settings.fftSize = 4096;
    settings.window = engine::kWindowRectangular;
    settings.averages = 3;
    UseSine(0.5, 100 * settings.inputSampleRate / 4096);
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    const double first = averaged[100];
    // After the first analysed frame the count is 2, the divisor for the next frame.
    EXPECT_EQ(counters.averageCount, 2);

    EXPECT_EQ(Paint(), FrameOutcome::kNoNewFrame);  // a repaint: nothing moves
    EXPECT_EQ(averaged[100], first);
    EXPECT_EQ(counters.averageCount, 2);

    UseSine(1.0, 100 * settings.inputSampleRate / 4096);
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    // The average is (old·(count − 1) + new)/count. Here that is (first + 2·first)/2 = 1.5·first,
    // and the next frame gives (2·1.5·first + 2·first)/3.
    EXPECT_NEAR(averaged[100], (first + 2 * first) / 2, 1e-9);
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    EXPECT_NEAR(averaged[100], (2 * 1.5 * first + 2 * first) / 3, 1e-9);
    EXPECT_EQ(counters.averageCount, 3);  // at most the averages setting

    settings.measurementRunning = true;  // a sequence does not raise the divisor
    counters.averageCount = 1;
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    // While a measurement runs the count stays at 1, so each frame replaces the average.
    EXPECT_EQ(counters.averageCount, 1);

    settings.inputRunning = false;
    EXPECT_EQ(PaintNewFrame(), FrameOutcome::kNotRunning);
}

TEST_F(SpectrumPipelineTest, DcSumCountsTheWindowedFrameInInputUnits) {
    settings.fftSize = 4096;
    settings.window = engine::kWindowHann;
    settings.dcLevel = 0.25;
    std::fill_n(frame.begin(), 4096, 0.75);
    counters.warmupCount = 999;
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    double expected = 0.0;
    // Each sample contributes (0.75 − 0.25)·w[i] + 0.25, the windowed signal above the DC level
    // plus that level back.
    for (int i = 0; i < 4096; ++i) expected += 0.5 * engine::WindowValue(engine::kWindowHann, i, 4096) + 0.25;
    EXPECT_NEAR(counters.dcSum, expected, 1e-9);

    settings.dvmLevelCal = 0;  // an uncalibrated input still gives a finite sum
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    // dcSum comes out the same with dvmLevelCal set to 0.
    EXPECT_NEAR(counters.dcSum, expected, 1e-9);
}

// A correction callback that returns, for any frequency, the float its context points at.
float ConstantDb(const void* context, float) { return *static_cast<const float*>(context); }

TEST_F(SpectrumPipelineTest, CorrectionCurvesDivideTheSpectrum) {
    settings.fftSize = 4096;
    settings.window = engine::kWindowRectangular;
    UseSine(0.5, 64 * settings.inputSampleRate / 4096);
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    const double plain = latest[64];

    float micDb = 20.0f * std::log10(2.0f);
    // A constant 6.02 dB mic curve divides by 2, the relative reference by 4, and the system curve
    // by its value at index 64·16. That value is 1025.
    settings.micCal = {true, true, 1, &micDb, ConstantDb};
    std::vector<double> relative(65536, 4.0), sysCal(65536, 1.0);
    for (int i = 0; i < 65536; ++i) sysCal[i] = 1.0 + i;
    settings.relativeMode = true;
    settings.relativeReference = relative.data();
    settings.sysCalUsed = true;
    settings.sysCalCurve = sysCal.data();
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    EXPECT_NEAR(latest[64], plain / 2 / 4 / sysCal[64 * 16], 1e-6);  // 65536 / 4096 curve values per bin

    micDb = 20.0f * std::log10(4.0f);  // the same curve object reloaded: a new revision
    settings.micCal.revision = 2;
    settings.relativeMode = settings.sysCalUsed = false;
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    EXPECT_NEAR(latest[64], plain / 4, 1e-6);

    settings.sysCalPending = true;  // a calibration run measures without the curves
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    EXPECT_NEAR(latest[64], plain, 1e-9);
}

TEST_F(SpectrumPipelineTest, BadCorrectionValuesNeverReachTheSpectrum) {
    settings.fftSize = 4096;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> reference(65536, 1.0);
    reference[0] = 0.0;  // the sweep reference's bin 0
    // The same array serves as sweep, relative and system reference. Bins 1 … 2048 cycle through
    // 0, −2, NaN and infinity, and the mic curve returns +∞ dB.
    for (int i = 1; i < 2048; i += 4) {
        reference[i] = 0.0;
        reference[i + 1] = -2.0;
        reference[i + 2] = nan;
        reference[i + 3] = inf;
    }
    float badDb = std::numeric_limits<float>::infinity();
    UseSine(1.0, 1000.0);
    settings.measurementRunning = true;
    settings.sweepReference = reference.data();
    settings.sweepReferenceScale = 63.89;
    settings.relativeMode = true;
    settings.relativeReference = reference.data();
    settings.sysCalUsed = true;
    settings.sysCalCurve = reference.data();
    settings.micCal = {true, true, 1, &badDb, ConstantDb};
    ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
    ExpectAllFinite();
}

TEST_F(SpectrumPipelineTest, SilenceAndExtremeRatesGiveFiniteLevels) {
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 0.1);
    // The two extremes: the largest FFT at 96 kHz and 4096 points at 8 kHz.
    for (const auto& [n, rate] : {std::pair{65536, 96000.0}, std::pair{4096, 8000.0}}) {
        settings.fftSize = n;
        settings.inputSampleRate = rate;
        settings.peakHold = false;
        std::fill(frame.begin(), frame.end(), 0.0);
        ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);  // digital silence
        ExpectAllFinite();
        for (int t = 0; t < n; ++t) frame[t] = noise(random);
        // Setting lastPeakHold along with peakHold keeps the switch from restarting warm-up, so
        // the noise frame is analysed.
        settings.peakHold = counters.lastPeakHold = true;
        ASSERT_EQ(PaintNewFrame(), FrameOutcome::kAnalysed);
        ExpectAllFinite();
    }
}

TEST_F(SpectrumPipelineTest, UnusableSizesAreNotAnalysed) {
    // 3000 is not a power of two, and a sample rate of 0 is unusable. In both cases no band level
    // is written.
    settings.fftSize = 3000;
    EXPECT_EQ(PaintNewFrame(), FrameOutcome::kUnusableInput);
    settings.fftSize = 4096;
    settings.inputSampleRate = 0;
    EXPECT_EQ(PaintNewFrame(), FrameOutcome::kUnusableInput);
    EXPECT_EQ(level, std::vector<double>(engine::kBandSlots, -300.0));
}

}  // namespace
