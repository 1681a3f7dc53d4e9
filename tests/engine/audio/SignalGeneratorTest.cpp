/*
 * Checks SignalGenerator against exact sample values: level clamping and calibration, samples per
 * period for each waveform, the shape and phase of each periodic wave, noise and sweep tables, and
 * the behaviour at zero frequency, at levels above full scale and on an amplitude change. Each
 * test builds settings with `tone`, calls Start, then pulls mono output through `play`, which
 * splits the request into Fill calls the way an audio callback would. Most expected values
 * multiply the amplitude by a fixed per-waveform factor written inline.
 */
#include "engine/audio/SignalGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// Fills `frames` mono samples with one Fill per chunk of `bufferFrames`; the last chunk takes the
// remainder, so 100 frames in chunks of 3 make 33 calls of 3 and one of 1.
std::vector<float> play(SignalGenerator& generator, size_t frames, size_t bufferFrames = 8192) {
    std::vector<float> out(frames);
    for (size_t at = 0; at < frames; at += bufferFrames)
        generator.Fill(out.data() + at, static_cast<unsigned long>(std::min(bufferFrames, frames - at)), 1);
    return out;
}

GeneratorSettings tone(int waveform, double frequency, int rate = 44100, float amplitude = 0.5f) {
    GeneratorSettings settings;
    settings.waveform = waveform;
    settings.frequency = frequency;
    settings.sampleRate = rate;
    settings.amplitude = amplitude;
    return settings;
}

// Counts only strict negative-to-positive steps, so a pair that passes through an exact 0.0 sample
// is not counted.
int risingEdges(const std::vector<float>& samples) {
    int edges = 0;
    for (size_t i = 1; i < samples.size(); ++i) edges += samples[i - 1] < 0 && samples[i] > 0;
    return edges;
}

TEST(SignalGenerator, LevelIsClampedAndCalibrated) {
    // The level is held to the range -200 to 20.
    EXPECT_EQ(ClampGeneratorLevel(25.0), 20.0);
    EXPECT_EQ(ClampGeneratorLevel(-250.0), -200.0);
    EXPECT_EQ(ClampGeneratorLevel(-10.0), -10.0);
    // The level in dB becomes a linear factor, scaled by the second argument over the third; the
    // fourth argument is not used here because the third is usable.
    const double expected = std::pow(10.0, -10.0 / 20.0) * 0.774597 / 1.17109258;
    EXPECT_NEAR(GeneratorAmplitude(-10.0, 0.774597, 1.17109258, 2.0), expected, 1e-6);
    // An unusable calibration gives way to the default instead of dividing by 0.
    EXPECT_NEAR(GeneratorAmplitude(-10.0, 0.774597, 0.0, 1.17109258), expected, 1e-6);
    EXPECT_NEAR(GeneratorAmplitude(-10.0, 0.774597, -3.0, 1.17109258), expected, 1e-6);
    // The level is clamped before conversion: 40 becomes 20, and 10^(20/20) times 1/1 gives 10,
    // not 100.
    EXPECT_NEAR(GeneratorAmplitude(40.0, 1.0, 1.0, 1.0), 10.0, 1e-5);
}

TEST(SignalGenerator, SamplesPerPeriod) {
    struct Case {
        int waveform, rate;
        double frequency, samples;
    };
    // Square, triangle and impulse at 1 kHz expect a whole 44 samples, while sawtooth and sine
    // keep the exact 44.1; square at 2 kHz still expects the fractional 22.05.
    const Case cases[] = {
        {kSquare, 44100, 1000.0, 44.0},   {kSquare, 44100, 2000.0, 22.05}, {kTriangle, 48000, 100.0, 480.0},
        {kTriangle, 44100, 1000.0, 44.0}, {kImpulse, 44100, 10.0, 4410.0}, {kImpulse, 44100, 1000.0, 44.0},
        {kSawtooth, 44100, 1000.0, 44.1}, {kSine, 44100, 1000.0, 44.1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SamplesPerPeriodFor(c.waveform, c.rate, c.frequency), c.samples)
            << c.waveform << " at " << c.frequency;
    // A zero frequency gives an infinite period rather than a division fault.
    EXPECT_TRUE(std::isinf(SamplesPerPeriodFor(kSquare, 44100, 0.0)));
}

TEST(SignalGenerator, FractionalPeriodsKeepTheirFrequency) {
    // 2 kHz at 44.1 kHz is 22.05 samples per period: dropping the fraction at
    // each wrap would play 2004.5 Hz.
    for (int waveform : {kSquare, kSawtooth, kImpulse}) {
        SignalGenerator generator;
        generator.Start(tone(waveform, 2000.0));
        const std::vector<float> second = play(generator, 44100);
        int periods = 0;
        // Each waveform is counted by its own mark: impulses are the nonzero samples, sawtooth
        // periods are the downward resets, and square periods are the rising edges. All are
        // counted over one second.
        if (waveform == kImpulse) {
            for (float s : second) periods += s != 0.0f;
        } else if (waveform == kSawtooth) {
            for (size_t i = 1; i < second.size(); ++i) periods += second[i] < second[i - 1];
        } else {
            periods = risingEdges(second);
        }
        EXPECT_NEAR(periods, 2000, 1) << "waveform " << waveform;
    }
}

TEST(SignalGenerator, PeriodicWaveShapes) {
    SignalGenerator square;
    GeneratorSettings settings = tone(kSquare, 1000.0);
    settings.dutyCycle = 0.5;
    square.Start(settings);
    const std::vector<float> sq = play(square, 88);
    // With 44 samples per period and a duty cycle of 0.5, samples 0 to 21 of each period are high
    // and samples 22 to 43 are low.
    const float high = 0.5f * 0.706f;
    for (size_t i = 0; i < 88; ++i) EXPECT_FLOAT_EQ(sq[i], i % 44 < 22 ? high : -high) << i;

    SignalGenerator triangle;
    triangle.Start(tone(kTriangle, 100.0, 48000));
    const std::vector<float> tri = play(triangle, 480);
    // 100 Hz at 48 kHz is 480 samples per period, so the quarter points 120, 240 and 360 fall on
    // the peak, the zero crossing and the trough.
    const float peak = 0.5f * 1.2245f;
    EXPECT_FLOAT_EQ(tri[0], 0.0f);
    EXPECT_FLOAT_EQ(tri[120], peak);
    EXPECT_FLOAT_EQ(tri[240], 0.0f);
    EXPECT_FLOAT_EQ(tri[360], -peak);
    EXPECT_FLOAT_EQ(*std::max_element(tri.begin(), tri.end()), peak);

    SignalGenerator impulse;
    impulse.Start(tone(kImpulse, 10.0, 44100, 0.25f));
    const std::vector<float> imp = play(impulse, 3 * 4410);
    // The one nonzero sample of each 4410-sample period sits at offset 1, not 0.
    for (size_t i = 0; i < imp.size(); ++i) EXPECT_FLOAT_EQ(imp[i], i % 4410 == 1 ? 0.25f * 3.201f : 0.0f) << i;

    SignalGenerator saw;
    saw.Start(tone(kSawtooth, 100.0, 48000));
    const std::vector<float> sw = play(saw, 480);
    EXPECT_FLOAT_EQ(sw[0], 0.0f);
    // Sample 0 is 0, and the ramp starts at sample 1 just above -1, stepping 2/480 a sample, so it
    // crosses zero at sample 240.
    EXPECT_FLOAT_EQ(sw[1], static_cast<float>(0.5 * 1.235 * (2.0 / 480 - 1)));
    EXPECT_FLOAT_EQ(sw[240], 0.0f);
}

TEST(SignalGenerator, SineStartsAtPhaseZeroAndJoinsAcrossBuffers) {
    SignalGenerator generator;
    generator.Start(tone(kSine, 997.0, 48000, 0.8f));
    const std::vector<float> out = play(generator, 48000, 1000);
    const double omega = 2 * std::numbers::pi * 997.0 / 48000;
    // The expected phase uses i + 1: the phase advances before the first sample. Checking every
    // 97th sample hits many offsets inside the 1000-frame buffers.
    for (size_t i = 0; i < out.size(); i += 97) ASSERT_NEAR(out[i], 0.8 * std::sin(omega * double(i + 1)), 1e-5) << i;
}

// Two generators with identical settings run one buffer in step. After that, only one of them gets
// a tenth of the amplitude, so its next buffer must be exactly a tenth of the other's from its
// very first sample.
TEST(SignalGenerator, ANewAmplitudeTakesEffectAtTheNextBuffer) {
    std::vector<double> noise(5 * 64), sweep(4096);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = std::sin(0.1 * double(i));
    for (size_t i = 0; i < sweep.size(); ++i) sweep[i] = std::cos(0.01 * double(i));
    for (int waveform : {kSine, kSquare, kPinkNoise, kWhiteNoise, kLogSweep, kTriangle, kSawtooth, kImpulse}) {
        SCOPED_TRACE(waveform);
        GeneratorSettings settings = tone(waveform, 200.0, 44100, 0.25f);  // no waveform clips
        // The noise tables hold five blocks of 64, and the sweep table is as long as the sweep.
        settings.pinkNoise = settings.whiteNoise = noise;
        settings.noiseBlockLength = 64;
        settings.sweepTable = sweep;
        settings.sweepLength = 4096;
        SignalGenerator steady, stepped;
        steady.Start(settings);
        stepped.Start(settings);
        play(steady, 1000, 1000);
        play(stepped, 1000, 1000);
        stepped.SetAmplitude(0.025f);  // 20 dB down
        const std::vector<float> loud = play(steady, 1000, 1000);
        const std::vector<float> quiet = play(stepped, 1000, 1000);
        for (size_t i = 0; i < loud.size(); ++i) ASSERT_NEAR(quiet[i], loud[i] / 10, 1e-6) << i;
        // This guards against a silent waveform passing the ratio check trivially.
        EXPECT_GT(*std::max_element(loud.begin(), loud.end()), 0.1f);
    }
}

TEST(SignalGenerator, ZeroFrequencyHoldsTheFirstValue) {
    for (int waveform : {kSine, kSquare, kTriangle, kSawtooth}) {
        SignalGenerator generator;
        generator.Start(tone(waveform, 0.0));
        const std::vector<float> out = play(generator, 100);
        for (float s : out) EXPECT_EQ(s, out[0]) << waveform;
    }
}

TEST(SignalGenerator, LevelsAboveFullScaleClipInsteadOfWrapping) {
    SignalGenerator generator;
    // An amplitude of 7.75 drives the sine far past 1, so the output must be clamped to exactly
    // ±1.
    generator.Start(tone(kSine, 1000.0, 44100, 7.75f));
    const std::vector<float> out = play(generator, 441);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 1.0f);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), -1.0f);
}

TEST(SignalGenerator, NoiseWalksTheBlocksAndWrapsWithAnyBufferLength) {
    std::vector<double> table(5 * 8);
    // The ramp makes every table position recognisable. The output must follow the table in order
    // and wrap after 40 samples (five blocks of 8), even with 3-frame buffers that split blocks.
    for (size_t i = 0; i < table.size(); ++i) table[i] = double(i) / 100.0;
    GeneratorSettings settings = tone(kWhiteNoise, 0.0, 44100, 1.0f);
    settings.whiteNoise = table;
    settings.noiseBlockLength = 8;
    SignalGenerator generator;
    generator.Start(settings);
    const std::vector<float> out = play(generator, 100, 3);  // 3 does not divide the block length
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], static_cast<float>(1.2481 * table[i % table.size()])) << i;
}

TEST(SignalGenerator, SweepPlaysOnceOrRepeats) {
    std::vector<double> table(16384, 0.25);
    GeneratorSettings settings = tone(kLogSweep, 0.0, 48000, 1.0f);
    settings.sweepTable = table;
    settings.sweepLength = 16384;
    // Played once, the sweep gives 16384 samples at a constant level and then silence. Repeating,
    // it follows each sweep with 8192 silent samples, for a cycle of 24576.
    const float level = static_cast<float>(0.25 * 1.601);

    SignalGenerator once;
    once.Start(settings);
    const std::vector<float> a = play(once, 5 * 8192);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_FLOAT_EQ(a[i], i < 16384 ? level : 0.0f) << i;
    EXPECT_TRUE(once.SweepFinished());

    settings.sweepRepeats = true;
    SignalGenerator repeating;
    repeating.Start(settings);
    const std::vector<float> b = play(repeating, 6 * 8192);
    for (size_t i = 0; i < b.size(); ++i) ASSERT_FLOAT_EQ(b[i], i % 24576 < 16384 ? level : 0.0f) << i;
    EXPECT_FALSE(repeating.SweepFinished());
}

}  // namespace
}  // namespace engine
