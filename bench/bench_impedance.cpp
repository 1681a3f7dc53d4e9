// The end of an impedance sweep at N = 65536 and 48 kHz: both channels
// transformed, impedance magnitude and phase per bin, the test leads
// subtracted and both curves smoothed over 0.1 octave; and the synthesis of a
// 65536-sample log sweep. The budget of the first is 20 ms on one core.
// Prints both figures in milliseconds after the benchmarks.

#include "engine/impedance/ImpedanceComputation.h"
#include "engine/impedance/LogSweep.h"

#include "bench/BestTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kN = 65536;
constexpr double kRate = 48000;
constexpr double kBudgetMs = 20.0;

// Channel B: the sweep; channel A: a divider's share of it one frame early,
// with a little noise, as a capture would hold them.
struct Capture {
    std::vector<double> a = std::vector<double>(kN, 0.0), b = std::vector<double>(kN, 0.0);

    Capture() {
        engine::SynthesizeLogSweep({32768, kRate, engine::kSweepAmplitude, true}, b);
        std::mt19937_64 random(11);
        std::normal_distribution<double> noise(0.0, 1e-5);
        for (int t = 0; t + 1 < kN; ++t) a[t] = 0.07 * b[t + 1] + noise(random);
    }
};

void BM_ImpedanceComputation(benchmark::State& state) {
    const Capture capture;
    const std::vector<double> leadMagnitude(kN, 0.2), leadPhase(kN, 0.01);
    const engine::LeadCurve leads{leadMagnitude, leadPhase, kRate};
    engine::ImpedanceSettings settings;
    settings.sampleRate = kRate;
    settings.leads = &leads;
    engine::ImpedanceWorkspace workspace(kN);
    std::vector<double> magnitude(kN), phase(kN / 2);
    for (auto _ : state) {
        const engine::ImpedanceResult result =
            engine::ComputeImpedance(capture.a, capture.b, settings, magnitude, phase, workspace);
        if (!result.computed || result.noReferenceSignal) state.SkipWithError("no curve computed");
        benchmark::DoNotOptimize(magnitude.data());
    }
}

void BM_LogSweepSynthesis(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    std::vector<double> table(length), magnitude(length / 2 + 1), phase(length / 2 + 1);
    for (auto _ : state) {
        if (!engine::SynthesizeLogSweep({length, kRate, engine::kSweepAmplitude, true}, table, {magnitude, phase}))
            state.SkipWithError("no sweep synthesised");
        benchmark::DoNotOptimize(table.data());
    }
}

BENCHMARK(BM_ImpedanceComputation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogSweepSynthesis)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.Print("BM_ImpedanceComputation", "impedance, leads and smoothing, N = 65536");
    reporter.Print("BM_LogSweepSynthesis/65536", "log sweep synthesis, L = 65536");
    const auto impedance = reporter.bestMs.find("BM_ImpedanceComputation");
    if (impedance != reporter.bestMs.end())
        std::printf("%-62s %8.3f\n", "impedance: share of the 20 ms budget", impedance->second / kBudgetMs);
    benchmark::Shutdown();
    return 0;
}
