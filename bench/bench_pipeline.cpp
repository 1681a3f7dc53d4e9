// One frame of the RTA spectrum pipeline at N = 65536 and 96 kHz: scaling and
// window, the real FFT, the corrections, the running average and the levels
// of all five band resolutions. The budget is 1 ms per frame on one core.

#include "engine/dsp/FftBuffer.h"
#include "engine/dsp/SpectrumPipeline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int kN = 65536;
constexpr double kRate = 96000.0;

// Stands in for the mic and house correction curves: it ignores its context pointer and gives the
// same value, 1.5, at every frequency.
float FlatCurve(const void*, float) { return 1.5f; }

struct Workbench {
    std::vector<double> frame = std::vector<double>(kN);
    engine::FftBuffer work = engine::FftBuffer(kN);
    std::vector<double> averaged = std::vector<double>(kN / 2, 1e-21);
    std::vector<double> latest = std::vector<double>(kN / 2);
    std::vector<double> reference = std::vector<double>(kN / 2, 0.8);
    std::vector<double> sysCal = std::vector<double>(65536, 1.1);
    std::vector<double> level = std::vector<double>(engine::kBandSlots);
    std::vector<double> liveLevel = std::vector<double>(engine::kBandSlots);
    double binWidth = 0;

    Workbench() {
        std::mt19937_64 random(5);
        std::normal_distribution<double> noise(0.0, 0.01);
        // A 1 kHz sine plus Gaussian noise (standard deviation 0.01) from a fixed seed, so every
        // run and both benchmarks analyse the same frame.
        for (int t = 0; t < kN; ++t) frame[t] = std::sin(2.0 * std::numbers::pi * 1000.0 * t / kRate) + noise(random);
    }
};

// The pipeline and all buffers are built before the timed loop, so only ProcessFrame is measured;
// allCorrections adds relative mode, system calibration and both curves, to show their cost
// against the plain frame.
void RunPipeline(benchmark::State& state, bool allCorrections) {
    const engine::WindowTables windows;
    engine::SpectrumPipeline pipeline(windows);
    Workbench bench;
    engine::SpectrumSettings settings;
    settings.inputSampleRate = kRate;
    settings.fftSize = kN;
    settings.averages = 16;
    settings.inputRunning = true;
    settings.dvmLevelCal = 3450.365;
    if (allCorrections) {
        settings.relativeMode = true;
        // These pointers refer into bench, which is declared before settings and outlives every
        // call.
        settings.relativeReference = bench.reference.data();
        settings.sysCalUsed = true;
        settings.sysCalCurve = bench.sysCal.data();
        settings.micCal = {true, true, 1, nullptr, FlatCurve};
        settings.houseCurve = {true, true, 1, nullptr, FlatCurve};
    }
    const engine::SpectrumArrays arrays{bench.frame.data(), bench.work.data(), bench.averaged.data(),
                                        bench.latest.data()};
    const engine::SpectrumOutputs outputs{bench.level.data(), bench.liveLevel.data(), &bench.binWidth};
    engine::SpectrumCounters counters;
    for (auto _ : state) {
        // Advanced every iteration, so no two calls share a sequence number.
        ++settings.frameSequence;
        // Any outcome other than kAnalysed fails the run instead of timing a frame that was not
        // analysed.
        if (pipeline.ProcessFrame(settings, arrays, counters, outputs) != engine::FrameOutcome::kAnalysed)
            state.SkipWithError("the frame was not analysed");
        benchmark::DoNotOptimize(bench.level.data());
    }
    // kIsRate divides the iteration count by the elapsed time; a frame that just meets the 1 ms
    // budget shows 1000 frames per second.
    state.counters["frames_per_s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}

void BM_PipelineFrame(benchmark::State& state) { RunPipeline(state, false); }
void BM_PipelineFrameAllCorrections(benchmark::State& state) { RunPipeline(state, true); }

BENCHMARK(BM_PipelineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PipelineFrameAllCorrections)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
