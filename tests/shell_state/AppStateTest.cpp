/*
 * Checks, through the shell headers, what CAppState holds right after construction for each
 * edition and what its two startup passes change. ApplyStartupFixups takes the screen size and
 * rewrites the stored window. On the test system it also sets the display and the sample rates.
 * FinishStartupFixups takes no arguments and settles the display mode and the sweep length.
 * Display modes are written as bare integers here.
 */
#include "shell/state/AppState.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(AppState, EachEditionGetsItsIdentityAndCalibrationDefaults) {
    const auto analyzer = std::make_unique<CAppState>(shell::kQuorvixBuild, 1u);
    EXPECT_EQ(analyzer->m_editionId, "Quorvix_3");
    EXPECT_EQ(analyzer->m_version, "3.5.4");
    EXPECT_DOUBLE_EQ(analyzer->m_rtaRecordVersion, 5.0);
    EXPECT_DOUBLE_EQ(analyzer->m_dvmLevelCalDefault, 3450365.1);
    EXPECT_DOUBLE_EQ(analyzer->m_outputCalDefault, 117109258.0);
    EXPECT_FALSE(analyzer->IsTestSystem());

    const auto kelb = std::make_unique<CAppState>(shell::kKelbBuild, 1u);
    EXPECT_EQ(kelb->m_editionId, "Kelb");
    EXPECT_EQ(kelb->m_version, "1.0.2");
    EXPECT_DOUBLE_EQ(kelb->m_rtaRecordVersion, 6.0);
    EXPECT_DOUBLE_EQ(kelb->m_dvmLevelCalDefault, 4879006.3);
    EXPECT_DOUBLE_EQ(kelb->m_outputCalDefault, 173665100.0);
    EXPECT_TRUE(kelb->IsTestSystem());
    EXPECT_DOUBLE_EQ(kelb->m_zRecordVersion, 1.0);
    EXPECT_EQ(kelb->m_startingUp, 1);
    // The white noise buffer holds exactly m_noiseBlocks blocks of m_noiseBlockLength samples, so
    // the product must equal its size.
    EXPECT_EQ(kelb->m_noiseBlocks * kelb->m_noiseBlockLength, static_cast<int>(kelb->m_whiteNoise.size()));
}

// The window is reset to 0,0 at 640 by 480 when the screen is 640 by 480 or when either window
// side is under 100. A side of 99 triggers the reset and 100 does not, and every other window
// keeps its position and size, even one placed off the screen.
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
        auto app = std::make_unique<CAppState>(shell::kQuorvixBuild, 1u);
        app->m_windowX = c.x;
        app->m_windowY = c.y;
        app->m_windowWidth = c.width;
        app->m_windowHeight = c.height;
        // The non-test edition leaves this rate alone, and checking it after the call shows the
        // pass touched only the window.
        app->m_inputSampleRate = 96000;
        app->ApplyStartupFixups(c.screenWidth, c.screenHeight);
        EXPECT_EQ(app->m_windowX, c.expectedX);
        EXPECT_EQ(app->m_windowY, c.expectedY);
        EXPECT_EQ(app->m_windowWidth, c.expectedWidth);
        EXPECT_EQ(app->m_windowHeight, c.expectedHeight);
        EXPECT_EQ(app->m_inputSampleRate, 96000);
    }
}

TEST(AppState, TheTestSystemStartsInTheImpedanceDisplayAt44100Hz) {
    auto app = std::make_unique<CAppState>(shell::kKelbBuild, 1u);
    app->m_displayMode = 1;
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
    auto app = std::make_unique<CAppState>(shell::kQuorvixBuild, 1u);
    // FinishStartupFixups turns mode 2 into 3 and keeps 1 and 3. It sets the sweep length to 16384
    // on each call, whatever the mode.
    for (const auto& [mode, expected] : {std::pair{2, 3}, {1, 1}, {3, 3}}) {
        app->m_displayMode = mode;
        app->FinishStartupFixups();
        EXPECT_EQ(app->m_displayMode, expected);
        EXPECT_EQ(app->m_sweepLength, 16384);
    }
}

}  // namespace
