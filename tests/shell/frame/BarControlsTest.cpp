/*
 * Exercises the analyzer, impedance, FFT and scope bars through their Qt widgets as a user would
 * (spin arrows, arrow keys, list activation, a slider key and a button click), then reads back the
 * program's values and the texts the bars show. Arrow finds a spin control's up or down button
 * among its children, and Shown reads the text a list shows. The dB limits and the impedance
 * frequencies each refuse a step onto or past the other limit, and both lists restore their shown
 * item when they do; the Z range steps freely. Each test starts the program itself.
 */
#include "tests/shell/support/AppFixture.h"

#include "tests/support/QtUser.h"

#include <QComboBox>
#include <QSlider>
#include <QToolButton>

using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace {

class BarControls : public AppFixture {
protected:
    // Finds the spin's child QToolButton by the object name "up" or "down"; the result is null if
    // no such child exists.
    QWidget* Arrow(Bar bar, Ctl spin, bool up) {
        return BarOf(bar).qtControl(ControlId(spin))->findChild<QToolButton*>(up ? "up" : "down");
    }
    std::string Shown(Bar bar, Ctl list) { return BarOf(bar).text(ControlId(list)); }
};

// Traced: with top 10 and bottom -10, one down step gives 0, a second would reach the bottom -10
// and is refused, and the up step returns to 10.
TEST_F(BarControls, TheTopSpinStopsAboveTheBottomLimit) {
    ASSERT_TRUE(Start());
    App().m_rtaMaxDb = 10;
    App().m_rtaMinDb = -10;
    // Shows in the bar the limits just set directly in App().
    Frame().SyncAnalyzerBar(false);
    testsupport::click(Arrow(Bar::Analyzer, Ctl::RtaDbTopSpin, false));
    EXPECT_EQ(App().m_rtaMaxDb, 0);
    EXPECT_EQ(Shown(Bar::Analyzer, Ctl::RtaDbTop), "0 dBu");
    testsupport::click(Arrow(Bar::Analyzer, Ctl::RtaDbTopSpin, false));
    EXPECT_EQ(App().m_rtaMaxDb, 0);
    EXPECT_EQ(Shown(Bar::Analyzer, Ctl::RtaDbTop), "0 dBu");
    testsupport::click(Arrow(Bar::Analyzer, Ctl::RtaDbTopSpin, true));
    EXPECT_EQ(App().m_rtaMaxDb, 10);
}

TEST_F(BarControls, AnArrowKeyOntoTheOtherLimitIsRefusedAndTheListGoesBack) {
    ASSERT_TRUE(Start());
    App().m_rtaMaxDb = 0;
    App().m_rtaMinDb = -10;
    Frame().SyncAnalyzerBar(false);
    QWidget* bottom = BarOf(Bar::Analyzer).qtControl(ControlId(Ctl::RtaDbBottom));
    // Traced: with top 0 and bottom -10, Up would make the bottom 0, equal to the top, so it is
    // refused and the list goes back to -10; Down then gives -20.
    testsupport::pressKey(bottom, Qt::Key_Up);  // "0 dBu": not below the top
    EXPECT_EQ(App().m_rtaMinDb, -10);
    EXPECT_EQ(Shown(Bar::Analyzer, Ctl::RtaDbBottom), "-10 dBu");
    testsupport::pressKey(bottom, Qt::Key_Down);
    EXPECT_EQ(App().m_rtaMinDb, -20);

    // The impedance bar decides by the same rules.
    App().m_zMinFreq = 10;
    App().m_zMaxFreq = 20;
    // Item 9 shows 20 Hz; Down would select the next item, 10 Hz, which equals the low limit and
    // is refused.
    BarOf(Bar::Impedance).select(ControlId(Ctl::ZHighFreq), 9);
    testsupport::pressKey(BarOf(Bar::Impedance).qtControl(ControlId(Ctl::ZHighFreq)), Qt::Key_Down);
    EXPECT_EQ(App().m_zMaxFreq, 20);
    EXPECT_EQ(Shown(Bar::Impedance, Ctl::ZHighFreq), "20 Hz");
    // The Z range has no other limit: its arrows step through the list's values.
    App().m_maxZ = 50;
    Frame().ShowSettingsInBars();
    testsupport::click(Arrow(Bar::Impedance, Ctl::ZRangeSpin, false));
    // From 50 ohms one down step gives 30, and two up steps from there give 70.
    EXPECT_EQ(App().m_maxZ, 30);
    EXPECT_EQ(Shown(Bar::Impedance, Ctl::ZRange), "30 Ohms");
    testsupport::click(Arrow(Bar::Impedance, Ctl::ZRangeSpin, true));
    testsupport::click(Arrow(Bar::Impedance, Ctl::ZRangeSpin, true));
    EXPECT_EQ(App().m_maxZ, 70);
    EXPECT_EQ(Shown(Bar::Impedance, Ctl::ZRange), "70 Ohms");
}

TEST_F(BarControls, NothingMovesWhileAMeasurementRuns) {
    ASSERT_TRUE(Start());
    App().m_rtaMaxDb = 0;
    App().m_rtaMinDb = -100;
    Frame().SyncAnalyzerBar(false);
    // While this flag is set, neither the arrow nor the key changes the top limit or its text; it
    // is cleared at the end so the fixture's teardown does not run with a measurement marked as
    // running.
    App().m_measurementRunning = 1;
    testsupport::click(Arrow(Bar::Analyzer, Ctl::RtaDbTopSpin, false));
    testsupport::pressKey(BarOf(Bar::Analyzer).qtControl(ControlId(Ctl::RtaDbTop)), Qt::Key_Down);
    EXPECT_EQ(App().m_rtaMaxDb, 0);
    EXPECT_EQ(Shown(Bar::Analyzer, Ctl::RtaDbTop), "0 dBu");
    App().m_measurementRunning = 0;
}

TEST_F(BarControls, ResolutionAndSpeedListsRestartARunningAnalyzerAsTheirCommandsDo) {
    ASSERT_TRUE(Start());
    StartInput();
    const std::size_t streams = fake->streams().size();
    auto* resolution = qobject_cast<QComboBox*>(BarOf(Bar::Analyzer).qtControl(ControlId(Ctl::RtaResolution)));
    ASSERT_NE(resolution, nullptr);
    // setCurrentIndex alone does not emit activated, the signal a user's choice sends, so the test
    // emits it itself.
    resolution->setCurrentIndex(4);
    emit resolution->activated(4);
    EXPECT_EQ(App().m_barsPerOctave, 24);
    EXPECT_EQ(App().m_inputRunning, 1);
    // Changing the resolution opens exactly one new stream, with the program's own
    // frames-per-buffer, and input keeps running.
    EXPECT_EQ(fake->streams().size(), streams + 1);
    EXPECT_EQ(fake->streams().back().request.framesPerBuffer, App().m_inputFramesPerBuffer);

    auto* speed = qobject_cast<QComboBox*>(BarOf(Bar::Analyzer).qtControl(ControlId(Ctl::SpeedTradeoff)));
    speed->setCurrentIndex(0);
    emit speed->activated(0);
    EXPECT_EQ(App().m_speedTradeoff, 0);
    EXPECT_EQ(fake->streams().size(), streams + 2);
    // The speed change opens a second new stream and resets the view's average count to 1.
    EXPECT_EQ(View().m_averageCount, 1);
}

TEST_F(BarControls, FftListsTriggerSliderAndAuto) {
    ASSERT_TRUE(Start());
    auto* length = qobject_cast<QComboBox*>(BarOf(Bar::Fft).qtControl(ControlId(Ctl::FftLength)));
    length->setCurrentIndex(3);
    emit length->activated(3);
    EXPECT_EQ(App().m_fftLengthSetting, 32768);
    auto* window = qobject_cast<QComboBox*>(BarOf(Bar::Fft).qtControl(ControlId(Ctl::FftWindow)));
    window->setCurrentIndex(2);
    emit window->activated(2);
    EXPECT_EQ(App().m_window, 2);
    // Choosing window item 2 sets both the window and the FFT mode's window.
    EXPECT_EQ(App().m_fftModeWindow, 2);

    auto* slider = qobject_cast<QSlider*>(BarOf(Bar::Scope).qtControl(ControlId(Ctl::TriggerSlider)));
    ASSERT_NE(slider, nullptr);
    BarOf(Bar::Scope).setSliderPosition(ControlId(Ctl::TriggerSlider), -36);
    testsupport::pressKey(slider, Qt::Key_Left);
    // From slider position -36, the Left key moves the view's trigger position to -37.
    EXPECT_EQ(View().m_triggerPos, -37);

    testsupport::click(BarOf(Bar::Scope).qtControl(ControlId(Ctl::AutoTrigger)));
    // The click turns automatic triggering off from the state the program started with.
    EXPECT_EQ(App().m_autoTrigger, 0);
}

}  // namespace
