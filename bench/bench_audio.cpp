// The audio callbacks' work per buffer: the input capture of 8192 stereo
// frames (ring, sliding 65536-point frame; clean, and with samples that are
// not numbers) and the generator's 8192 frames, each beside a plain reference
// (a copy of the same samples; std::sin per sample), in microseconds per call.

#include "engine/audio/InputCapture.h"
#include "engine/audio/SignalGenerator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr unsigned long kFrames = 8192;

std::vector<float> stereoInput() {
    std::vector<float> input(2 * kFrames);
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>(std::sin(0.01 * double(i)));
    return input;
}

// With state.range(0) != 0, one sample in a thousand is NaN (a faulty driver
// upstream): taken as silence and counted.
void BM_InputCapture(benchmark::State& state) {
    std::vector<float> input = stereoInput();
    if (state.range(0))
        for (size_t i = 0; i < input.size(); i += 1000) input[i] = std::numeric_limits<float>::quiet_NaN();
    auto capture = std::make_unique<engine::InputCapture>();
    engine::CaptureSetup setup;
    setup.fftSize = 65536;  // eight blocks sliding by one buffer
    capture->PrepareInput(setup);
    for (auto _ : state) {
        capture->CaptureInput(input.data(), kFrames, false, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InputCapture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Reference: copying the same samples once into a ring and once into a frame.
void BM_CopyReference(benchmark::State& state) {
    const std::vector<float> input = stereoInput();
    std::vector<double> ring(2 * kFrames), frame(65536);
    for (auto _ : state) {
        for (size_t i = 0; i < input.size(); ++i) ring[i] = input[i];
        std::copy(frame.begin() + kFrames, frame.end(), frame.begin());
        for (size_t n = 0; n < kFrames; ++n) frame[65536 - kFrames + n] = input[2 * n];
        benchmark::DoNotOptimize(ring.data());
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_CopyReference)->Unit(benchmark::kMicrosecond);

void BM_Generator(benchmark::State& state) {
    static std::vector<double> noise(5 * 131072, 0.1);
    engine::GeneratorSettings settings;
    settings.waveform = static_cast<int>(state.range(0));
    settings.frequency = 997.0;
    settings.amplitude = 0.5f;
    settings.pinkNoise = noise;
    engine::SignalGenerator generator;
    generator.Start(settings);
    std::vector<float> output(kFrames);
    for (auto _ : state) {
        generator.Fill(output.data(), kFrames, 1);
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_Generator)
    ->Arg(engine::kSine)
    ->Arg(engine::kSquare)
    ->Arg(engine::kPinkNoise)
    ->Arg(engine::kTriangle)
    ->Unit(benchmark::kMicrosecond);

// Reference: a sine by the library's sin per sample.
void BM_SineReference(benchmark::State& state) {
    std::vector<float> output(kFrames);
    const double omega = 2 * std::numbers::pi * 997.0 / 44100.0;
    double phase = 0.0;
    for (auto _ : state) {
        for (unsigned long n = 0; n < kFrames; ++n) output[n] = static_cast<float>(0.5 * std::sin(phase += omega));
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_SineReference)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
