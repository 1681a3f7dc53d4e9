/*
 * Tests the two calibration documents that share one CAppState: CDocTestLeadsCal stores a
 * magnitude and a phase double for each of 65536 bins (1048576 bytes), and CSysCalDoc stores one
 * double per bin (524288 bytes). Each test puts values into the app's curves and flags, calls
 * SaveCalibration or LoadCalibration, and then checks the bytes on disk with ByteBuilder and
 * f64At, the app's curves and flags, and the messages recorded by the base fixture. Together the
 * tests show that a file is taken whole or refused whole, that a refusal leaves the curves alone
 * and clears the flags, and that loads during start-up read the curves without switching the
 * correction on.
 */
#include "Bytes.h"
#include "DocFixture.h"

#include "memories/CalibrationFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using memtest::ByteBuilder;
using memtest::Bytes;
using memtest::f64At;

namespace {

// Bin 0 is refused when it holds 0, and so is bin kMeasuredBins - 1, but bin kMeasuredBins may
// hold 0; the refusal test below relies on this boundary.
constexpr int kMeasuredBins = 32768;  // a test-leads run measures the bins below this

// "TestLeads.cal" as a first test-leads run writes it: every measured bin 5 milliohms above
// what it measured, the bins above it 0. `firstMagnitude` goes into bin 0.
Bytes runLikeLeadsFile(double firstMagnitude) {
    // Each bin is a magnitude and then a phase, 16 bytes in all, so the magnitude of bin b starts
    // at byte 16 * b.
    ByteBuilder pairs;
    pairs.f64(firstMagnitude).f64(0.1);
    for (int bin = 1; bin < kMeasuredBins; ++bin) pairs.f64(0.255).f64(0.1);
    // This adds 2 * 32768 = 65536 zero doubles. With the 32768 measured pairs that gives 32768 *
    // 16 + 32768 * 16 = 1048576 bytes, the size the loader accepts.
    pairs.f64s(2 * (65536 - kMeasuredBins), 0.0);
    return pairs.bytes();
}

class CalibrationFileTest : public memtest::MemoriesTest {
protected:
    // Members are built in the order they are declared, so app is declared first and already
    // exists when leads and system take a reference to it.
    std::unique_ptr<CAppState> app = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    CDocTestLeadsCal leads{*app, dir.path()};
    CSysCalDoc system{*app, dir.path()};
    std::filesystem::path leadsPath = dir / "TestLeads.cal";
    std::filesystem::path systemPath = dir / "SoundSys.cal";

    void SetUp() override {
        // Outside start-up a load switches the correction on; the load test below shows the
        // difference.
        app->m_startingUp = 0;
        // The curves as a first run leaves them: the measured bins above 0, the rest 0.
        std::fill_n(app->m_leadCalMagnitude.begin(), kMeasuredBins, 0.255);
        std::fill_n(app->m_sysCalCurve.begin(), kMeasuredBins, 1.25);
    }
};

TEST_F(CalibrationFileTest, SavedFilesHaveTheirFixedSizesAndSetTheFlags) {
    app->m_leadCalMagnitude[1] = 0.5;
    app->m_leadCalPhase[1] = -0.25;
    app->m_leadCalPhase[65535] = 3.0;
    app->m_sysCalCurve[65535] = 2.0;
    ASSERT_TRUE(leads.SaveCalibration());
    ASSERT_TRUE(system.SaveCalibration());
    const Bytes leadBytes = memtest::readFile(leadsPath);
    const Bytes systemBytes = memtest::readFile(systemPath);
    // The sizes are 65536 bins * 2 doubles * 8 bytes and 65536 bins * 8 bytes.
    ASSERT_EQ(leadBytes.size(), 1048576u);
    ASSERT_EQ(systemBytes.size(), 524288u);
    // Byte 16 is the magnitude of bin 1 and byte 24 is its phase, which shows the pairs are
    // interleaved.
    EXPECT_EQ(f64At(leadBytes, 16), 0.5);
    EXPECT_EQ(f64At(leadBytes, 24), -0.25);
    // The last 8 bytes are the phase of bin 65535, so bins above the measured range are written
    // too.
    EXPECT_EQ(f64At(leadBytes, leadBytes.size() - 8), 3.0);
    EXPECT_EQ(f64At(systemBytes, systemBytes.size() - 8), 2.0);
    EXPECT_EQ(app->m_testLeadsCalExists, 1);
    EXPECT_EQ(app->m_sysCalFileExists, 1);
}

TEST_F(CalibrationFileTest, LoadsReadBackAndSwitchTheCorrectionOnOnlyOutsideStartUp) {
    std::fill_n(app->m_leadCalMagnitude.begin(), kMeasuredBins, 0.255);
    app->m_leadCalMagnitude[7] = 0.125;
    app->m_sysCalCurve.fill(1.5);
    ASSERT_TRUE(leads.SaveCalibration());
    ASSERT_TRUE(system.SaveCalibration());
    // Both curves are cleared after saving, so any value seen after the load can only have come
    // from the files.
    app->m_leadCalMagnitude[7] = 0.0;
    app->m_sysCalCurve.fill(0.0);
    // While starting up, the load reads the curves but leaves m_testLeadsCalExists and
    // m_sysCalUsed at 0.
    app->m_startingUp = 1;
    app->m_testLeadsCalExists = 0;
    ASSERT_TRUE(leads.LoadCalibration());
    ASSERT_TRUE(system.LoadCalibration());
    EXPECT_EQ(app->m_leadCalMagnitude[7], 0.125);
    EXPECT_EQ(app->m_sysCalCurve[100], 1.5);
    EXPECT_EQ(app->m_testLeadsCalExists, 0);
    EXPECT_EQ(app->m_sysCalUsed, 0);

    // Loading the same files again outside start-up sets both flags.
    app->m_startingUp = 0;
    ASSERT_TRUE(leads.LoadCalibration());
    ASSERT_TRUE(system.LoadCalibration());
    EXPECT_EQ(app->m_testLeadsCalExists, 1);
    EXPECT_EQ(app->m_sysCalUsed, 1);
}

TEST_F(CalibrationFileTest, MissingShortOrEmptyFilesFailClearTheFlagsAndKeepTheCurves) {
    // 0 writes empty files, 1048575 writes files one byte short (the system file gets 1048575 / 2
    // = 524287), and size_t(-1) writes no file at all.
    for (std::size_t size : {std::size_t(0), std::size_t(1048575), std::size_t(-1)}) {
        SCOPED_TRACE(size);
        std::filesystem::remove(leadsPath);
        std::filesystem::remove(systemPath);
        if (size != std::size_t(-1)) {
            memtest::writeFile(leadsPath, Bytes(size, 0));
            memtest::writeFile(systemPath, Bytes(size / 2, 0));
        }
        // These markers and flags show whether a failed load writes to the curves or clears the
        // flags.
        app->m_leadCalPhase[0] = 0.75;
        app->m_sysCalCurve[0] = 0.75;
        app->m_testLeadsCalExists = app->m_sysCalFileExists = app->m_sysCalUsed = 1;
        messages.clear();
        EXPECT_FALSE(leads.LoadCalibration());
        EXPECT_FALSE(system.LoadCalibration());
        EXPECT_EQ(messages.messages().size(), 2u);
        EXPECT_EQ(leads.m_loadFailed, 1);
        EXPECT_EQ(system.m_loadFailed, 1);
        EXPECT_EQ(app->m_testLeadsCalExists, 0);
        EXPECT_EQ(app->m_sysCalFileExists, 0);
        EXPECT_EQ(app->m_sysCalUsed, 0);
        EXPECT_EQ(app->m_leadCalPhase[0], 0.75);
        EXPECT_EQ(app->m_sysCalCurve[0], 0.75);
    }
}

// The rate of the lead curve lives beside it: a file without one was measured at the
// test-system edition's 44100 Hz. A rate file that holds no rate is told, naming it, and the
// curve is kept with an unknown rate (0), which corrects no measurement.
TEST_F(CalibrationFileTest, TheLeadCurveKeepsItsRateBesideIt) {
    const std::filesystem::path ratePath = dir / CDocTestLeadsCal::kRateFileName;
    app->m_leadCalMagnitude.fill(0.25);
    app->m_leadCalSampleRate = 48000;
    ASSERT_TRUE(leads.SaveCalibration());
    // The rate is written as decimal text followed by a newline, and the curve file keeps its
    // fixed size next to it.
    EXPECT_EQ(memtest::readFile(ratePath), Bytes({'4', '8', '0', '0', '0', '\n'}));
    EXPECT_EQ(memtest::readFile(leadsPath).size(), 1048576u) << "the curve file keeps its layout";

    struct Row {
        const char* rateFile;  // nullptr: none
        double rate;
        bool told;
    };
    // Only a whole decimal number is accepted, with or without a newline, and 0 counts as one.
    // With no rate file the rate is 44100 and nothing is told. Every other content sets the rate
    // to 0 and gives one message that names the rate file.
    for (const Row& row : {Row{"48000\n", 48000, false}, Row{"8000", 8000, false}, Row{nullptr, 44100, false},
                           Row{"0\n", 0, false}, Row{"fast", 0, true}, Row{"", 0, true}, Row{"-44100", 0, true},
                           Row{"44100.5", 0, true}, Row{"1e300", 0, true}, Row{"44100 48000", 0, true}}) {
        SCOPED_TRACE(row.rateFile ? row.rateFile : "no rate file");
        std::filesystem::remove(ratePath);
        if (row.rateFile) memtest::writeFile(ratePath, Bytes(row.rateFile, row.rateFile + std::strlen(row.rateFile)));
        // Each row starts from the same state: bin 3 at 0 and the rate at 96000. Getting 0.25 back
        // in bin 3 therefore proves the curve was read, and even a refused rate must replace
        // 96000.
        app->m_leadCalMagnitude[3] = 0.0;
        app->m_leadCalSampleRate = 96000;
        app->m_testLeadsCalExists = 0;
        messages.clear();
        // The load succeeds in every row, including rows whose rate is told.
        EXPECT_TRUE(leads.LoadCalibration());
        EXPECT_EQ(app->m_leadCalSampleRate, row.rate);
        EXPECT_EQ(app->m_leadCalMagnitude[3], 0.25) << "the curve is kept";
        EXPECT_EQ(app->m_testLeadsCalExists, 1);
        ASSERT_EQ(messages.messages().size(), row.told ? 1u : 0u);
        if (row.told) {
            EXPECT_NE(messages.lastText().find(ratePath.string()), std::string::npos) << messages.lastText();
        }
    }
    // A damaged curve is told alone, whatever its rate file holds.
    memtest::writeFile(leadsPath, Bytes(100, 0));
    // The rate file left over from the last row holds "44100 48000", which would be told on its
    // own, yet only the curve file's message appears.
    messages.clear();
    EXPECT_FALSE(leads.LoadCalibration());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_NE(messages.lastText().find(leadsPath.string()), std::string::npos) << messages.lastText();
}

// A value no calibration run makes refuses the whole file: the curve and the correction stay
// as they were, and the flags go. The bins above the measured half hold 0 after a first run.
TEST_F(CalibrationFileTest, ValuesThatCannotCalibrateAreRefused) {
    struct Case {
        double value;
        int bin;
        bool taken;
    };
    // 0.005 in bin 0 is taken, while 0, negative, NaN and infinite values are refused. 0 in bin
    // kMeasuredBins - 1 is refused, but in bin kMeasuredBins it is taken. Negative and NaN values
    // in the top bin 65535 are still refused.
    const Case cases[] = {{0.005, 0, true},           {0.0, 0, false},      {-1.0, 1, false},
                          {std::nan(""), 2, false},   {HUGE_VAL, 3, false}, {0.0, kMeasuredBins - 1, false},
                          {0.0, kMeasuredBins, true}, {-1.0, 65535, false}, {std::nan(""), 65535, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in bin " << c.bin);
        ByteBuilder systemFile;
        // This starts from a valid system image: 1.25 in the measured bins and 0 above them.
        systemFile.f64s(kMeasuredBins, 1.25).f64s(65536 - kMeasuredBins, 0.0);
        Bytes systemBytes = systemFile.bytes();
        // The value goes at byte 8 * bin in the system file and at byte 16 * bin in the lead file,
        // where it is the magnitude and leaves the phase alone.
        std::memcpy(systemBytes.data() + 8 * c.bin, &c.value, 8);
        memtest::writeFile(systemPath, systemBytes);
        Bytes leadBytes = runLikeLeadsFile(0.255);
        std::memcpy(leadBytes.data() + 16 * c.bin, &c.value, 8);
        memtest::writeFile(leadsPath, leadBytes);

        // These preset values differ from the file's, so each check below can tell a taken file
        // from a refused one.
        app->m_sysCalCurve.fill(0.75);
        app->m_leadCalMagnitude.fill(0.3);
        app->m_sysCalFileExists = app->m_sysCalUsed = app->m_testLeadsCalExists = 1;
        messages.clear();
        EXPECT_EQ(system.LoadCalibration(), c.taken);
        EXPECT_EQ(leads.LoadCalibration(), c.taken);
        EXPECT_EQ(app->m_sysCalCurve[c.bin], c.taken ? c.value : 0.75);
        // A neighbouring bin is checked as well (bin 1 when the test bin is 0, otherwise bin 0),
        // which shows the whole file is taken or the whole file is refused.
        EXPECT_EQ(app->m_sysCalCurve[c.bin == 0 ? 1 : 0], c.taken ? 1.25 : 0.75);
        EXPECT_EQ(app->m_leadCalMagnitude[c.bin], c.taken ? c.value : 0.3);
        EXPECT_EQ(app->m_sysCalFileExists, c.taken ? 1 : 0);
        EXPECT_EQ(app->m_sysCalUsed, c.taken ? 1 : 0);
        EXPECT_EQ(app->m_testLeadsCalExists, c.taken ? 1 : 0);
        EXPECT_EQ(messages.messages().size(), c.taken ? 0u : 2u) << "one message for each file";

        // What the reader refuses, the writer does not write: the file on disk stays.
        std::fill_n(app->m_sysCalCurve.begin(), kMeasuredBins, 1.25);
        std::fill_n(app->m_sysCalCurve.begin() + kMeasuredBins, 65536 - kMeasuredBins, 0.0);
        std::fill_n(app->m_leadCalMagnitude.begin(), kMeasuredBins, 0.255);
        std::fill_n(app->m_leadCalMagnitude.begin() + kMeasuredBins, 65536 - kMeasuredBins, 0.0);
        app->m_sysCalCurve[c.bin] = c.value;
        app->m_leadCalMagnitude[c.bin] = c.value;
        messages.clear();
        EXPECT_EQ(system.SaveCalibration(), c.taken);
        EXPECT_EQ(leads.SaveCalibration(), c.taken);
        EXPECT_EQ(memtest::readFile(systemPath), systemBytes);
        EXPECT_TRUE(memtest::readFile(leadsPath) == leadBytes);
        EXPECT_EQ(messages.messages().size(), c.taken ? 0u : 2u) << "one message for each refused save";
    }
}

TEST_F(CalibrationFileTest, FilesOfAnotherSizeThanTheLayoutAreRefused) {
    // The sizes are one double too many, a single stray byte, and one double short; each is
    // refused by its size alone.
    for (const long extra : {8L, 1L, -8L}) {
        SCOPED_TRACE(extra);
        Bytes systemBytes(std::size_t(524288 + extra), 0x3F);  // each whole double small and positive
        memtest::writeFile(systemPath, systemBytes);
        Bytes leadBytes = runLikeLeadsFile(0.255);
        leadBytes.resize(std::size_t(1048576 + extra), 0x3F);
        memtest::writeFile(leadsPath, leadBytes);
        app->m_sysCalCurve.fill(0.75);
        app->m_leadCalMagnitude.fill(0.3);
        EXPECT_FALSE(system.LoadCalibration());
        EXPECT_FALSE(leads.LoadCalibration());
        EXPECT_EQ(app->m_sysCalCurve[100], 0.75);
        EXPECT_EQ(app->m_leadCalMagnitude[100], 0.3);
    }
}

TEST_F(CalibrationFileTest, EachSaveDecidesTheFlagByItsOwnOutcome) {
    // The folder does not exist, so writing fails. The flag stays 0 and one message is given.
    CDocTestLeadsCal unwritable(*app, dir / "no such folder");
    EXPECT_FALSE(unwritable.SaveCalibration());
    EXPECT_EQ(unwritable.m_saveFailed, 1);
    EXPECT_EQ(app->m_testLeadsCalExists, 0);
    EXPECT_EQ(messages.messages().size(), 1u);
    // The flag shared through the app follows this save's own success; the earlier failure does
    // not hold it at 0.
    EXPECT_TRUE(leads.SaveCalibration());
    EXPECT_EQ(app->m_testLeadsCalExists, 1);
}

}  // namespace
