/*
 * Turns analyzer settings into sizes by table lookup: an FFT size from a resolution row and a
 * speed column, and frames per input buffer either from the FFT size and CPU speed divided by the
 * sample-rate factor, or from a millisecond slice per time base times the sample rate.
 */
#include "engine/audio/BufferSizing.h"

#include "engine/dsp/BandTables.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

// The row of a resolution in tables ordered as the band blocks; -1 for none.
int IndexOfBars(int barsPerOctave) {
    const BandBlock* block = BandBlockFor(barsPerOctave);
    // Pointer subtraction gives the row, so the result is defined only when BandBlockFor returns
    // an element of kBandBlocks or null.
    return block ? static_cast<int>(block - kBandBlocks.data()) : -1;
}

// Spectrum modes: frames per buffer at rate factor 1, by FFT size and CPU speed.
int SpectrumFrames(int fftSize, int cpuSpeed) {
    struct Row {
        int fftSize;
        std::array<int, 5> frames;
    };
    constexpr std::array<Row, 5> kTable{{
        {4096, {4096, 4096, 4096, 4096, 2048}},
        {8192, {8192, 4096, 4096, 4096, 2048}},
        {16384, {16384, 8192, 4096, 4096, 2048}},
        {32768, {32768, 16384, 8192, 4096, 4096}},
        {65536, {65536, 32768, 16384, 8192, 4096}},
    }};
    // Only an FFT size listed in the table matches. For example, 16384 at CPU speed 3 gives 4096.
    // Any other size, or a speed outside 1..5, gives 0, which FramesPerBufferFor treats as keeping
    // the current value.
    if (cpuSpeed < 1 || cpuSpeed > 5) return 0;
    for (const Row& row : kTable)
        if (row.fftSize == fftSize) return row.frames[static_cast<size_t>(cpuSpeed - 1)];
    return 0;
}

// Oscilloscope and impedance modes: milliseconds of input per buffer, by the
// time base and the CPU speed.
int TimeSliceMs(double msPerDiv, int cpuSpeed) {
    // Time bases match within a relative tolerance of one part in a billion, so computed values
    // still hit their row; a time base in no row keeps 20 ms at every speed.
    const auto is = [msPerDiv](double value) { return std::fabs(msPerDiv - value) < 1e-9 * value; };
    std::array<int, 5> slice{20, 20, 20, 20, 20};
    if (msPerDiv <= 0.2 || is(0.5) || is(1.0))
        slice = {50, 50, 20, 20, 20};
    else if (is(2.0))
        slice = {100, 100, 100, 75, 75};
    else if (is(5.0) || is(10.0))
        slice = {150, 150, 150, 150, 150};
    else if (is(20.0) || is(50.0) || is(100.0) || is(200.0))
        slice = {100, 50, 50, 50, 50};
    if (cpuSpeed < 1 || cpuSpeed > 5) return 20;
    return slice[static_cast<size_t>(cpuSpeed - 1)];
}

}  // namespace

int FftSizeFor(int barsPerOctave, int speedTradeoff, int current) {
    constexpr std::array<std::array<int, 3>, 5> kSizes{{
        {16384, 8192, 4096},
        {16384, 8192, 4096},
        {32768, 16384, 8192},
        {65536, 32768, 16384},
        {65536, 32768, 16384},
    }};
    const int row = IndexOfBars(barsPerOctave);
    // Otherwise the row and column pick the size: row 2 with trade-off 0 gives 32768.
    if (row < 0 || speedTradeoff < 0 || speedTradeoff > 2) return current;
    return kSizes[static_cast<size_t>(row)][static_cast<size_t>(speedTradeoff)];
}

double SampleRateFactor(int sampleRate) {
    if (sampleRate > 80000) return 0.5;
    if (sampleRate >= 5001 && sampleRate <= 40000) return 2.0;
    return 1.0;
}

int FramesPerBufferFor(const BufferSizingInput& input) {
    if (input.spectrumMode) {
        const int frames = SpectrumFrames(input.fftSize, input.cpuSpeed);
        if (frames == 0) return input.currentFramesPerBuffer;
        // The result is truncated. For example, 8192 at CPU speed 2 gives 4096 frames, which
        // becomes 2048 at 44100 Hz (factor 2) and 8192 at 96000 Hz (factor 0.5).
        return static_cast<int>(frames / SampleRateFactor(input.sampleRate));
    }
    const double frames = TimeSliceMs(input.msPerDiv, input.cpuSpeed) * input.sampleRate / 1000.0;
    // Rounded to the nearest frame: 1 ms/div at CPU speed 1 is 50 ms, and 50 × 44100 / 1000 = 2205
    // frames.
    return static_cast<int>(frames + 0.5);
}

}  // namespace engine
