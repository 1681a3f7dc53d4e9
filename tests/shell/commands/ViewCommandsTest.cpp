// The view's display-setting commands in the running program: their check
// and enabled states in every display mode, and the bar controls they write.

#include "memories/AppDoc.h"
#include "platform/qt/DialogBar.h"
#include "resources/Commands.h"
#include "resources/Controls.h"
#include "shell/frame/MainFrame.h"
#include "tests/shell/support/AppSession.h"

#include <gtest/gtest.h>

#include <vector>

using appstate::kQuorvixBuild;
using resources::Cmd;

namespace {

// Stands for an item whose check state the update handler never writes; the status check below
// turns an absent check into this value with value_or, so -1 in a row means nothing was written,
// which differs from 0 (written as unchecked).
constexpr int kUnset = -1;  // the update handler leaves the item as it is

struct Expected {
    Cmd cmd;
    // Both arrays are indexed by a command's position in kModes, so index 3 is the impedance
    // display; for example DisplayLeft is disabled only there and leaves its check unwritten there
    // and in the array-simulation display.
    bool enabled[5];  // in display modes 1, 2, 3, 4, 7
    int check[5];
};

// The order here fixes which column of enabled and check belongs to which mode, so the two must
// change together.
constexpr DisplayMode kModes[5] = {kScopeDisplay, kFftDisplay, kRtaDisplay, kImpedanceDisplay, kArraySimDisplay};

// With 2 ms/div, 0.2 V/div, the scope on L and R, the analyzer on R, the
// Black background, only the mV meter and the scales on, the trigger on L,
// 20 Hz..20 kHz, 0..-100 dB, a 64k FFT and 1 average.
const Expected kTable[] = {
    {Cmd::TimePerDiv2ms, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    {Cmd::TimePerDiv5ms, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},
    {Cmd::VoltsPerDiv02, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    {Cmd::DisplayLeft, {1, 1, 1, 0, 1}, {0, 0, 0, kUnset, kUnset}},
    {Cmd::DisplayRight, {1, 1, 1, 0, 1}, {0, 1, 1, kUnset, kUnset}},
    {Cmd::DisplayLeftAndRight, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
    {Cmd::DisplayLeftMinusRight, {1, 1, 1, 0, 1}, {0, 0, 0, kUnset, kUnset}},
    {Cmd::BackgroundBlack, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    {Cmd::BackgroundGreen, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},
    {Cmd::MeterLevelInMv, {1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}},
    {Cmd::MeterCrestFactorDb, {1, 1, 1, 0, 1}, {0, 0, 0, 0, 0}},
    {Cmd::TimeVoltScales, {1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}},
    {Cmd::MetersAllOn, {1, 1, 1, 0, 1}, {0, 0, 0, 0, 0}},
    {Cmd::MetersAllOff, {1, 1, 1, 0, 1}, {0, 0, 0, 0, 0}},
    {Cmd::TriggerLeft, {1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}},
    {Cmd::TriggerRight, {1, 1, 1, 0, 1}, {0, 0, 0, 0, 0}},
    {Cmd::AnalyzerRight, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    {Cmd::AnalyzerSum, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},
    {Cmd::HighFreq20k, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    {Cmd::LowFreq20, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    {Cmd::UpperDb0, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    {Cmd::LowerDbMinus100, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    {Cmd::FftLength64k, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    {Cmd::FftLength4k, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},
    {Cmd::Averages1, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    {Cmd::ScopePanLeft, {1, 1, 1, 1, 1}, {kUnset, kUnset, kUnset, kUnset, kUnset}},
};

TEST(ViewCommands, CheckAndEnabledStatesInEveryDisplayMode) {
    AppSession session;
    // The lambda sets the state the table's heading describes before any status is read; each row
    // depends on it, e.g. m_msPerDiv 2 is why TimePerDiv2ms expects 1 and TimePerDiv5ms expects 0.
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [](CApp& app) {
        app.m_msPerDiv = 2;
        app.m_voltsPerDiv = 0.2;
        app.m_scopeInput = engine::kInputBoth;
        app.m_analyzerInput = engine::kInputRight;
        app.m_backgroundColor = 1;
        app.m_meterLevelInMv = 1;
        // The chained assignment clears the other three meter readouts, so only the mV meter is on
        // and MeterCrestFactorDb expects no check.
        app.m_meterLevelInDb = app.m_meterCrestFactorRatio = app.m_meterCrestFactorInDb = 0;
        app.m_showTimeVoltScales = 1;
        app.m_triggerLeftChannel = 1;
        app.m_rtaMinFreq = 20;
        app.m_rtaMaxFreq = 20000;
        app.m_rtaMinDb = -100;
        app.m_rtaMaxDb = 0;
        app.m_averages = 1;
        app.m_analyzerFftSize = 65536;
        for (int m = 0; m < 5; ++m) {
            // Only the display mode changes between passes; every other setting stays as set
            // above.
            app.m_displayMode = kModes[m];
            for (const Expected& e : kTable) {
                // Only the status is queried, nothing is executed, so no row can change the state
                // that a later row is checked against.
                const platform::CommandStatus status = app.Commands().status(app.Id(e.cmd));
                // The trace names the command and the numeric mode, so a failure points to one row
                // and one column of the table.
                SCOPED_TRACE(std::string(resources::CommandName(e.cmd)) + " in mode " + std::to_string(kModes[m]));
                EXPECT_EQ(status.enabled(), e.enabled[m]);
                EXPECT_EQ(status.ui.check().value_or(kUnset), e.check[m]);
            }
        }
    }));
}

TEST(ViewCommands, LimitsAveragesAndFftLengthWriteTheirBarControls) {
    AppSession session;
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [](CApp& app) {
        auto* frame = dynamic_cast<CMainFrame*>(app.MainWindow());
        ASSERT_NE(frame, nullptr);
        platform::DialogBar& analyzer = frame->BarOf(resources::Bar::Analyzer);
        app.m_displayMode = kRtaDisplay;
        app.m_rtaMinFreq = 20;
        app.m_rtaMaxFreq = 20000;
        // Executing a limit command writes the setting and selects the matching entry of the
        // analyzer bar's list, here index 1 for 10 kHz.
        ASSERT_TRUE(app.Commands().execute(app.Id(Cmd::LowFreq10k)));
        EXPECT_EQ(app.m_rtaMinFreq, 10000);
        EXPECT_EQ(analyzer.selection(frame->ControlId(resources::Ctl::RtaLowFreq)), 1);
        ASSERT_TRUE(app.Commands().execute(app.Id(Cmd::UpperDbMinus20)));
        EXPECT_EQ(analyzer.selection(frame->ControlId(resources::Ctl::RtaDbTop)), 4);

        // The averages command writes the bar's text box as "20", and AveragesBoxValue reads the
        // same 20 back from it.
        ASSERT_TRUE(app.Commands().execute(app.Id(Cmd::Averages20)));
        EXPECT_EQ(analyzer.text(frame->ControlId(resources::Ctl::Averages)), "20");
        EXPECT_EQ(frame->AveragesBoxValue(), 20);  // what the capture reads from now on

        // The FFT length is set in the FFT display, where one command writes both the analyzer's
        // size and the FFT mode's size, and selects entry 3 of the FFT bar's list.
        app.m_displayMode = kFftDisplay;
        ASSERT_TRUE(app.Commands().execute(app.Id(Cmd::FftLength32k)));
        EXPECT_EQ(app.m_analyzerFftSize, 32768);
        EXPECT_EQ(app.m_fftModeSize, 32768);
        EXPECT_EQ(frame->BarOf(resources::Bar::Fft).selection(frame->ControlId(resources::Ctl::FftLength)), 3);
    }));
}

}  // namespace
