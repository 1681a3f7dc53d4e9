// Constructing the application state, noise tables included: it happens once,
// before the window shows, and should stay well under 50 ms.

#include "state/AppState.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ConstructAppState(benchmark::State& state) {
    for (auto _ : state) {
        auto app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
        benchmark::DoNotOptimize(app->m_pinkNoise.data());
    }
    state.counters["budget_ms"] = 50;
}
BENCHMARK(BM_ConstructAppState)->Unit(benchmark::kMillisecond);

void BM_NoiseTablesOnly(benchmark::State& state) {
    std::vector<double> white(CAppState::kNoiseTableLength), pink(CAppState::kNoiseTableLength);
    for (auto _ : state) {
        std::array<double, 7> filter{};
        appstate::FillNoiseTables(white, pink, filter, 1u);
        benchmark::DoNotOptimize(pink.data());
    }
}
BENCHMARK(BM_NoiseTablesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
