// The view's display-setting commands: what each sets, what it refuses, the
// bar controls it keeps in step, and the clicks the view ignores.

#include <gtest/gtest.h>

#include "tests/view/ViewFixture.h"

namespace {

using BarList = view::ViewHost::BarList;

class DisplayCommands : public ::testing::Test {
protected:
    viewtest::ViewWorld world;
    // Both references are bound to world, which is declared first and so is constructed before
    // them.
    CAppState& app = *world.app;
    CAppView& view = world.view;
};

TEST_F(DisplayCommands, LimitsRefuseToCrossAndSelectTheBarItem) {
    app.m_rtaMinFreq = 50;
    app.m_rtaMaxFreq = 20000;
    // A high limit of 50 would equal the low limit of 50, so it is refused. No bar item is
    // selected for a refused value.
    view.OnHighFrequencyLimit(50, 9);
    EXPECT_EQ(app.m_rtaMaxFreq, 20000);
    EXPECT_TRUE(world.host.barItems.empty());

    // 10000 stays below the high limit of 20000, so it is accepted and bar item 1 is selected.
    view.OnLowFrequencyLimit(10000, 1);
    EXPECT_EQ(app.m_rtaMinFreq, 10000);
    ASSERT_EQ(world.host.barItems.size(), 1u);
    EXPECT_EQ(world.host.barItems.back(), std::pair(BarList::RtaLowFreq, 1));

    app.m_rtaMinDb = -100;
    app.m_rtaMaxDb = 0;
    // -100 equals the lower dB limit and 0 equals the upper one, so both calls are refused.
    view.OnUpperDbLimit(-100, 12);
    view.OnLowerDbLimit(0, 1);
    EXPECT_EQ(app.m_rtaMaxDb, 0);
    EXPECT_EQ(app.m_rtaMinDb, -100);
    // The upper limit goes first: -20 is above -100, and then -160 is below the new -20. Both are
    // accepted.
    view.OnUpperDbLimit(-20, 4);
    view.OnLowerDbLimit(-160, 17);
    EXPECT_EQ(app.m_rtaMaxDb, -20);
    EXPECT_EQ(app.m_rtaMinDb, -160);
    EXPECT_EQ(world.host.barItems.back(), std::pair(BarList::RtaDbBottom, 17));
}

TEST_F(DisplayCommands, AveragesAndFftLength) {
    view.m_averageCount = 7;
    // Setting the average count restarts the running count at 1 and writes the new count into the
    // bar text.
    view.OnAverages(20);
    EXPECT_EQ(app.m_averages, 20);
    EXPECT_EQ(view.m_averageCount, 1);
    EXPECT_EQ(world.host.averagesText, "20");

    app.m_displayMode = kFftDisplay;
    // In FFT display mode the length goes to both the analyzer size and the FFT-mode size. In RTA
    // mode only the analyzer size changes.
    view.OnFftLength(32768, 3);
    EXPECT_EQ(app.m_analyzerFftSize, 32768);
    EXPECT_EQ(app.m_fftModeSize, 32768);
    EXPECT_EQ(world.host.barItems.back(), std::pair(BarList::FftLength, 3));
    app.m_displayMode = kRtaDisplay;
    view.OnFftLength(8192, 1);
    EXPECT_EQ(app.m_analyzerFftSize, 8192);
    EXPECT_EQ(app.m_fftModeSize, 32768);
}

TEST_F(DisplayCommands, TimeBaseChangedWhileRunningRestartsTheInput) {
    app.m_msPerDiv = 2;
    // With the input stopped, the time base changes without any host call.
    view.OnTimePerDivision(5);
    EXPECT_TRUE(world.host.calls.empty());
    EXPECT_EQ(app.m_msPerDiv, 5);

    app.m_inputRunning = 1;
    double whenStopped = 0;
    // onStop records m_msPerDiv at the moment the input stops. Seeing 5 there proves the new value
    // is stored only after stopping.
    world.host.onStop = [&] { whenStopped = app.m_msPerDiv; };
    view.OnTimePerDivision(0.5);
    EXPECT_EQ(world.host.calls, (std::vector<std::string>{"StopAudioInput", "StartAudioInput"}));
    EXPECT_EQ(whenStopped, 5);  // the stream never ran with the new time base
    EXPECT_EQ(app.m_msPerDiv, 0.5);
}

TEST_F(DisplayCommands, ChannelsInTheScopeAndInTheAnalyzer) {
    app.m_displayMode = kScopeDisplay;
    app.m_triggerLeftChannel = 1;
    // In scope mode the right channel gives scope input 2 and clears the left-channel trigger. The
    // difference input leaves the trigger cleared, and both channels give scope input 3.
    view.OnDisplayChannel(engine::kInputRight);
    EXPECT_EQ(app.m_scopeInput, 2);
    EXPECT_EQ(app.m_triggerLeftChannel, 0);
    view.OnDisplayChannel(engine::kInputDifference);
    EXPECT_EQ(app.m_triggerLeftChannel, 0);
    view.OnDisplayChannel(engine::kInputBoth);
    EXPECT_EQ(app.m_scopeInput, 3);

    app.m_displayMode = kRtaDisplay;
    app.m_analyzerInput = engine::kInputLeft;
    // In RTA mode the both-channel choice leaves the analyzer input at 1 and the scope input at 3.
    // The sum gives 5, and the analyzer channel command sets right as 2.
    view.OnDisplayChannel(engine::kInputBoth);
    EXPECT_EQ(app.m_analyzerInput, 1);
    EXPECT_EQ(app.m_scopeInput, 3);
    view.OnDisplayChannel(engine::kInputSum);
    EXPECT_EQ(app.m_analyzerInput, 5);
    view.OnAnalyzerChannel(engine::kInputRight);
    EXPECT_EQ(app.m_analyzerInput, 2);
    // Across all the channel changes above, the host was called only once, to recompute the buffer
    // size.
    EXPECT_EQ(world.host.calls, std::vector<std::string>{"ComputeBufferSize"});
}

TEST_F(DisplayCommands, MetersBackgroundAndTrigger) {
    app.m_showTimeVoltScales = 0;
    // Turning all meters on sets the four meter flags but leaves the time/volt scales off.
    view.OnMetersAllOn();
    EXPECT_EQ(app.m_meterLevelInMv + app.m_meterLevelInDb + app.m_meterCrestFactorRatio + app.m_meterCrestFactorInDb,
              4);
    EXPECT_EQ(app.m_showTimeVoltScales, 0);
    view.OnToggleMeter(&CAppState::m_meterLevelInDb);
    EXPECT_EQ(app.m_meterLevelInDb, 0);
    app.m_showTimeVoltScales = 7;  // anything but 1 toggles to 1
    view.OnToggleMeter(&CAppState::m_showTimeVoltScales);
    EXPECT_EQ(app.m_showTimeVoltScales, 1);
    view.OnMetersAllOff();
    EXPECT_EQ(app.m_meterLevelInMv + app.m_meterLevelInDb + app.m_meterCrestFactorRatio + app.m_meterCrestFactorInDb,
              0);

    view.m_recreateGdi = 0;
    // A background colour change also raises m_recreateGdi.
    view.OnBackgroundColor(4);
    EXPECT_EQ(app.m_backgroundColor, 4);
    EXPECT_EQ(view.m_recreateGdi, 1);
    view.OnTriggerSource(false);
    EXPECT_EQ(app.m_triggerLeftChannel, 0);
}

TEST_F(DisplayCommands, ClicksPlaceTheMarkerOnlyInThePlotsThatHaveOne) {
    for (DisplayMode mode : {kScopeDisplay, kFftDisplay, kRtaDisplay, kImpedanceDisplay, kArraySimDisplay}) {
        app.m_displayMode = mode;
        // The repaint request is cleared each pass, so only this click can raise it. Only modes
        // numbered 3 or more place a marker.
        view.m_repaintRequest = 0;
        view.OnMouseDown(platform::MouseButton::Left, {120, 80}, {});
        EXPECT_EQ(view.m_repaintRequest, mode >= 3 ? 1 : 0) << mode;
    }
}

}  // namespace
