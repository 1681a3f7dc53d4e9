/*
 * Checks the buffer-sizing rules against tables of cases, with SCOPED_TRACE naming the failing
 * row. FftSizeFor picks the FFT length, FramesPerBufferFor picks frames per stream buffer for
 * spectrum or oscilloscope use, and BlocksPerFrameFor derives blocks from those two.
 * SampleRateFactor steps at fixed rate bounds, and StreamFramesPerBuffer puts a floor under what
 * is finally opened.
 */
#include "engine/audio/BufferSizing.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// One table row: four inputs followed by the expected FFT size, frames per buffer and blocks.
struct SpectrumCase {
    int sampleRate, barsPerOctave, speedTradeoff, cpuSpeed;
    int fftSize, frames, blocks;
};

TEST(BufferSizing, SpectrumModesFollowResolutionSpeedAndRate) {
    const SpectrumCase cases[] = {
        {44100, 3, 2, 2, 4096, 4096, 1},  {96000, 24, 0, 5, 65536, 8192, 8},
        {8000, 3, 2, 5, 4096, 1024, 4},   {96000, 24, 0, 1, 65536, 131072, 0},  // one buffer holds more than the FFT
        {48000, 6, 1, 3, 16384, 4096, 4}, {32000, 12, 0, 4, 65536, 4096, 16},
        {22050, 1, 0, 2, 16384, 4096, 4}, {44100, 12, 2, 5, 16384, 2048, 8},
    };
    for (const SpectrumCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sampleRate << " Hz, 1/" << c.barsPerOctave << ", speed " << c.speedTradeoff
                                        << ", CPU " << c.cpuSpeed);
        // The last argument is the current size, which comes back only when the inputs fall
        // outside the tables, as the next test shows.
        const int n = FftSizeFor(c.barsPerOctave, c.speedTradeoff, 0);
        EXPECT_EQ(n, c.fftSize);
        // 1234 is the fallback value and appears in no expected column, so each row must hit a
        // table.
        const int frames = FramesPerBufferFor({true, n, c.cpuSpeed, c.sampleRate, 1.0, 1234});
        EXPECT_EQ(frames, c.frames);
        // Blocks are the FFT size divided by frames, for example 65536 / 8192 = 8 and 4096 / 4096
        // = 1. They are 0 when one buffer exceeds the FFT (131072 > 65536).
        EXPECT_EQ(BlocksPerFrameFor(n, frames), c.blocks);
    }
}

TEST(BufferSizing, ValuesOutsideTheTablesKeepTheCurrentSetting) {
    EXPECT_EQ(FftSizeFor(5, 0, 8192), 8192);
    EXPECT_EQ(FftSizeFor(3, 3, 8192), 8192);
    EXPECT_EQ(FramesPerBufferFor({true, 2048, 3, 44100, 1.0, 777}), 777);
}

TEST(BufferSizing, RateFactorBoundaries) {
    // The factor is 2 from 5001 to 40000 Hz and 0.5 above 80000 Hz. It is 1 elsewhere, including
    // the exact bounds 5000 and 40001.
    const std::pair<int, double> cases[] = {{5000, 1.0},  {5001, 2.0},  {8000, 2.0},  {40000, 2.0}, {40001, 1.0},
                                            {48000, 1.0}, {80000, 1.0}, {80001, 0.5}, {96000, 0.5}};
    for (const auto& [rate, factor] : cases) EXPECT_EQ(SampleRateFactor(rate), factor) << rate;
}

struct ScopeCase {
    double msPerDiv;
    int cpuSpeed, sampleRate, frames;
};

// Each row's frames amount to a slice of time at its rate. At 44100 Hz, 2205 frames is 50 ms and
// 882 is 20 ms, while 3308 is 75 ms (3307.5 rounded up).
TEST(BufferSizing, OscilloscopeBuffersFollowTimeBase) {
    const ScopeCase cases[] = {
        {0.1, 1, 44100, 2205}, {0.1, 3, 44100, 882},    {0.5, 2, 48000, 2400},  {2.0, 4, 44100, 3308},
        {10.0, 5, 8000, 1200}, {200.0, 1, 44100, 4410}, {20.0, 2, 44100, 2205}, {0.3, 1, 44100, 882},
    };
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.msPerDiv << " ms/div, CPU " << c.cpuSpeed);
        EXPECT_EQ(FramesPerBufferFor({false, 4096, c.cpuSpeed, c.sampleRate, c.msPerDiv, 0}), c.frames);
    }
}

TEST(BufferSizing, StreamNeverOpensBelowEightyFrames) {
    // Any request below 80, including 0, opens 80 frames; requests of 80 or more pass through
    // unchanged.
    EXPECT_EQ(StreamFramesPerBuffer(0), 80);
    EXPECT_EQ(StreamFramesPerBuffer(79), 80);
    EXPECT_EQ(StreamFramesPerBuffer(160), 160);
    // A 20 ms slice at 1 kHz computes 20 frames.
    EXPECT_EQ(StreamFramesPerBuffer(FramesPerBufferFor({false, 4096, 5, 1000, 0.1, 0})), 80);
}

}  // namespace
}  // namespace engine
