// The line-array simulation over the 500 bands of the 1/24-octave block: 50
// drivers (a typical line) and 10000 (the most the simulator takes), the
// listener off the line's axis so that every driver has its own angle.
// Prints both figures in milliseconds after the benchmarks.

#include "engine/loudspeaker/LineArray.h"

#include "bench/BestTimes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kBands = 500;

void BM_LineArray(benchmark::State& state) {
    std::vector<double> frequencies(kBands), levels(kBands);
    for (int i = 0; i < kBands; ++i) frequencies[i] = 10.0 * std::pow(2.0, (i + 1) / 24.0);
    engine::LineArray array;
    array.driverCount = static_cast<int>(state.range(0));
    array.height = 0.4;
    array.horizontalShift = 0.3;
    array.distance = 3.0;
    for (auto _ : state) {
        engine::SimulateLineArray(array, frequencies, -10.0, levels);
        benchmark::DoNotOptimize(levels.data());
    }
}

BENCHMARK(BM_LineArray)->Arg(50)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.Print("BM_LineArray/50", "line array, 50 drivers x 500 bands");
    reporter.Print("BM_LineArray/10000", "line array, 10000 drivers x 500 bands");
    benchmark::Shutdown();
    return 0;
}
