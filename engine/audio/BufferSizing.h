#pragma once
// How big the analyzer's FFT and input buffers are: the FFT size follows the
// resolution and the speed trade-off, the buffer length the FFT size and the
// CPU-speed setting (spectrum modes) or the oscilloscope time base.

namespace engine {

// The FFT size for `barsPerOctave` (1, 3, 6, 12, 24) and `speedTradeoff`
// (0 = 20 Hz, 1 = 40 Hz, 2 = 80 Hz); `current` for any other input.
int FftSizeFor(int barsPerOctave, int speedTradeoff, int current);

// 2 for 5001..40000 Hz, 1 up to 5000 and for 40001..80000 Hz, 0.5 above.
double SampleRateFactor(int sampleRate);

struct BufferSizingInput {
    bool spectrumMode = true;  // FFT and RTA display modes
    int fftSize = 4096;
    int cpuSpeed = 1;  // 1 (safest) .. 5 (fastest)
    int sampleRate = 44100;
    double msPerDiv = 1.0;  // oscilloscope time base
    int currentFramesPerBuffer = 8192;
};

// Frames per input buffer; in spectrum modes an FFT size outside the table
// keeps the current value.
int FramesPerBufferFor(const BufferSizingInput& input);

// The frame count the input stream is opened with: never below 80.
constexpr int kMinimumFramesPerBuffer = 80;
inline int StreamFramesPerBuffer(int frames) {
    return frames < kMinimumFramesPerBuffer ? kMinimumFramesPerBuffer : frames;
}

// Input buffers per analysis frame: fftSize / frames (0 when one buffer holds
// more than the FFT size; the capture then uses 1).
inline int BlocksPerFrameFor(int fftSize, int frames) { return frames > 0 ? fftSize / frames : 0; }

}  // namespace engine
