// Our real FFT against what a user would pick instead: FFTW's real-to-complex
// transform (fftw_plan_dft_r2c_1d, double, FFTW_MEASURE plan, buffers from
// fftw_malloc), out of place and in place, whichever is faster at each size.
//
// What each side does per call:
// - ours: n doubles in place to the half-complex spectrum scaled by 1/n, the
//   layout the spectrum pipeline reads, in an engine::FftBuffer (aligned to a
//   cache line) as the pipeline's work array is.
// - FFTW: n doubles to n/2 + 1 interleaved complex bins, unscaled (out of
//   place into a second array, or in place in a padded array of n + 2).
// Before every call the input buffer is refilled with the same signal, as the
// caller's windowing does; the refill is not timed (manual timing), so the
// figures are the transforms alone. The inverses (ours: half-complex to n
// doubles; FFTW: complex-to-real, which destroys its input and so gets the
// same refill) are timed the same way, as figures beside the forward ones.
//
// Benchmarks of one size run next to each other so that load from other
// programs hits both sides alike. The closing table takes the minimum over
// the repetitions (5 unless --benchmark_repetitions says otherwise): the run
// least disturbed by other load.

#include "engine/dsp/FftBuffer.h"
#include "engine/dsp/RealFft.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = {1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072};
constexpr int kDefaultRepetitions = 5;

std::vector<double> Signal(int n) {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> x(n);
    for (double& v : x) v = value(random);
    return x;
}

// Times `transform` alone, refilling `buffer` from `input` before each call.
template <class Transform>
void TimeRefilled(benchmark::State& state, const std::vector<double>& input, double* buffer, Transform transform) {
    for (auto _ : state) {
        std::copy(input.begin(), input.end(), buffer);
        const auto start = std::chrono::steady_clock::now();
        transform();
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

int Size(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void OurForward(benchmark::State& state) {
    const int n = Size(state);
    const engine::RealFftPlan* plan = engine::RealFftPlan::ForSize(n);
    engine::FftBuffer data(n);
    TimeRefilled(state, Signal(n), data.data(), [&] { plan->Forward(data.data()); });
}

void OurInverse(benchmark::State& state) {
    const int n = Size(state);
    const engine::RealFftPlan* plan = engine::RealFftPlan::ForSize(n);
    engine::FftBuffer data(n);
    TimeRefilled(state, Signal(n), data.data(), [&] { plan->Inverse(data.data()); });
}

// FFTW's r2c (forward) or c2r (inverse) of n points; `inPlace` uses one padded
// array of n + 2 doubles. The buffer refilled is the real one (forward) or the
// complex one (inverse).
void Fftw(benchmark::State& state, bool inverse, bool inPlace) {
    const int n = Size(state);
    const int complexBins = n / 2 + 1;
    double* real = fftw_alloc_real(2 * complexBins);
    fftw_complex* spectrum = inPlace ? reinterpret_cast<fftw_complex*>(real) : fftw_alloc_complex(complexBins);
    fftw_plan plan = inverse ? fftw_plan_dft_c2r_1d(n, spectrum, real, FFTW_MEASURE)
                             : fftw_plan_dft_r2c_1d(n, real, spectrum, FFTW_MEASURE);
    const std::vector<double> input = Signal(inverse ? 2 * complexBins : n);
    double* refilled = inverse ? reinterpret_cast<double*>(spectrum) : real;
    TimeRefilled(state, input, refilled, [&] { fftw_execute(plan); });
    fftw_destroy_plan(plan);
    if (!inPlace) fftw_free(spectrum);
    fftw_free(real);
}

// The columns of the closing table; a benchmark's name is "<column>/<n>".
enum Column { kOursForward, kFftwForward, kOursInverse, kFftwInverse, kColumns };

struct Contender {
    const char* name;
    Column column;
    void (*run)(benchmark::State&);
};

constexpr Contender kContenders[] = {
    {"ours_forward", kOursForward, OurForward},
    {"fftw_r2c_out_of_place", kFftwForward, [](benchmark::State& s) { Fftw(s, false, false); }},
    {"fftw_r2c_in_place", kFftwForward, [](benchmark::State& s) { Fftw(s, false, true); }},
    {"ours_inverse", kOursInverse, OurInverse},
    {"fftw_c2r_out_of_place", kFftwInverse, [](benchmark::State& s) { Fftw(s, true, false); }},
    {"fftw_c2r_in_place", kFftwInverse, [](benchmark::State& s) { Fftw(s, true, true); }},
};

// Per size and column: the fastest nanoseconds per call seen in any run.
std::map<int, std::array<double, kColumns>> g_best;

class MinimumReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const std::string name = run.run_name.function_name;
            const int n = std::stoi(run.run_name.args);
            const auto contender = std::find_if(std::begin(kContenders), std::end(kContenders),
                                                [&](const Contender& c) { return name == c.name; });
            const double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            double& best = g_best[n][contender->column];
            best = best > 0 ? std::min(best, ns) : ns;
        }
    }
};

bool HasFlag(int argc, char** argv, const char* flag) {
    return std::any_of(argv + 1, argv + argc,
                       [&](const char* arg) { return std::strncmp(arg, flag, std::strlen(flag)) == 0; });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(kDefaultRepetitions);
    if (!HasFlag(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    for (int n : kSizes) {
        for (const Contender& c : kContenders) {
            benchmark::RegisterBenchmark(c.name, c.run)->Arg(n)->UseManualTime()->Unit(benchmark::kMicrosecond);
        }
    }
    MinimumReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf(
        "\nMinimum over the repetitions, nanoseconds per transform (FFTW: its faster of out of place and in place)\n");
    std::printf("%8s %12s %12s %8s   %12s %12s %8s\n", "N", "ours", "FFTW r2c", "ratio", "ours inv", "FFTW c2r",
                "ratio");
    for (const auto& [n, t] : g_best) {
        const auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
        std::printf("%8d %12.0f %12.0f %8.2f   %12.0f %12.0f %8.2f\n", n, t[kOursForward], t[kFftwForward],
                    ratio(t[kOursForward], t[kFftwForward]), t[kOursInverse], t[kFftwInverse],
                    ratio(t[kOursInverse], t[kFftwInverse]));
    }
    benchmark::Shutdown();
    return 0;
}
