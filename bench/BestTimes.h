#pragma once
// The best time per iteration of each benchmark run, for the figures a
// benchmark program prints after the benchmark library's own table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class BestTimes : public benchmark::ConsoleReporter {
public:
    // Milliseconds by run name: the function name, with "/argument" for runs that take one.
    std::map<std::string, double> bestMs;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
            const double ms = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            auto [entry, fresh] = bestMs.emplace(run.benchmark_name(), ms);
            if (!fresh) entry->second = std::min(entry->second, ms);
        }
    }

    // One line "what   figure ms" for the run `name`, when it ran.
    void Print(const char* name, const char* what) const {
        const auto found = bestMs.find(name);
        if (found != bestMs.end()) std::printf("%-62s %8.3f ms\n", what, found->second);
    }
};

}  // namespace bench
