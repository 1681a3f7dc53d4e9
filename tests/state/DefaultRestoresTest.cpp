/*
 * Checks the three-Esc shortcut and the two restores of default settings. PressEscape advances
 * three stage flags on CAppState and reports when the restore is due. RestoreAnalyzerDefaults and
 * RestoreImpedanceDefaults each reset one group of fields and keep the fields the tests set
 * outside that group.
 */
#include "state/DefaultRestores.h"

#include "state/AppState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Esc presses ('E') and starts of the analyzer ('S', which clear the stages):
// the presses after which the restore is due.
TEST(EscapeSequence, TheThirdEscInARowMakesTheRestoreDue) {
    const struct {
        std::string keys;
        std::string due;  // one character per key: '1' when the restore was due after it
    } cases[] = {
        {"EEE", "001"}, {"EESE", "0000"}, {"EESEEE", "000001"}, {"EEEEEE", "001001"}, {"SEEE", "0001"},
    };
    // Once the restore is due the stages start over, so six presses are due twice. A start between
    // presses clears the progress, so EESE is never due.
    for (const auto& c : cases) {
        auto app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
        std::string due;
        for (char key : c.keys) {
            if (key == 'S') {
                app->m_escStage1 = app->m_escStage2 = app->m_escStage3 = 0;
                due += '0';
            } else {
                due += appstate::PressEscape(*app) ? '1' : '0';
            }
        }
        EXPECT_EQ(due, c.due) << c.keys;
    }
}

// The restore keeps the RTA dB range, the impedance limit, the user details and the lead
// calibration. It resets the window, bars per octave, SPL mode and display. The level calibration
// becomes 3450.3651, the default 3450365.1 divided by 1000 without the rounding to thousandths
// that a settings load gives.
TEST(DefaultRestores, TheAnalyzerRestoreLeavesTheLevelRangeAndImpedanceSettings) {
    auto app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
    app->m_rtaMinDb = -90;
    app->m_rtaMaxDb = -30;
    app->m_maxZ = 300;
    app->m_userName = "Lab";
    app->m_leadCalMagnitude[7] = 0.3;
    app->m_windowWidth = 1400;
    app->m_barsPerOctave = 24;
    app->m_splMode = 1;
    appstate::RestoreAnalyzerDefaults(*app);
    EXPECT_EQ(app->m_rtaMinDb, -90);
    EXPECT_EQ(app->m_rtaMaxDb, -30);
    EXPECT_EQ(app->m_maxZ, 300);
    EXPECT_EQ(app->m_userName, "Lab");
    EXPECT_EQ(app->m_leadCalMagnitude[7], 0.3);
    EXPECT_EQ(app->m_windowWidth, 800);
    EXPECT_EQ(app->m_windowHeight, 600);
    EXPECT_EQ(app->m_barsPerOctave, 1);
    EXPECT_EQ(app->m_splMode, 0);
    EXPECT_EQ(app->m_displayMode, kRtaDisplay);
    EXPECT_DOUBLE_EQ(app->m_dvmLevelCal, 3450.3651);
    EXPECT_DOUBLE_EQ(app->m_outputCalibration, 1.17109258);
}

TEST(DefaultRestores, TheImpedanceRestoreClearsTheWholeLeadCurve) {
    // On the test edition the impedance restore zeroes both lead curves, spot-checked from index 0
    // to 65535, and clears the leads-file flag. It also sets the lead resistance to 0.25, the
    // factor to 1.0, the impedance display and a level calibration of 4879.0063.
    auto app = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    app->m_leadCalMagnitude.fill(0.2);
    app->m_leadCalPhase.fill(-0.1);
    app->m_testLeadsCalExists = 1;
    app->m_impedanceCalFactor = 1.2;
    appstate::RestoreImpedanceDefaults(*app);
    for (int i : {0, 4095, 32767, 65535}) {
        EXPECT_EQ(app->m_leadCalMagnitude[i], 0) << i;
        EXPECT_EQ(app->m_leadCalPhase[i], 0) << i;
    }
    EXPECT_EQ(app->m_testLeadsCalExists, 0);
    EXPECT_EQ(app->m_leadResistance, 0.25);
    EXPECT_EQ(app->m_impedanceCalFactor, 1.0);
    EXPECT_EQ(app->m_displayMode, kImpedanceDisplay);
    EXPECT_DOUBLE_EQ(app->m_dvmLevelCal, 4879.0063);
}

}  // namespace
