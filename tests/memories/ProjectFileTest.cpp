/*
 * Checks how project files are saved and opened in both editions: byte-for-byte round trips, a new
 * project that settles after its first save, how loaded settings are clamped or refused, older
 * Workbench versions, and damaged or refused files that leave everything unchanged.
 * SetPlausibleSettings and FillProject build a document through the program's own API.
 * SettingsBlock and AnalyzerProject write file bytes by hand with ByteBuilder, so the reader can
 * be given values the program would never save. Each test builds its own DocWorld, and the
 * fixture's message sink collects what the document reports.
 */
#include "Bytes.h"
#include "DocFixture.h"
#include "platform/core/ProfileStore.h"

#include <algorithm>
#include <cmath>
#include <utility>

using memtest::ByteBuilder;
using memtest::Bytes;
using memtest::DocWorld;

namespace {

// Size of the file that a fresh analyzer document writes when it is saved with nothing in it.
constexpr std::size_t kEmptyAnalyzerProjectBytes = 584;

// Settings the program can run with, so that a load takes them unchanged.
void SetPlausibleSettings(CAppState& app) {
    // Every value here must already lie inside the load's limits, so a project saved with them
    // reads back unchanged; the clamping test starts from them too, so any change it sees comes
    // from the file.
    app.m_inputSampleRate = 48000;
    app.m_outputSampleRate = 48000;
    app.m_barsPerOctave = 3;
    app.m_speedTradeoff = 1;
    app.m_analyzerInput = app.m_scopeInput = engine::kInputBoth;
    app.m_fftModeSize = 8192;
    app.m_window = app.m_fftModeWindow = engine::kWindowBlackHarris2;
    app.m_cpuSpeed = 2;
    app.m_rtaMinFreq = 20;
    app.m_rtaMaxFreq = 20000;
    app.m_zMinFreq = 10;
    app.m_zMaxFreq = 1000;
    app.m_rtaMinDb = -140;
    app.m_rtaMaxDb = 10;
    app.m_displayMode = app.IsTestSystem() ? kImpedanceDisplay : kRtaDisplay;
    app.m_averages = 4;
    app.m_rtaBarVisible = 1;
    app.m_msPerDiv = 2;
    app.m_voltsPerDiv = 0.2;
    app.m_generatorFrequency = 440;
    app.m_waveform = engine::kSine;
    app.m_sweepLength = 16384;
    app.m_windowX = 10;
    app.m_windowY = 20;
    app.m_windowWidth = 800;
    app.m_windowHeight = 600;
}

// Several memories with data and a capture, in the edition's record kind.
void FillProject(CAppDoc& doc) {
    // Fills both the RTA and the impedance records whatever the edition, so either edition's save
    // has memories to write.
    CAppState& app = *doc.m_pApp;
    SetPlausibleSettings(app);
    doc.OnNewDocument();
    app.m_micCalPath = "C:\\Cal\\mic 1.txt";
    app.m_houseCurveName = "house";
    // Each slot is measured into the Workbench and then copied out, so the Workbench ends up
    // holding slot 20's data; slot 11's level 1029 is -11 - 10.29 = -21.29.
    for (int slot : {3, 11, 20}) {
        CDocRTA& wb = doc.m_rta[0];
        wb.m_notes = "memory " + std::to_string(slot);
        wb.m_fftSize = 16384;
        wb.m_binWidth = 48000.0 / 16384;
        for (int i = 0; i < 1030; ++i) wb.m_level[i] = -slot - i * 0.01;
        doc.m_rta[slot].CopyFromWorkbench();
        CDocZ& z = doc.m_z[0];
        z.m_fftSize = 256;
        z.m_manufacturer = "Maker " + std::to_string(slot);
        for (int i = 0; i < 256; ++i) z.m_magnitude[i] = 6.0 + slot + i;
        doc.m_z[slot].CopyFromWorkbench();
    }
    doc.m_z[0].m_visible = 1;  // a measured Workbench is shown; saving shows it anyway
    doc.m_captureLength = 1000;
    for (int i = 0; i < 1000; ++i) doc.m_captureBuffer[i] = std::sin(i * 0.01);
}

// Writes items 1 to itemsUpTo in stored order, each with the kind given by its letter; an item
// missing from `values` is 0, and where an item number appears twice the later pair wins.
Bytes SettingsBlock(int itemsUpTo, const std::vector<std::pair<int, double>>& values = {}) {
    // Items in stored order with their kinds: i int32, d double, s string.
    static const std::string kinds = "iiiiiiiiiiiiiiiiiiiiddddiiiiiiddiiiiiiiiddiiiiiiiissiiss";
    ByteBuilder b;
    for (int item = 1; item <= itemsUpTo; ++item) {
        double v = 0;
        for (const auto& [n, value] : values)
            if (n == item) v = value;
        switch (kinds[item - 1]) {
            case 'i':
                b.i32(static_cast<int>(v));
                break;
            case 'd':
                b.f64(v);
                break;
            default:
                // A string item can only be "mic.txt" (for any nonzero value) or empty, so a test
                // can tell whether that item was read.
                b.str(v != 0 ? "mic.txt" : "");
                break;
        }
    }
    return b.bytes();
}

// An analyzer project with an empty Workbench of the given version, empty
// memories, a capture and `settings`.
Bytes AnalyzerProject(double workbenchVersion, const std::vector<double>& capture, const Bytes& settings) {
    // Record layout as written here: 21 records (Workbench first, then 20 memories), each a
    // version double and two int32 zeros, 16 bytes in all, so the capture count starts at byte
    // 336.
    ByteBuilder b;
    for (int i = 0; i < 21; ++i) b.f64(i == 0 ? workbenchVersion : 5.0).i32(0).i32(0);
    b.i32(static_cast<int>(capture.size()));
    for (double v : capture) b.f64(v);
    return b.append(settings).bytes();
}

class ProjectFileTest : public memtest::MemoriesTest {
protected:
    // Lies in the fixture's directory, so every test writes its own file.
    std::string path = (dir / "project.rta").string();
};

TEST_F(ProjectFileTest, EmptyAnalyzerProjectIs584BytesAndSavingMarksTheWorkbenchPresent) {
    // Saving does more than write: it also sets the Workbench's data and visible flags on the
    // document in memory.
    DocWorld world(appstate::kQuorvixBuild);
    ASSERT_TRUE(world.doc->OnSaveDocument(path));
    EXPECT_EQ(memtest::readFile(path).size(), kEmptyAnalyzerProjectBytes);
    EXPECT_EQ(world.doc->m_rta[0].m_hasData, 1);
    EXPECT_EQ(world.doc->m_rta[0].m_visible, 1);
}

TEST_F(ProjectFileTest, SaveLoadSaveIsByteIdenticalInBothEditions) {
    for (const appstate::EditionBuild* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        SCOPED_TRACE(build->editionId);
        DocWorld writer(*build);
        FillProject(*writer.doc);
        ASSERT_TRUE(writer.doc->OnSaveDocument(path));
        const Bytes first = memtest::readFile(path);

        // The reader starts with a different input rate and no mic calibration path, so the later
        // checks show that the open replaced them with the file's values.
        DocWorld reader(*build);
        SetPlausibleSettings(*reader.app);
        reader.app->m_inputSampleRate = 8000;
        reader.app->m_micCalPath.clear();
        ASSERT_TRUE(reader.doc->OnOpenDocument(path));
        const std::string second = (dir / "second").string();
        ASSERT_TRUE(reader.doc->OnSaveDocument(second));
        EXPECT_EQ(memtest::readFile(second), first);

        CAppDoc& doc = *reader.doc;
        EXPECT_EQ(reader.app->m_inputSampleRate, 48000);
        EXPECT_EQ(reader.app->m_micCalPath, "C:\\Cal\\mic 1.txt");
        EXPECT_EQ(doc.m_captureLength, 1000);
        EXPECT_EQ(doc.m_captureBuffer[999], std::sin(999 * 0.01));
        if (build == &appstate::kQuorvixBuild) {
            EXPECT_EQ(doc.m_rta[11].m_notes, "memory 11");
            EXPECT_EQ(doc.m_rta[11].m_level[1029], -11 - 1029 * 0.01);
            EXPECT_EQ(doc.m_rta[12].m_hasData, 0);
        } else {
            EXPECT_EQ(doc.m_z[11].m_manufacturer, "Maker 11");
            EXPECT_EQ(doc.m_z[20].m_magnitude[127], 6.0 + 20 + 127);
            EXPECT_EQ(doc.m_z[12].m_hasData, 0);
        }
        // Opening a project is expected to make the context skip its warm-up.
        EXPECT_TRUE(reader.context->warmupSkipped);
        // A freshly opened project counts as unmodified even though the open wrote settings and
        // records.
        EXPECT_FALSE(doc.IsModified());
    }
}

// A new project saved, opened and saved again, twice over: from the second
// save on the file stays as it is. The first save differs in one field only,
// which the first open fills in: the analyzer's Workbench without a bin width
// takes the input rate's, and the test system's Workbench, hidden in a new
// project, is stored as it was and shown after the save.
TEST_F(ProjectFileTest, NewProjectSavesTheSameFileFromItsSecondSaveOn) {
    // Where the first save differs from later saves: the byte offset and the bytes at that offset
    // in each save.
    struct Case {
        const appstate::EditionBuild* build;
        std::size_t offset;  // of the field in the file
        Bytes firstSave, later;
    };
    const Case cases[] = {
        {&appstate::kQuorvixBuild, 36, ByteBuilder().f64(0.0).bytes(), ByteBuilder().f64(44100.0 / 65536).bytes()},
        {&appstate::kKelbBuild, 12, ByteBuilder().i32(0).bytes(), ByteBuilder().i32(1).bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build->editionId);
        DocWorld world(*c.build);
        // Starts from the settings an empty profile yields, the state of a fresh install.
        world.app->LoadSettings(platform::ProfileStore::fromText(""));
        ASSERT_TRUE(world.doc->OnNewDocument());
        std::vector<Bytes> saves;
        // Each pass saves and then reopens the same path, so the second save writes what the first
        // open filled in.
        for (int save = 0; save < 3; ++save) {
            ASSERT_TRUE(world.doc->OnSaveDocument(path)) << messages.lastText();
            saves.push_back(memtest::readFile(path));
            ASSERT_TRUE(world.doc->OnOpenDocument(path)) << messages.lastText();
        }
        Bytes first = saves[0];
        ASSERT_GE(first.size(), c.offset + c.firstSave.size());
        EXPECT_TRUE(std::equal(c.firstSave.begin(), c.firstSave.end(), first.begin() + c.offset));
        // Patching that one field in the first save must turn it into the second save; every other
        // byte must already match.
        std::copy(c.later.begin(), c.later.end(), first.begin() + c.offset);
        EXPECT_EQ(first, saves[1]);
        EXPECT_EQ(saves[1], saves[2]);
    }
}

TEST_F(ProjectFileTest, AnalyzerLoadAppliesItsLimitsAndRefusesWhatTheProgramCannotRun) {
    DocWorld world(appstate::kQuorvixBuild);
    CAppState& app = *world.app;
    SetPlausibleSettings(app);
    // Display mode and background colour are set before the open, so the checks show which one the
    // file replaces and which one it leaves.
    app.m_displayMode = kFftDisplay;
    app.m_backgroundColor = 2;
    // Out-of-range and unrunnable values, for example 12345 in item 1, which opens as an input
    // rate of 44100, and NaN in double item 31.
    const Bytes settings = SettingsBlock(
        56, {{1, 12345},  {2, 48000}, {3, 4},    {10, 7}, {14, 5}, {16, 0}, {17, 5000}, {18, 9},   {20, 0},  {21, 5},
             {22, 60000}, {23, -10},  {24, -10}, {25, 5}, {26, 0}, {27, 0}, {29, 9},    {31, NAN}, {32, -1}, {41, 1000},
             {43, 5},     {44, 1000}, {45, 1},   {46, 2}, {47, 3}, {48, 4}, {49, 1},    {51, 1}});
    memtest::writeFile(path, AnalyzerProject(5.0, {0.1, 0.2, 0.3}, settings));
    ASSERT_TRUE(world.doc->OnOpenDocument(path));

    EXPECT_EQ(app.m_inputSampleRate, 44100);
    EXPECT_EQ(app.m_outputSampleRate, 44100);
    EXPECT_EQ(app.m_backgroundColor, 2);
    EXPECT_EQ(app.m_barsPerOctave, 3);
    EXPECT_EQ(app.m_speedTradeoff, 1);
    EXPECT_EQ(app.m_analyzerInput, 1);
    EXPECT_EQ(app.m_fftModeSize, 8192);
    EXPECT_EQ(app.m_window, 5);
    EXPECT_EQ(app.m_cpuSpeed, 2);
    EXPECT_EQ(app.m_rtaMinFreq, 10.0);
    EXPECT_EQ(app.m_rtaMaxFreq, 50000.0);
    EXPECT_EQ(app.m_rtaMinDb, -160.0);
    EXPECT_EQ(app.m_rtaMaxDb, 20.0);
    EXPECT_EQ(app.m_displayMode, 2);
    EXPECT_EQ(app.m_averages, 1);
    EXPECT_EQ(app.m_rtaBarVisible, 1);
    EXPECT_EQ(app.m_scopeInput, 1);
    EXPECT_EQ(app.m_msPerDiv, 2.0);
    EXPECT_EQ(app.m_voltsPerDiv, 0.2);
    EXPECT_EQ(app.m_generatorFrequency, 1000.0);
    EXPECT_EQ(app.m_waveform, 1);
    EXPECT_EQ(app.m_sweepLength, 16384);
    EXPECT_EQ(app.m_windowX, 10);
    EXPECT_EQ(app.m_windowWidth, 800);
    EXPECT_EQ(app.m_micCalPath, "mic.txt");
    // The mic file named by item 51 is read once, while the startup flag is set; the flag is back
    // to 0 afterwards.
    EXPECT_EQ(world.context->micRereadWhileStartingUp, std::vector<int>{1});
    EXPECT_EQ(app.m_startingUp, 0);
    // Exactly one bar sync, with the analyzer's limits.
    EXPECT_EQ(world.context->barSyncs, std::vector<memories::BarSync>{memories::BarSync::AnalyzerLimits});

    const CAppDoc& doc = *world.doc;
    EXPECT_EQ(doc.m_captureLength, 3);
    EXPECT_EQ(doc.m_captureBuffer[2], 0.3);
    EXPECT_EQ(doc.m_rta[0].m_hasData, 1);
    // The file's Workbench has no bin width, so it takes the one derived from the 44100 input rate
    // the load settled on.
    EXPECT_EQ(doc.m_rta[0].m_binWidth, 44100.0 / 65536);
}

TEST_F(ProjectFileTest, OlderWorkbenchVersionsCarryFewerSettings) {
    struct Case {
        double version;
        int items;
        bool ratesRead;
        bool houseCurveRead;
    };
    // Version 1 reads no settings, version 2 reads 52 items (the house curve, item 55, is string
    // data beyond them), and version 3 reads all 56.
    for (const Case& c : {Case{1.0, 0, false, false}, Case{2.0, 52, true, false}, Case{3.0, 56, true, true}}) {
        SCOPED_TRACE(c.version);
        DocWorld world(appstate::kQuorvixBuild);
        SetPlausibleSettings(*world.app);
        world.app->m_houseCurvePath = "current house";
        memtest::writeFile(path, AnalyzerProject(c.version, {0.5}, SettingsBlock(c.items, {{1, 96000}, {55, 1}})));
        ASSERT_TRUE(world.doc->OnOpenDocument(path));
        EXPECT_EQ(world.doc->m_captureLength, 1);
        EXPECT_EQ(world.app->m_inputSampleRate, c.ratesRead ? 96000 : 48000);
        EXPECT_EQ(world.app->m_houseCurvePath, c.houseCurveRead ? "mic.txt" : "current house");
        // A bar sync follows only a load that read settings.
        EXPECT_EQ(world.context->barSyncs.size(), c.ratesRead ? 1u : 0u);
    }
}

// A Workbench stored without a bin width takes the input rate's (the rate the
// file's settings fall back to), unless a measurement at its own rate cannot
// have that width: then it keeps none, which any save stores.
TEST_F(ProjectFileTest, OldFormatWorkbenchGivesItsSpectrumBackToTheView) {
    // At rate 44100 the 8-value record gets 44100/8 = 5512.5 Hz; at 8000 Hz a measurement could
    // not have that width, so it keeps 0.
    for (const auto& [rate, binWidth] : {std::pair{44100, 44100.0 / 8}, std::pair{8000, 0.0}}) {
        SCOPED_TRACE(rate);
        DocWorld world(appstate::kQuorvixBuild);
        ByteBuilder b;
        // A version-4 Workbench written field by field, with 8 in its third int32 and eight
        // spectrum values 0..7 after the strings.
        b.f64(4.0).i32(1).i32(1).i32(8).f64(0).f64(0).f64(0).str("four").str(" ").i32(0).f64(0).f64(0).i32(0).i32(0);
        b.f64(0).f64(0).i32(rate).i32(0).i32(0).i32(0).i32(0).f64(90).f64(0).f64(0).f64(0).f64(0).strs(5, "");
        for (int i = 0; i < 8; ++i) b.f64(i);
        for (int i = 1; i < 21; ++i) b.f64(5.0).i32(0).i32(0);
        b.i32(0).append(SettingsBlock(56));
        memtest::writeFile(path, b.bytes());
        ASSERT_TRUE(world.doc->OnOpenDocument(path));
        // The stored spectrum is handed to the view as its averaged spectrum and is also kept as
        // the Workbench's raw spectrum.
        EXPECT_EQ(world.context->averagedSpectrum, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(world.doc->m_workbenchRawSpectrum[7], 7.0);
        EXPECT_EQ(world.doc->m_rta[0].m_notes, "four");
        EXPECT_EQ(world.doc->m_rta[0].m_binWidth, binWidth);
        // The save must accept the bin width the open chose, including 0.
        EXPECT_TRUE(world.doc->OnSaveDocument(path)) << messages.lastText();
    }
}

TEST_F(ProjectFileTest, DamagedFileChangesNothing) {
    DocWorld world(appstate::kQuorvixBuild);
    FillProject(*world.doc);
    ASSERT_TRUE(world.doc->OnSaveDocument(path));
    const Bytes good = memtest::readFile(path);
    // A value that appears nowhere else in the file, so replaceDouble finds exactly one place to
    // put the damage.
    constexpr double kSentinelBinWidth = 1.2345678901;
    world.doc->m_rta[11].m_binWidth = kSentinelBinWidth;
    ASSERT_TRUE(world.doc->OnSaveDocument(path));
    Bytes wideBins = memtest::readFile(path);
    ASSERT_EQ(memtest::replaceDouble(wideBins, kSentinelBinWidth, 1e15), 1);  // what a damaged file may hold
    // Every one of these current values differs from the saved file, so a partial load would show
    // up in the checks below.
    world.doc->m_rta[11].m_binWidth = 48000.0 / 16384;
    world.doc->m_rta[0].m_notes = "current workbench";
    world.doc->m_rta[3].m_notes = "current memory";
    world.app->m_inputSampleRate = 96000;
    world.doc->m_captureBuffer[0] = 42.0;

    std::vector<Bytes> damaged;
    // Truncations: inside the header, deep inside the records, a few bytes before the settings,
    // and short by a single byte.
    for (std::size_t cut : {std::size_t(10), std::size_t(50000), good.size() - 244 - 8, good.size() - 1})
        damaged.emplace_back(good.begin(), good.begin() + cut);
    damaged.push_back(AnalyzerProject(5.0, {}, {}));  // the capture count is missing
    Bytes hugeCapture = AnalyzerProject(5.0, {}, SettingsBlock(56));
    // Byte 338 is the third byte of the little-endian count at 336; setting it to 0x20 gives 0x20
    // × 65536 = 2^21.
    hugeCapture[21 * 16 + 2] = 0x20;  // 2^21 values
    damaged.push_back(hugeCapture);
    damaged.push_back(wideBins);
    for (const Bytes& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        memtest::writeFile(path, bytes);
        messages.clear();
        // Each open must fail with exactly one message and leave the records, the settings and the
        // capture as they were.
        EXPECT_FALSE(world.doc->OnOpenDocument(path));
        EXPECT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(world.doc->m_rta[0].m_notes, "current workbench");
        EXPECT_EQ(world.doc->m_rta[3].m_notes, "current memory");
        EXPECT_EQ(world.doc->m_rta[11].m_hasData, 1);
        EXPECT_EQ(world.app->m_inputSampleRate, 96000);
        EXPECT_EQ(world.doc->m_captureLength, 1000);
        EXPECT_EQ(world.doc->m_captureBuffer[0], 42.0);
    }
}

TEST_F(ProjectFileTest, FailedSaveKeepsTheFileOnDiskAndSaysSo) {
    DocWorld world(appstate::kQuorvixBuild);
    FillProject(*world.doc);
    ASSERT_TRUE(world.doc->OnSaveDocument(path));
    const Bytes before = memtest::readFile(path);
    world.doc->m_rta[3].m_notes = "changed";
    world.doc->SetModifiedFlag();

    // The input is running and cannot be stopped, so the save fails after a single stop attempt.
    world.app->m_inputRunning = 1;
    world.context->inputStuck = true;
    EXPECT_FALSE(world.doc->OnSaveDocument(path));
    EXPECT_EQ(world.context->stops, 1);
    EXPECT_FALSE(world.doc->OnSaveDocument((dir / "missing folder" / "p.rta").string()));
    // One message for each of the two failed saves.
    EXPECT_EQ(messages.messages().size(), 2u);
    // A value the file's reader would refuse is not written.
    world.app->m_inputRunning = 0;
    // The save checks values against what the reader would accept; the refusal names the memory,
    // the field and its value.
    world.doc->m_rta[11].m_binWidth = 1e15;
    EXPECT_FALSE(world.doc->OnSaveDocument(path));
    EXPECT_EQ(messages.lastText(),
              platform::DocumentBase::saveFailedMessage(
                  path, "Memory 11 holds a value no file can hold (bin width 1e+15 Hz at 96000 Hz out of range)"));
    world.doc->m_rta[11].m_binWidth = 48000.0 / 16384;
    world.doc->m_rta[11].m_fftSize = 0;
    EXPECT_FALSE(world.doc->OnSaveDocument(path));
    EXPECT_EQ(messages.lastText(), platform::DocumentBase::saveFailedMessage(
                                       path, "Memory 11 holds a value no file can hold (FFT size 0 out of range)"));
    // Both failed saves left the file as it was, and the document stays modified.
    EXPECT_EQ(memtest::readFile(path), before);
    EXPECT_TRUE(world.doc->IsModified());

    // So is an impedance record's.
    DocWorld kelb(appstate::kKelbBuild);
    FillProject(*kelb.doc);
    const std::string kelbPath = (dir / "kelb project").string();
    ASSERT_TRUE(kelb.doc->OnSaveDocument(kelbPath));
    const Bytes kelbBefore = memtest::readFile(kelbPath);
    kelb.doc->m_z[20].m_sampleRate = 44100;
    // 22050.5 is half a hertz above 44100/2; the save refuses it and leaves the file alone.
    kelb.doc->m_z[20].m_binWidth = 22050.5;
    EXPECT_FALSE(kelb.doc->OnSaveDocument(kelbPath));
    EXPECT_EQ(
        messages.lastText(),
        platform::DocumentBase::saveFailedMessage(
            kelbPath, "Memory 20 holds a value no file can hold (bin width 22050.5 Hz at 44100 Hz out of range)"));
    EXPECT_EQ(memtest::readFile(kelbPath), kelbBefore);
}

TEST_F(ProjectFileTest, NewAndOpenStopARunningAnalyzerFirst) {
    DocWorld world(appstate::kQuorvixBuild);
    FillProject(*world.doc);
    ASSERT_TRUE(world.doc->OnSaveDocument(path));
    // The running flag is set again before each call, so each call's stop is counted on its own:
    // one after New, two after Open.
    world.app->m_inputRunning = 1;
    ASSERT_TRUE(world.doc->OnNewDocument());
    EXPECT_EQ(world.context->stops, 1);
    EXPECT_EQ(world.doc->m_rta[3].m_hasData, 0);
    world.app->m_inputRunning = 1;
    ASSERT_TRUE(world.doc->OnOpenDocument(path));
    EXPECT_EQ(world.context->stops, 2);
    EXPECT_EQ(world.doc->m_rta[3].m_hasData, 1);
}

TEST_F(ProjectFileTest, TestSystemSaveAndLoadForceTheirFlags) {
    DocWorld world(appstate::kKelbBuild);
    CAppState& app = *world.app;
    FillProject(*world.doc);
    app.m_micCalLoaded = app.m_houseCurveLoaded = 1;
    app.m_generatorBarVisible = app.m_scopeBarVisible = 0;
    // Saving a test-system project clears both loaded flags and shows the generator and scope
    // bars.
    ASSERT_TRUE(world.doc->OnSaveDocument(path));
    EXPECT_EQ(app.m_micCalLoaded, 0);
    EXPECT_EQ(app.m_houseCurveLoaded, 0);
    EXPECT_EQ(app.m_generatorBarVisible, 1);
    EXPECT_EQ(app.m_scopeBarVisible, 1);

    // The record at index kProjectRecords is not overwritten by the open.
    world.doc->m_z[CAppDoc::kProjectRecords].m_notes = "V(as) work";
    app.m_displayMode = kScopeDisplay;
    app.m_zMinFreq = 3.0;
    app.m_scopeBarVisible = 0;
    // The load forces display mode 4 and a visible scope bar, keeps the current minimum impedance
    // frequency, and syncs only the dB limits.
    ASSERT_TRUE(world.doc->OnOpenDocument(path));
    EXPECT_EQ(app.m_displayMode, 4);
    EXPECT_EQ(app.m_zMinFreq, 3.0);
    EXPECT_EQ(app.m_scopeBarVisible, 1);
    EXPECT_EQ(world.doc->m_z[CAppDoc::kProjectRecords].m_notes, "V(as) work");
    EXPECT_EQ(world.context->barSyncs, std::vector<memories::BarSync>{memories::BarSync::DbLimitsOnly});
}

}  // namespace
