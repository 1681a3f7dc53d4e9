// Writes seed files for the fuzzers into <folder>/<fuzzer>/: the files the
// tests build, made by the program's own writers and, for the old layouts, by hand.
#include "memories/AppDoc.h"
#include "memories/CalibrationFiles.h"
#include "memories/SingleMemoryFile.h"
#include "state/AppState.h"
#include "tests/memories/Bytes.h"
#include "tests/support/memories/NullDocContext.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using memtest::ByteBuilder;

namespace {

// Holds the application state, the document context and the document of one edition in that
// declaration order. Each is built from the one before it. Destruction runs in reverse, so the
// document, whose destructor reads the application state, goes before that state.
struct World {
    explicit World(const appstate::EditionBuild& build)
        : app(std::make_unique<CAppState>(build, 1u)),
          context(std::make_unique<testsupport::NullDocContext>(*app)),
          doc(std::make_unique<CAppDoc>(*context)) {
        // Cleared as after start-up: the calibration loaders, for one, set their flags only when
        // m_startingUp is 0.
        app->m_startingUp = 0;
    }
    std::unique_ptr<CAppState> app;
    std::unique_ptr<memories::DocContext> context;
    std::unique_ptr<CAppDoc> doc;
};

// Builds old-layout project bytes by hand. The version comes first, and fftSize is written once as
// a count and again as the number of 0.001 values. Twenty 16-byte entries and a 20-byte tail close
// it.
ByteBuilder OldWorkbenchProject(double version, int fftSize) {
    ByteBuilder b;
    b.f64(version).i32(1).i32(1).i32(fftSize).f64(0).f64(0).f64(0).str("old").str(" ").i32(0).f64(0).f64(0);
    b.i32(0).i32(0).f64(0).f64(0).i32(44100).i32(0).i32(0).i32(0).i32(0).f64(90).f64(0).f64(0).f64(0).f64(0);
    b.strs(5, "").f64s(fftSize, 0.001);
    for (int i = 1; i < 21; ++i) b.f64(version).i32(0).i32(0);
    b.i32(2).f64(0.5).f64(-0.5);
    return b;
}

// Numbers no save writes: a file holding them is saved with stand-ins in
// their places, then the stand-ins are replaced in its bytes.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kStandInNaN = 1234.56789012345, kStandInInfinity = 2345.6789012345, kStandInMinusInfinity = -3456.789;

template <class Save>
void SaveWithNonFiniteNumbers(const fs::path& path, Save save) {
    save(path.string());
    memtest::Bytes bytes = memtest::readFile(path);
    for (auto [standIn, value] : {std::pair{kStandInNaN, kNaN}, std::pair{kStandInInfinity, kInfinity},
                                  std::pair{kStandInMinusInfinity, -kInfinity}})
        memtest::replaceDouble(bytes, standIn, value);
    memtest::writeFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the seed folder; otherwise it prints the usage and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    // One folder per fuzzer build: the project fuzzer twice for its two editions, the calibration
    // fuzzer once per file.
    for (const char* name : {"fuzz_project_quorvix", "fuzz_project_kelb", "fuzz_rt1", "fuzz_dvr", "fuzz_testleads_cal",
                             "fuzz_soundsys_cal", "fuzz_text_curve"})
        fs::create_directories(root / name);

    World analyzer(appstate::kQuorvixBuild);
    CAppDoc& a = *analyzer.doc;
    // Saved before OnNewDocument: the document as its constructor leaves it.
    a.OnSaveDocument((root / "fuzz_project_quorvix" / "empty.rta").string());
    a.OnNewDocument();
    a.m_rta[0].m_notes = "Workbench";
    a.m_rta[3].CopyFromWorkbench();
    // Slot 20, the last of the 21 RTA records, as well as one in the middle.
    a.m_rta[20].CopyFromWorkbench();
    a.m_captureLength = 4;
    a.OnSaveDocument((root / "fuzz_project_quorvix" / "memories.rta").string());
    memtest::writeFile(root / "fuzz_project_quorvix" / "old_v4.rta", OldWorkbenchProject(4.0, 64).bytes());
    memtest::writeFile(root / "fuzz_project_quorvix" / "old_v1.rta", OldWorkbenchProject(1.0, 16).bytes());
    memories::SingleMemoryFile(a).OnSaveDocument((root / "fuzz_rt1" / "workbench.rt1").string());
    // Texts in the wide form, and numbers that are not finite, which the readers refuse.
    a.m_rta[0].m_notes = "8 \u03A9, 0.5 \u03BCH \U0001F50A";
    a.m_rta[3].m_level[40] = kStandInNaN;
    a.m_rta[20].m_splCal = kStandInInfinity;
    SaveWithNonFiniteNumbers(root / "fuzz_project_quorvix" / "wide_and_nan.rta",
                             [&](const std::string& path) { a.OnSaveDocument(path); });
    a.m_rta[0].m_liveLevel[7] = kStandInMinusInfinity;
    SaveWithNonFiniteNumbers(root / "fuzz_rt1" / "wide_and_inf.rt1",
                             [&](const std::string& path) { memories::SingleMemoryFile(a).OnSaveDocument(path); });
    ByteBuilder oldRecord = OldWorkbenchProject(4.0, 32);
    // The version 4.0 bytes with fftSize 32, less their last 20 × 16 + 20 = 340 bytes: the twenty
    // entries and the tail.
    memtest::writeFile(root / "fuzz_rt1" / "old_v4.rt1",
                       memtest::Bytes(oldRecord.bytes().begin(), oldRecord.bytes().end() - 20 * 16 - 20));

    World tester(appstate::kKelbBuild);
    CAppDoc& k = *tester.doc;
    k.OnNewDocument();
    // Slots 0, 2 and 9 are marked present, each with an FFT size of 64.
    for (int slot : {0, 2, 9}) {
        k.m_z[slot].m_hasData = 1;
        k.m_z[slot].m_fftSize = 64;
        k.m_z[slot].m_manufacturer = "Maker";
    }
    k.OnSaveDocument((root / "fuzz_project_kelb" / "memories.tzz").string());
    k.m_driverDoc.OnSaveDocument((root / "fuzz_dvr" / "driver.dvr").string());
    k.m_z[0].m_model = "8 \u03A9 \U0001F50A";
    k.m_z[0].m_qts = kStandInNaN;
    SaveWithNonFiniteNumbers(root / "fuzz_dvr" / "wide_and_nan.dvr",
                             [&](const std::string& path) { k.m_driverDoc.OnSaveDocument(path); });
    k.m_z[9].m_phase[3] = kStandInInfinity;
    SaveWithNonFiniteNumbers(root / "fuzz_project_kelb" / "wide_and_inf.tzz",
                             [&](const std::string& path) { k.OnSaveDocument(path); });

    // The curves as a first run leaves them: the measured bins above 0, the rest 0.
    std::fill_n(tester.app->m_leadCalMagnitude.begin(), 65536 / 2, 0.255);
    // Nonzero over the first kMaxFftSize/2 bins, where CheckSysCalBin refuses 0; the line above
    // does the same for the 32768 measured lead bins. Without these the writers would throw.
    std::fill_n(tester.app->m_sysCalCurve.begin(), CAppState::kMaxFftSize / 2, 1.25);
    // Writes TestLeads.cal and, beside it, TestLeads.rate with m_leadCalSampleRate as a whole
    // number.
    CDocTestLeadsCal(*tester.app, root / "fuzz_testleads_cal").SaveCalibration();
    CSysCalDoc(*tester.app, root / "fuzz_soundsys_cal").SaveCalibration();

    // Curve files in the dialects people exchange.
    const std::pair<const char*, const char*> curves[] = {
        {"mic.txt", "\"Sens Factor =-1.37dB, SERNO: 7000000\"\r\n20.00\t-0.52\r\n1000\t0.1\r\n20000\t1.5\r\n"},
        {"semicolon.csv", "Freq;dB\n20,5;-1,25\n1000;0,5\n"},
        {"comma.csv",
         "\xEF\xBB\xBF"
         "20.0, -1.2\r1000.0, 0.3\r"},
        {"impedance.zma", "10.7 6.2 12.5\n100 8.1 -3\n1000 12 40\n20000 30 70\n"},
        {"rta.txt",
         "* This RTA data was exported from Quorvix \n*\n*\n*\nFrequency        dB\n"
         "12.599  \t-40.000\n15.874  \t-39.500\n"},
    };
    // Binary, so the \r\n and lone \r line ends and the byte-order mark reach the file unchanged.
    for (const auto& [name, text] : curves) std::ofstream(root / "fuzz_text_curve" / name, std::ios::binary) << text;
    return 0;
}
