#include "Bytes.h"
#include "DocFixture.h"

#include "memories/CalibrationFiles.h"

#include <cmath>
#include <cstring>

using memtest::ByteBuilder;
using memtest::Bytes;
using memtest::f64At;

namespace {

constexpr int kMeasuredBins = 32768;  // a test-leads run measures the bins below this

// "TestLeads.cal" as a first test-leads run writes it: every measured bin 5 milliohms above
// what it measured, the bins above it 0. `firstMagnitude` goes into bin 0.
Bytes runLikeLeadsFile(double firstMagnitude) {
    ByteBuilder pairs;
    pairs.f64(firstMagnitude).f64(0.1);
    for (int bin = 1; bin < kMeasuredBins; ++bin) pairs.f64(0.255).f64(0.1);
    pairs.f64s(2 * (65536 - kMeasuredBins), 0.0);
    return pairs.bytes();
}

class CalibrationFileTest : public memtest::MemoriesTest {
protected:
    std::unique_ptr<CAppState> app = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    CDocTestLeadsCal leads{*app, dir.path()};
    CSysCalDoc system{*app, dir.path()};
    std::filesystem::path leadsPath = dir / "TestLeads.cal";
    std::filesystem::path systemPath = dir / "SoundSys.cal";

    void SetUp() override { app->m_startingUp = 0; }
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
    ASSERT_EQ(leadBytes.size(), 1048576u);
    ASSERT_EQ(systemBytes.size(), 524288u);
    EXPECT_EQ(f64At(leadBytes, 16), 0.5);
    EXPECT_EQ(f64At(leadBytes, 24), -0.25);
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
    app->m_leadCalMagnitude[7] = 0.0;
    app->m_sysCalCurve.fill(0.0);
    app->m_startingUp = 1;
    app->m_testLeadsCalExists = 0;
    ASSERT_TRUE(leads.LoadCalibration());
    ASSERT_TRUE(system.LoadCalibration());
    EXPECT_EQ(app->m_leadCalMagnitude[7], 0.125);
    EXPECT_EQ(app->m_sysCalCurve[100], 1.5);
    EXPECT_EQ(app->m_testLeadsCalExists, 0);
    EXPECT_EQ(app->m_sysCalUsed, 0);

    app->m_startingUp = 0;
    ASSERT_TRUE(leads.LoadCalibration());
    ASSERT_TRUE(system.LoadCalibration());
    EXPECT_EQ(app->m_testLeadsCalExists, 1);
    EXPECT_EQ(app->m_sysCalUsed, 1);
}

TEST_F(CalibrationFileTest, MissingShortOrEmptyFilesFailClearTheFlagsAndKeepTheCurves) {
    for (std::size_t size : {std::size_t(0), std::size_t(1048575), std::size_t(-1)}) {
        SCOPED_TRACE(size);
        std::filesystem::remove(leadsPath);
        std::filesystem::remove(systemPath);
        if (size != std::size_t(-1)) {
            memtest::writeFile(leadsPath, Bytes(size, 0));
            memtest::writeFile(systemPath, Bytes(size / 2, 0));
        }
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

// The rate of the lead curve lives beside it: a file without one was measured
// at the test-system edition's 44100 Hz; a rate that is not a number spoils the
// calibration.
TEST_F(CalibrationFileTest, TheLeadCurveKeepsItsRateBesideIt) {
    const std::filesystem::path ratePath = dir / CDocTestLeadsCal::kRateFileName;
    app->m_leadCalMagnitude.fill(0.25);
    app->m_leadCalSampleRate = 48000;
    ASSERT_TRUE(leads.SaveCalibration());
    EXPECT_EQ(memtest::readFile(ratePath), Bytes({'4', '8', '0', '0', '0', '\n'}));
    EXPECT_EQ(memtest::readFile(leadsPath).size(), 1048576u) << "the curve file keeps its layout";

    struct Row {
        const char* rateFile;  // nullptr: none
        bool loads;
        double rate;
    };
    for (const Row& row : {Row{"48000\n", true, 48000}, Row{nullptr, true, 44100}, Row{"fast", false, 96000},
                           Row{"-44100", false, 96000}}) {
        SCOPED_TRACE(row.rateFile ? row.rateFile : "no rate file");
        std::filesystem::remove(ratePath);
        if (row.rateFile) memtest::writeFile(ratePath, Bytes(row.rateFile, row.rateFile + std::strlen(row.rateFile)));
        app->m_leadCalMagnitude[3] = 0.0;
        app->m_leadCalSampleRate = 96000;
        EXPECT_EQ(leads.LoadCalibration(), row.loads);
        EXPECT_EQ(app->m_leadCalSampleRate, row.rate);
        EXPECT_EQ(app->m_leadCalMagnitude[3], row.loads ? 0.25 : 0.0);
    }
}

TEST_F(CalibrationFileTest, ValuesThatCannotCalibrateAreRefused) {
    ByteBuilder system;
    system.f64(0.0).f64(-2.0).f64(std::nan("")).f64(HUGE_VAL).f64(0.5).f64s(65536 - 5, 1.25);
    memtest::writeFile(systemPath, system.bytes());
    ASSERT_TRUE(this->system.LoadCalibration());
    for (int bin : {0, 1, 2, 3}) EXPECT_EQ(app->m_sysCalCurve[bin], 1.0) << bin;
    EXPECT_EQ(app->m_sysCalCurve[4], 0.5);

    // A lead magnitude of 0 or less cannot come from a run, in whichever measured bin; the bins
    // above, which no run measures, hold 0 in a genuine file.
    struct Case {
        double magnitude;
        bool taken;
    };
    for (const Case& c :
         {Case{0.005, true}, Case{0.0, false}, Case{-1.0, false}, Case{std::nan(""), false}, Case{HUGE_VAL, false}}) {
        SCOPED_TRACE(c.magnitude);
        memtest::writeFile(leadsPath, runLikeLeadsFile(c.magnitude));
        app->m_leadCalMagnitude[0] = 0.3;
        EXPECT_EQ(leads.LoadCalibration(), c.taken);
        EXPECT_EQ(app->m_leadCalMagnitude[0], c.taken ? c.magnitude : 0.3);
    }
}

TEST_F(CalibrationFileTest, LongerFilesAreReadUpToTheirLength) {
    ByteBuilder longer;
    longer.f64s(65536, 2.0).f64s(10, -5.0);
    memtest::writeFile(systemPath, longer.bytes());
    ASSERT_TRUE(system.LoadCalibration());
    EXPECT_EQ(app->m_sysCalCurve[65535], 2.0);
}

TEST_F(CalibrationFileTest, EachSaveDecidesTheFlagByItsOwnOutcome) {
    CDocTestLeadsCal unwritable(*app, dir / "no such folder");
    EXPECT_FALSE(unwritable.SaveCalibration());
    EXPECT_EQ(unwritable.m_saveFailed, 1);
    EXPECT_EQ(app->m_testLeadsCalExists, 0);
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(leads.SaveCalibration());
    EXPECT_EQ(app->m_testLeadsCalExists, 1);
}

}  // namespace
