// The array-simulation display draws the simulated Workbench curve; a running
// input analyses nothing into it.

#include <gtest/gtest.h>

#include "tests/view/ViewFixture.h"

#include <cmath>

namespace {

// Index of the first of the 500 levels the test presets; the 1 kHz band it checks is 239 above it.
constexpr int kTwentyFourthFirst = 530;

TEST(ArraySimDisplay, ARunningInputLeavesTheSimulatedCurveAlone) {
    for (DisplayMode mode : {kRtaDisplay, kArraySimDisplay}) {
        viewtest::ViewWorld world;
        viewtest::FakeWindow window;
        world.view.AttachWindow(&window);
        world.app->m_displayMode = mode;
        world.app->m_inputRunning = 1;
        // Presets the levels to -10 so that any analysis written into them shows as a change.
        std::fill_n(world.Workbench().m_level.begin() + kTwentyFourthFirst, 500, -10.0);
        world.host.frame.assign(65536, 0.0);
        // 65536 samples of a 1 kHz sine at 0.3 amplitude, with 48 kHz as the rate.
        for (int t = 0; t < 65536; ++t) world.host.frame[t] = 0.3 * std::sin(2 * M_PI * 1000 * t / 48000.0);
        world.view.Invalidate();
        world.view.OnRenderTick();
        EXPECT_EQ(window.context.presented, 1) << mode;
        const double band1k = world.Workbench().m_level[kTwentyFourthFirst + 239];
        if (mode == 7)
            EXPECT_EQ(band1k, -10.0);
        else
            EXPECT_NE(band1k, -10.0) << "the probe: in the RTA display the frame is analysed";
        // window is destroyed before world, so the view must drop its pointer to it first.
        world.view.AttachWindow(nullptr);
    }
}

}  // namespace
