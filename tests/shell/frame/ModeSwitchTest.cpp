/*
 * Tests how the main frame reacts to the display-mode commands, the bar toggles and the status
 * pane, each case on a fresh FrameFixture for one edition. A test writes flags into the fixture's
 * app state, runs a command through run(), then checks the display mode, which bars barShown
 * reports, the input's start and stop counts, command status, or pane text. Flags are set before
 * the command because the mode switch reads them to choose which bars to show. A fresh fixture per
 * case keeps one case's bars and input state out of the next.
 */
#include "tests/shell/support/FrameFixture.h"

#include <QDockWidget>

using resources::Bar;
using resources::Cmd;
using resources::Edition;

namespace {

// One flag per bar that a mode switch can change. Fields are compared one by one, so a failure
// names the bar.
struct BarSet {
    bool scope, analyzer, fft, impedance, parameters, generator, arraySim;
};

// Reads the seven bars in the same order as BarSet's fields, since the braces fill them by
// position.
BarSet shownBars(const FrameFixture& f) {
    return {f.barShown(Bar::Scope),     f.barShown(Bar::Analyzer),   f.barShown(Bar::Fft),
            f.barShown(Bar::Impedance), f.barShown(Bar::Parameters), f.barShown(Bar::Generator),
            f.barShown(Bar::ArraySim)};
}

// Sets the six per-bar visibility flags at once. The array-simulation bar has no flag here, and
// the notes flag is left for the caller.
void setBarFlags(CAppState& app, int flag) {
    app.m_scopeBarVisible = app.m_rtaBarVisible = app.m_fftBarVisible = app.m_generatorBarVisible = flag;
    app.m_impedanceBarVisible = app.m_parametersBarVisible = flag;
}

}  // namespace

// Which bars each mode shows, with every flag on and with every flag off.
TEST(ModeSwitch, BarsByModeAndFlag) {
    // Holds a command, the value given to setBarFlags, the display mode expected after the
    // command, and the bars expected shown.
    struct Case {
        Cmd command;
        int flags;
        int mode;
        BarSet shown;
    };
    // For example, ScopeMode with flags 1 gives mode 1 with the scope and generator bars, and with
    // flags 0 no bars. Array simulation shows its own bar at either flag value, but the analyzer
    // bar only at 1.
    const Case cases[] = {
        {Cmd::ScopeMode, 1, 1, {true, false, false, false, false, true, false}},
        {Cmd::ScopeMode, 0, 1, {false, false, false, false, false, false, false}},
        {Cmd::FftMode, 1, 2, {false, false, true, false, false, true, false}},
        {Cmd::FftMode, 0, 2, {false, false, false, false, false, false, false}},
        {Cmd::RtaMode, 1, 3, {false, true, false, false, false, true, false}},
        {Cmd::RtaMode, 0, 3, {false, false, false, false, false, false, false}},
        // The impedance display shows its two bars whatever their flags.
        {Cmd::ImpedanceMode, 1, 4, {false, false, false, true, true, false, false}},
        {Cmd::ImpedanceMode, 0, 4, {false, false, false, true, true, false, false}},
        {Cmd::ArraySimMode, 1, 7, {false, true, false, false, false, false, true}},
        {Cmd::ArraySimMode, 0, 7, {false, false, false, false, false, false, true}},
    };
    // Both editions must meet the same table.
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        for (const Case& c : cases) {
            FrameFixture f(edition);
            setBarFlags(*f.app, c.flags);
            // The notes flag is on so the last check can see that the mode switch leaves the notes
            // bar shown.
            f.app->m_notesBarVisible = 1;
            // This is an assert, so a refused command ends the case before the bar checks; the
            // message names the command.
            ASSERT_TRUE(f.run(c.command)) << resources::CommandName(c.command);
            EXPECT_EQ(f.app->m_displayMode, c.mode);
            const BarSet shown = shownBars(f);
            // Mode and flags in each message identify the failing row.
            EXPECT_EQ(shown.scope, c.shown.scope) << c.mode << "/" << c.flags;
            EXPECT_EQ(shown.analyzer, c.shown.analyzer) << c.mode << "/" << c.flags;
            EXPECT_EQ(shown.fft, c.shown.fft) << c.mode << "/" << c.flags;
            EXPECT_EQ(shown.impedance, c.shown.impedance) << c.mode << "/" << c.flags;
            EXPECT_EQ(shown.parameters, c.shown.parameters) << c.mode << "/" << c.flags;
            EXPECT_EQ(shown.generator, c.shown.generator) << c.mode << "/" << c.flags;
            EXPECT_EQ(shown.arraySim, c.shown.arraySim) << c.mode << "/" << c.flags;
            EXPECT_TRUE(f.barShown(Bar::Notes)) << "no mode touches the notes bar";
        }
    }
}

// With the input running, modes 1 to 3 stop it once and start it once, so it ends running.
// Impedance stops it with no restart. Array simulation neither stops nor starts it.
TEST(ModeSwitch, RunningInputIsRestartedOnceForModesOneToThreeAndStoppedForImpedance) {
    struct Case {
        Cmd command;
        int stops;
        int starts;
        bool runningAfter;
    };
    const Case cases[] = {
        {Cmd::ScopeMode, 1, 1, true},      {Cmd::FftMode, 1, 1, true},      {Cmd::RtaMode, 1, 1, true},
        {Cmd::ImpedanceMode, 1, 0, false}, {Cmd::ArraySimMode, 0, 0, true},
    };
    for (const Case& c : cases) {
        FrameFixture f(Edition::Quorvix);
        f.StartInput();
        // Called directly (the menu item is disabled while the input runs).
        ASSERT_TRUE(f.run(c.command));
        EXPECT_EQ(f.input->stops, c.stops) << resources::CommandName(c.command);
        EXPECT_EQ(f.input->starts, c.starts) << resources::CommandName(c.command);
        EXPECT_EQ(f.app->m_inputRunning != 0, c.runningAfter) << resources::CommandName(c.command);
    }
    // A fixture whose input was never started: switching mode must neither start nor stop it, so
    // both counts sum to zero.
    FrameFixture stopped(Edition::Quorvix);
    stopped.run(Cmd::ScopeMode);
    EXPECT_EQ(stopped.input->starts + stopped.input->stops, 0);
}

// While a measurement runs, every mode command is ignored. The display stays RTA, the spectrogram
// stays on, the input is not stopped, and the analyzer and impedance bars keep their visibility.
TEST(ModeSwitch, NothingChangesWhileAMeasurementRuns) {
    for (Cmd command : {Cmd::ScopeMode, Cmd::FftMode, Cmd::RtaMode, Cmd::ImpedanceMode, Cmd::ArraySimMode}) {
        FrameFixture f(Edition::Kelb);
        f.app->m_displayMode = kRtaDisplay;
        f.app->m_spectrogram = 1;
        f.app->m_measurementRunning = 1;
        f.StartInput();
        const BarSet before = shownBars(f);
        f.run(command);
        EXPECT_EQ(f.app->m_displayMode, 3);
        EXPECT_EQ(f.app->m_spectrogram, 1);
        EXPECT_EQ(f.input->stops, 0);
        const BarSet after = shownBars(f);
        EXPECT_EQ(before.analyzer, after.analyzer);
        EXPECT_EQ(before.impedance, after.impedance);
    }
}

// Before the input starts, the other mode items are enabled and only the current mode is checked.
// Once it runs, every mode item is disabled.
TEST(ModeSwitch, UpdateHandlersWhileTheInputRuns) {
    FrameFixture f(Edition::Quorvix);
    f.run(Cmd::RtaMode);
    EXPECT_TRUE(f.status(Cmd::ScopeMode).enabled());
    EXPECT_EQ(f.status(Cmd::RtaMode).ui.check(), 1);
    EXPECT_EQ(f.status(Cmd::ScopeMode).ui.check(), 0);
    f.StartInput();
    for (Cmd mode : {Cmd::ScopeMode, Cmd::FftMode, Cmd::RtaMode, Cmd::ImpedanceMode, Cmd::ArraySimMode})
        EXPECT_FALSE(f.status(mode).enabled()) << resources::CommandName(mode);
    // The bar toggles follow the display, not the input.
    EXPECT_TRUE(f.status(Cmd::ViewAnalyzerBar).enabled());
    // In the RTA display the scope and FFT toggles are disabled, while the analyzer and generator
    // toggles stay enabled.
    EXPECT_FALSE(f.status(Cmd::ViewScopeBar).enabled());
    EXPECT_FALSE(f.status(Cmd::ViewFftBar).enabled());
    EXPECT_TRUE(f.status(Cmd::ViewGeneratorBar).enabled());
    // The toolbar shows the same: a click on a disabled mode button does nothing.
    f.frame->MainToolBar().updateUi();
    // updateUi above refreshed the button states from the same handlers before this read.
    EXPECT_FALSE(f.frame->MainToolBar().buttonState(f.id(Cmd::ScopeMode)).enabled);
    EXPECT_FALSE(f.frame->MainToolBar().click(f.id(Cmd::ScopeMode)));
    EXPECT_EQ(f.app->m_displayMode, 3);
}

// Sizes 4096, 16384 and 65536 are kept. Any other stored size becomes 8192 and is written back:
// 12345, 131072, 2048 and 0 in these cases.
TEST(ModeSwitch, FftModeTakesOnlyAnFftSizeOfTheDisplay) {
    struct Case {
        int stored;
        int used;
    };
    for (const Case& c : {Case{16384, 16384}, Case{4096, 4096}, Case{65536, 65536}, Case{12345, 8192},
                          Case{131072, 8192}, Case{2048, 8192}, Case{0, 8192}}) {
        FrameFixture f(Edition::Quorvix);
        f.app->m_inputFramesPerBuffer = 1024;
        f.app->m_fftModeSize = c.stored;
        f.app->m_fftModeWindow = engine::kWindowBlackman;
        f.run(Cmd::FftMode);
        EXPECT_EQ(f.app->m_analyzerFftSize, c.used) << c.stored;
        EXPECT_EQ(f.app->m_fftModeSize, c.used);
        // Blocks per frame is the size used divided by frames per buffer, for example 16384 / 1024
        // = 16 or 8192 / 1024 = 8.
        EXPECT_EQ(f.app->m_blocksPerFrame, c.used / 1024);
        // The Blackman window stored for FFT mode must come through as window 3.
        EXPECT_EQ(f.app->m_window, 3);
    }
}

// Entering array simulation turns off both the spectrogram and split screen.
TEST(ModeSwitch, ArraySimulationEndsSpectrogramAndSplitScreen) {
    FrameFixture f(Edition::Quorvix);
    f.app->m_spectrogram = f.app->m_splitScreen = 1;
    f.run(Cmd::ArraySimMode);
    EXPECT_EQ(f.app->m_spectrogram, 0);
    EXPECT_EQ(f.app->m_splitScreen, 0);
}

// The toggle acts on what the user sees, not on the stored flag. With the flag at 1 but the bar
// hidden by impedance mode, the first toggle shows the bar and keeps 1; the second hides it and
// clears the flag.
TEST(BarToggles, SettingFollowsWhatTheUserSees) {
    FrameFixture f(Edition::Quorvix);
    f.app->m_generatorBarVisible = 1;
    f.run(Cmd::ImpedanceMode);  // hides the generator bar, its setting stays on
    ASSERT_FALSE(f.barShown(Bar::Generator));
    f.run(Cmd::ViewGeneratorBar);
    EXPECT_TRUE(f.barShown(Bar::Generator));
    EXPECT_EQ(f.app->m_generatorBarVisible, 1);
    f.run(Cmd::ViewGeneratorBar);
    EXPECT_FALSE(f.barShown(Bar::Generator));
    EXPECT_EQ(f.app->m_generatorBarVisible, 0);
    EXPECT_EQ(f.status(Cmd::ViewGeneratorBar).ui.check(), 0);

    // A floating bar closed with its own button.
    f.run(Cmd::RtaMode);
    // The flag is cleared first so that the toggle shows the bar and sets the flag back to 1.
    f.app->m_rtaBarVisible = 0;
    f.run(Cmd::ViewAnalyzerBar);
    ASSERT_EQ(f.app->m_rtaBarVisible, 1);
    QDockWidget* dock = f.frame->BarOf(Bar::Analyzer).qtDock();
    // Closing the floating dock with its own button must clear the flag too, so switching away and
    // back leaves the bar hidden.
    dock->setFloating(true);
    dock->close();
    EXPECT_FALSE(f.barShown(Bar::Analyzer));
    EXPECT_EQ(f.app->m_rtaBarVisible, 0);
    f.run(Cmd::ScopeMode);
    f.run(Cmd::RtaMode);
    EXPECT_FALSE(f.barShown(Bar::Analyzer));
}

// Only the Quorvix edition has the memory toolbar, hidden at start and shown by its view command.
// Kelb gets a null pointer.
TEST(BarToggles, MemoryBarIsQuorvixsSecondToolbar) {
    FrameFixture f(Edition::Quorvix);
    ASSERT_NE(f.frame->MemoryToolBar(), nullptr);
    EXPECT_FALSE(f.frame->MemoryToolBar()->isVisible());
    f.run(Cmd::ViewMemoryBar);
    EXPECT_TRUE(f.frame->MemoryToolBar()->isVisible());
    EXPECT_EQ(f.app->m_memoryBarVisible, 1);
    EXPECT_EQ(f.status(Cmd::ViewMemoryBar).ui.check(), 1);
    FrameFixture kelb(Edition::Kelb);
    EXPECT_EQ(kelb.frame->MemoryToolBar(), nullptr);
}

// Pane 105 starts empty but with a nonzero width. In RTA, slot 0 reads "Workbench" and slot n
// reads "Memory n". The scope display leaves it empty whatever the slot, and impedance reads the Z
// slot instead.
TEST(StatusPane, RecordTargetShowsTheDrawnRecordAndIsNeverThePlaceholder) {
    FrameFixture f(Edition::Quorvix);
    platform::StatusBar& bar = f.frame->StatusBar();
    EXPECT_EQ(bar.paneText(105), "");
    EXPECT_GT(bar.paneWidth(105), 0);
    f.currentRtaSlot = 3;
    f.frame->OnIdleUpdate();
    EXPECT_EQ(bar.paneText(105), "Memory 3");
    f.currentRtaSlot = 0;
    f.frame->OnIdleUpdate();
    EXPECT_EQ(bar.paneText(105), "Workbench");
    f.run(Cmd::ScopeMode);
    f.currentRtaSlot = 5;
    f.frame->OnIdleUpdate();
    EXPECT_EQ(bar.paneText(105), "");  // the oscilloscope has no records
    f.run(Cmd::ImpedanceMode);
    f.currentZSlot = 12;
    f.frame->OnIdleUpdate();
    EXPECT_EQ(bar.paneText(105), "Memory 12");
}

// A dock is closable only when a view menu item can show it again: Quorvix's notes and scope bars
// but not its FFT bar, and neither Kelb bar checked here.
TEST(BarToggles, OnlyBarsTheViewMenuBringsBackCanBeClosed) {
    auto closable = [](const FrameFixture& f, Bar bar) {
        return f.frame->BarOf(bar).qtDock()->features().testFlag(QDockWidget::DockWidgetClosable);
    };
    FrameFixture quorvix(Edition::Quorvix);
    EXPECT_TRUE(closable(quorvix, Bar::Notes));
    EXPECT_TRUE(closable(quorvix, Bar::Scope));
    EXPECT_FALSE(closable(quorvix, Bar::Fft));  // no menu item shows it again
    FrameFixture kelb(Edition::Kelb);
    EXPECT_FALSE(closable(kelb, Bar::Notes));
    EXPECT_FALSE(closable(kelb, Bar::Generator));
}
