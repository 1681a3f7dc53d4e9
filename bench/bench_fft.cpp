// Our real FFT against FFTW's in-place real-to-half-complex transform (double,
// FFTW_MEASURE plan), the layout our transform produces. Prints a table of
// the times and their ratio per size after the benchmarks.

#include "engine/dsp/RealFft.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace {

std::vector<double> Signal(int n) {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> x(n);
    for (double& v : x) v = value(random);
    return x;
}

struct Timings {
    double ours = 0;
    double fftw = 0;
};
std::map<int, Timings> g_nanoseconds;

// Forward transforms of fresh input each time: the copy is part of both sides.
void BM_OurRealFft(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const engine::RealFftPlan* plan = engine::RealFftPlan::ForSize(n);
    const std::vector<double> input = Signal(n);
    std::vector<double> data(n);
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), data.begin());
        plan->Forward(data.data());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FftwR2hc(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> input = Signal(n);
    double* data = fftw_alloc_real(n);
    fftw_plan plan = fftw_plan_r2r_1d(n, data, data, FFTW_R2HC, FFTW_MEASURE);
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), data);
        fftw_execute(plan);
        benchmark::DoNotOptimize(data);
    }
    state.SetItemsProcessed(state.iterations());
    fftw_destroy_plan(plan);
    fftw_free(data);
}

BENCHMARK(BM_OurRealFft)->RangeMultiplier(2)->Range(4096, 65536)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FftwR2hc)->RangeMultiplier(2)->Range(4096, 65536)->Unit(benchmark::kMicrosecond);

// Collects the per-iteration times (or the medians of repetitions) for the
// closing table, keeping the best seen: the one least disturbed by other load.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.iterations == 0) continue;
            const std::string name = run.run_name.str();
            const int n = std::stoi(name.substr(name.find('/') + 1));
            const double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            double& best = name.rfind("BM_OurRealFft", 0) == 0 ? g_nanoseconds[n].ours : g_nanoseconds[n].fftw;
            best = best > 0 ? std::min(best, ns) : ns;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%8s %12s %12s %8s\n", "N", "ours (us)", "FFTW (us)", "ratio");
    for (const auto& [n, t] : g_nanoseconds) {
        if (t.ours > 0 && t.fftw > 0)
            std::printf("%8d %12.2f %12.2f %8.2f\n", n, t.ours / 1e3, t.fftw / 1e3, t.ours / t.fftw);
    }
    benchmark::Shutdown();
    return 0;
}
