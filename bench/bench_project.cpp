// Saving and loading a test-system project with all 21 impedance records at
// 65536 bins (about 22 MB): each should take well under 150 ms. The plain
// write and read of the same bytes is the reference the ratios compare with.
// The modified flag's bookkeeping of one edit on that project (Save to Memory:
// the Workbench copied into a memory) should cost under 5 ms: the edit run
// alone is its reference, and the same edit compared over all 21 records
// shows what naming the records saves. The same edit that also writes a
// record it did not name shows what keeping that change costs.

#include "bench/BestTimes.h"
#include "memories/AppDoc.h"
#include "platform/core/AtomicFile.h"
#include "state/AppState.h"
#include "tests/support/memories/NullDocContext.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace {

struct Project {
    Project() {
        app->m_startingUp = 0;
        doc->OnNewDocument();
        for (int slot = 0; slot < CAppDoc::kProjectRecords; ++slot) {
            CDocZ& z = doc->m_z[slot];
            z.m_hasData = 1;
            z.m_fftSize = 65536;
            for (int i = 0; i < 65536; ++i) {
                z.m_magnitude[i] = 6.0 + slot + i * 1e-3;
                z.m_phase[i] = -1.0 + i * 1e-5;
            }
        }
        doc->m_captureLength = 65536;
    }
    ~Project() { std::filesystem::remove_all(folder); }

    std::unique_ptr<CAppState> app = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    std::unique_ptr<memories::DocContext> context = std::make_unique<testsupport::NullDocContext>(*app);
    std::unique_ptr<CAppDoc> doc = std::make_unique<CAppDoc>(*context);
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_project_" + std::to_string(getpid()));
    std::string path = (std::filesystem::create_directories(folder), folder / "all memories.tzz").string();
};

Project& TheProject() {
    static Project project;
    return project;
}

void ReportSize(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["MB"] = bytes / 1e6;
    state.counters["budget_ms"] = 150;
}

void BM_SaveKelbProject(benchmark::State& state) {
    Project& p = TheProject();
    for (auto _ : state)
        if (!p.doc->OnSaveDocument(p.path)) state.SkipWithError("save failed");
    ReportSize(state, std::filesystem::file_size(p.path));
}
BENCHMARK(BM_SaveKelbProject)->Unit(benchmark::kMillisecond);

void BM_LoadKelbProject(benchmark::State& state) {
    Project& p = TheProject();
    p.doc->OnSaveDocument(p.path);
    for (auto _ : state)
        if (!p.doc->OnOpenDocument(p.path)) state.SkipWithError("load failed");
    ReportSize(state, std::filesystem::file_size(p.path));
}
BENCHMARK(BM_LoadKelbProject)->Unit(benchmark::kMillisecond);

// Reference: the same bytes written atomically and read back, with no records.
void BM_ReferenceWriteSameBytes(benchmark::State& state) {
    Project& p = TheProject();
    p.doc->OnSaveDocument(p.path);
    const auto bytes = platform::readWholeFile(p.path, std::size_t{1} << 30);
    const std::string copy = (p.folder / "copy.bin").string();
    for (auto _ : state) platform::writeFileAtomically(copy, bytes);
    ReportSize(state, bytes.size());
}
BENCHMARK(BM_ReferenceWriteSameBytes)->Unit(benchmark::kMillisecond);

void BM_ReferenceReadSameBytes(benchmark::State& state) {
    Project& p = TheProject();
    p.doc->OnSaveDocument(p.path);
    for (auto _ : state) benchmark::DoNotOptimize(platform::readWholeFile(p.path, std::size_t{1} << 30));
    ReportSize(state, std::filesystem::file_size(p.path));
}
BENCHMARK(BM_ReferenceReadSameBytes)->Unit(benchmark::kMillisecond);

// Save to Memory 5 may change the Workbench (a copy of an RTA record takes the notes
// bar's text into it first) and Memory 5.
constexpr int kMemory = 5;
void SaveToMemory(Project& p) { p.doc->m_z[kMemory].CopyFromWorkbench(); }

void BM_SaveToMemoryAlone(benchmark::State& state) {
    Project& p = TheProject();
    for (auto _ : state) SaveToMemory(p);
}
BENCHMARK(BM_SaveToMemoryAlone)->Unit(benchmark::kMillisecond);

void BM_SaveToMemoryNamingItsRecords(benchmark::State& state) {
    Project& p = TheProject();
    const auto parts = memories::ProjectParts::Records({0, kMemory});
    for (auto _ : state) p.doc->RunEdit(parts, [&] { SaveToMemory(p); });
}
BENCHMARK(BM_SaveToMemoryNamingItsRecords)->Unit(benchmark::kMillisecond);

// Memory 7 handed out writable inside the edit: fingerprinted before and after.
void BM_SaveToMemoryWritingARecordNotNamed(benchmark::State& state) {
    Project& p = TheProject();
    const auto parts = memories::ProjectParts::Records({0, kMemory});
    for (auto _ : state)
        p.doc->RunEdit(parts, [&] {
            SaveToMemory(p);
            benchmark::DoNotOptimize(p.doc->m_z[7].m_visible);
        });
}
BENCHMARK(BM_SaveToMemoryWritingARecordNotNamed)->Unit(benchmark::kMillisecond);

void BM_SaveToMemoryOverAllRecords(benchmark::State& state) {
    Project& p = TheProject();
    for (auto _ : state) p.doc->RunEdit([&] { SaveToMemory(p); });
}
BENCHMARK(BM_SaveToMemoryOverAllRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.Print("BM_SaveKelbProject", "save, 21 impedance records of 64 k bins (budget 150 ms)");
    reporter.Print("BM_LoadKelbProject", "load, the same project (budget 150 ms)");
    // The bookkeeping: each run less the edit alone.
    const auto& ms = reporter.bestMs;
    const auto alone = ms.find("BM_SaveToMemoryAlone");
    const std::pair<const char*, const char*> bookkeeping[] = {
        {"BM_SaveToMemoryNamingItsRecords", "Save to Memory, bookkeeping over its 2 records (budget 5 ms)"},
        {"BM_SaveToMemoryWritingARecordNotNamed", "Save to Memory, a record it did not name written as well"},
        {"BM_SaveToMemoryOverAllRecords", "Save to Memory, bookkeeping over all 21 records"}};
    for (const auto& [name, what] : bookkeeping) {
        const auto run = ms.find(name);
        if (run != ms.end() && alone != ms.end()) std::printf("%-62s %8.3f ms\n", what, run->second - alone->second);
    }
}
