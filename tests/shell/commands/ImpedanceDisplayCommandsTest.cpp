// The phase and R/X switches of the impedance display, run by their ids.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "resources/Commands.h"
#include "shell/app/App.h"

using resources::Cmd;

namespace {

// Owns a test-system CApp in the impedance display and counts redraws through its invalidateView
// hook. Run asserts the command was handled; Update returns the CmdUI as handleUpdate fills it.
struct Kelb {
    Kelb() {
        app->m_displayMode = kImpedanceDisplay;
        app->Hooks().invalidateView = [this](CApp&) { ++redraws; };
    }
    void Run(Cmd cmd) { ASSERT_TRUE(app->handleCommand(app->Id(cmd))); }
    platform::CmdUI Update(Cmd cmd) {
        platform::CmdUI ui(app->Id(cmd));
        app->handleUpdate(ui);
        return ui;
    }

    std::unique_ptr<CApp> app = std::make_unique<CApp>(appstate::kKelbBuild, 1u);
    int redraws = 0;
};

TEST(ImpedanceDisplayCommands, PhaseStepsThroughCompactFullHeightAndHidden) {
    Kelb k;
    k.app->m_showPhase = 0;
    k.app->m_zPhasePlotMode = 2;  // as the settings may have loaded it
    // Each pair is (shown, mode) after one more run, starting hidden with mode 2. The first run
    // shows compact (1), the next goes full height (2), the next hides and keeps 2, and the last
    // shows compact again.
    const std::vector<std::pair<int, int>> steps{{1, 1}, {1, 2}, {0, 2}, {1, 1}};
    for (auto [shown, mode] : steps) {
        k.Run(Cmd::ShowPhaseResponse);
        EXPECT_EQ(k.app->m_showPhase, shown);
        EXPECT_EQ(k.app->m_zPhasePlotMode, mode);
        EXPECT_EQ(k.Update(Cmd::ShowPhaseResponse).check(), shown);
    }
    EXPECT_EQ(k.redraws, 4);

    // While a sweep runs the command changes no mode and asks for no redraw.
    k.app->m_measurementRunning = 1;  // a sweep runs: nothing changes
    k.Run(Cmd::ShowPhaseResponse);
    EXPECT_EQ(k.app->m_zPhasePlotMode, 1);
    EXPECT_EQ(k.redraws, 4);
}

TEST(ImpedanceDisplayCommands, PhaseIsOnlyOfferedInTheImpedanceDisplay) {
    Kelb k;
    // In the impedance display the handler leaves enabled unset. In other displays it sets it
    // false and sets no check.
    EXPECT_FALSE(k.Update(Cmd::ShowPhaseResponse).enabled().has_value());
    k.app->m_displayMode = kRtaDisplay;
    const platform::CmdUI ui = k.Update(Cmd::ShowPhaseResponse);
    EXPECT_EQ(ui.enabled(), false);
    EXPECT_FALSE(ui.check().has_value());
}

TEST(ImpedanceDisplayCommands, RealAndImaginaryToggleInEveryDisplay) {
    Kelb k;
    k.app->m_displayMode = kRtaDisplay;
    k.Run(Cmd::PlotRealImaginary);
    EXPECT_EQ(k.app->m_plotRealImaginary, 1);
    EXPECT_EQ(k.Update(Cmd::PlotRealImaginary).check(), 1);
    k.Run(Cmd::PlotRealImaginary);
    EXPECT_EQ(k.app->m_plotRealImaginary, 0);
    // Two runs in the RTA display, two redraws.
    EXPECT_EQ(k.redraws, 2);
}

}  // namespace
