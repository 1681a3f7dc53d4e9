#include "Bytes.h"
#include "DocFixture.h"

#include "memories/CalibrationFiles.h"

#include <cmath>

using memtest::ByteBuilder;
using memtest::Bytes;
using memtest::f64At;

namespace {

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

TEST_F(CalibrationFileTest, ValuesThatCannotCalibrateAreRefused) {
    ByteBuilder system;
    system.f64(0.0).f64(-2.0).f64(std::nan("")).f64(HUGE_VAL).f64(0.5).f64s(65536 - 5, 1.25);
    memtest::writeFile(systemPath, system.bytes());
    ASSERT_TRUE(this->system.LoadCalibration());
    for (int bin : {0, 1, 2, 3}) EXPECT_EQ(app->m_sysCalCurve[bin], 1.0) << bin;
    EXPECT_EQ(app->m_sysCalCurve[4], 0.5);

    for (double bad : {std::nan(""), -1.0, HUGE_VAL}) {
        ByteBuilder pairs;
        pairs.f64(bad).f64(0.0).f64s(2 * 65536 - 2, 0.0);
        memtest::writeFile(leadsPath, pairs.bytes());
        app->m_leadCalMagnitude[0] = 0.3;
        EXPECT_FALSE(leads.LoadCalibration());
        EXPECT_EQ(app->m_leadCalMagnitude[0], 0.3);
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
