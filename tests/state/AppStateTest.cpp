/*
 * Checks CAppState through the state headers. It covers the identity and calibration defaults of
 * each edition, the window and test-system changes made by ApplyStartupFixups, and the display
 * mapping of FinishStartupFixups. Display modes, waveforms, windows and inputs have their own
 * types here, and the cases use named constants where the shell test uses integers.
 */
#include "state/AppState.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

// The fields of a named value take that name only: no bare number, and no
// name of another kind (an input is no window).
template <class Field, class Value>
constexpr bool kTakes = std::is_assignable_v<Field&, Value>;
// kTakes asks whether an lvalue of the field's type accepts the value by assignment. Each assert
// therefore fails to compile if a field becomes a plain int or gains an assignment from another
// kind.
static_assert(!kTakes<decltype(CAppState::m_displayMode), int>);
static_assert(!kTakes<decltype(CAppState::m_waveform), int>);
static_assert(!kTakes<decltype(CAppState::m_window), int>);
static_assert(!kTakes<decltype(CAppState::m_window), engine::InputSelect>);
static_assert(!kTakes<decltype(CAppState::m_scopeInput), engine::FftWindow>);
static_assert(!kTakes<decltype(CAppState::m_analyzerInput), DisplayMode>);

// One table drives both editions. The impedance record version and the startup flag are shared.
// The name, version, RTA record version, both calibration defaults and the test-system flag
// differ.
TEST(AppState, EachEditionGetsItsIdentityAndCalibrationDefaults) {
    const struct {
        const appstate::EditionBuild& build;
        const char* editionId;
        const char* version;
        double rtaRecordVersion, dvmLevelCalDefault, outputCalDefault;
        bool testSystem;
    } editions[] = {
        {appstate::kQuorvixBuild, "Quorvix_3", "3.5.4", 5.0, 3450365.1, 117109258.0, false},
        {appstate::kKelbBuild, "Kelb", "1.0.2", 6.0, 4879006.3, 173665100.0, true},
    };
    for (const auto& e : editions) {
        const auto app = std::make_unique<CAppState>(e.build, 1u);
        EXPECT_EQ(app->m_editionId, e.editionId);
        EXPECT_EQ(app->m_version, e.version);
        EXPECT_DOUBLE_EQ(app->m_rtaRecordVersion, e.rtaRecordVersion);
        EXPECT_DOUBLE_EQ(app->m_dvmLevelCalDefault, e.dvmLevelCalDefault);
        EXPECT_DOUBLE_EQ(app->m_outputCalDefault, e.outputCalDefault);
        EXPECT_EQ(app->IsTestSystem(), e.testSystem);
        EXPECT_DOUBLE_EQ(app->m_zRecordVersion, 1.0);
        EXPECT_EQ(app->m_startingUp, 1);
    }
}

// These are the cases of the shell test: a 640 by 480 screen or a window side under 100 resets the
// window to 0,0 at 640 by 480, so 99 resets and 100 stays.
TEST(AppState, StartupFixesTheWindowOnTinyScreensAndTinyWindows) {
    const struct {
        int screenWidth, screenHeight, x, y, width, height;
        int expectedX, expectedY, expectedWidth, expectedHeight;
    } cases[] = {
        {1920, 1080, -4, -4, 808, 608, -4, -4, 808, 608},
        {640, 480, 100, 50, 808, 608, 0, 0, 640, 480},
        {1920, 1080, 30, 40, 99, 608, 0, 0, 640, 480},
        {1920, 1080, 30, 40, 808, 99, 0, 0, 640, 480},
        {1920, 1080, 30, 40, 100, 100, 30, 40, 100, 100},
        {3000, 2000, 5000, 5000, 4000, 3000, 5000, 5000, 4000, 3000},  // clamping to the screen is the frame's
    };
    for (const auto& c : cases) {
        auto app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
        app->m_windowX = c.x;
        app->m_windowY = c.y;
        app->m_windowWidth = c.width;
        app->m_windowHeight = c.height;
        app->m_inputSampleRate = 96000;
        app->ApplyStartupFixups(c.screenWidth, c.screenHeight);
        EXPECT_EQ(app->m_windowX, c.expectedX);
        EXPECT_EQ(app->m_windowY, c.expectedY);
        EXPECT_EQ(app->m_windowWidth, c.expectedWidth);
        EXPECT_EQ(app->m_windowHeight, c.expectedHeight);
        EXPECT_EQ(app->m_inputSampleRate, 96000);
    }
}

// On the test system the pass forces the impedance display, turns the spectrogram off and sets
// both rates to 44100. The 500 by 500 window is large enough that the window reset plays no part.
TEST(AppState, TheTestSystemStartsInTheImpedanceDisplayAt44100Hz) {
    auto app = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    app->m_displayMode = kScopeDisplay;
    app->m_spectrogram = 1;
    app->m_inputSampleRate = app->m_outputSampleRate = 96000;
    app->m_windowWidth = app->m_windowHeight = 500;
    app->ApplyStartupFixups(1920, 1080);
    EXPECT_EQ(app->m_displayMode, 4);
    EXPECT_EQ(app->m_spectrogram, 0);
    EXPECT_EQ(app->m_inputSampleRate, 44100);
    EXPECT_EQ(app->m_outputSampleRate, 44100);
}

TEST(AppState, AProgramClosedInTheFftDisplayStartsInTheRtaDisplay) {
    auto app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
    // The FFT display maps to the RTA display and the other modes are kept; the sweep length is
    // 16384 after each call.
    for (const auto& [mode, expected] :
         {std::pair{kFftDisplay, kRtaDisplay}, {kScopeDisplay, kScopeDisplay}, {kRtaDisplay, kRtaDisplay}}) {
        app->m_displayMode = mode;
        app->FinishStartupFixups();
        EXPECT_EQ(app->m_displayMode, expected);
        EXPECT_EQ(app->m_sweepLength, 16384);
    }
}

}  // namespace
