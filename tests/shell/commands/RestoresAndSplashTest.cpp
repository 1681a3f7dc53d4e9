/*
 * Drives the program through its restore commands, the About splash and the Preferences dialog,
 * and checks what each leaves behind: the generator and the input stopped, the bars showing
 * defaults, settings written on exit, and the display switched. The Restores helpers work in
 * order. PlaySquare fills the generator bar and starts the generator, Played pulls one output
 * buffer from the fake sound card's newest live stream, and LampLit runs the frame's idle update
 * before reading the lamp. Each confirmation is answered by an answer queued on `messages` before
 * the command, and counting messages afterwards shows whether the command asked.
 */
#include "tests/shell/support/AppFixture.h"

#include "platform/qt/ControlsWidgets.h"
#include "shell/frame/SplashWnd.h"
#include "tests/support/QtUser.h"
#include "tests/support/RecordingDrawingContext.h"

#include <QComboBox>
#include <QWidget>

#include <cmath>
#include <functional>
#include <vector>

using platform::MsgAnswer;
using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace {

class Restores : public AppFixture {
protected:
    // The generator on with a square the user set: 440 Hz at -30 dBu.
    void PlaySquare() {
        // The test system plays its generator in the generator display.
        if (App().IsTestSystem()) {
            ASSERT_TRUE(Run(Cmd::ScopeMode));
        }
        ASSERT_TRUE(Run(Cmd::WaveSquare));
        // Frequency and level go into the bar before the generator starts, so the start plays 440
        // Hz at -30 rather than the defaults.
        BarOf(Bar::Generator).setText(ControlId(Ctl::GeneratorFrequency), "440");
        BarOf(Bar::Generator).setText(ControlId(Ctl::GeneratorLevel), "-30");
        ASSERT_TRUE(Run(Cmd::GeneratorOnOff));
    }
    // One buffer of what a cable from the line out carries: empty when no output stream plays.
    std::vector<float> Played() {
        // Reads the newest stream first, so after a restart the current one is used. Streams that
        // are unstarted, closed or input-only are skipped, and when none is left the result is an
        // empty vector.
        for (auto stream = fake->streams().rbegin(); stream != fake->streams().rend(); ++stream) {
            if (!stream->started || stream->closed || stream->request.outputChannels == 0) continue;
            // Holds framesPerBuffer times the channel count samples: one buffer for deliverOutput
            // to fill.
            std::vector<float> out(stream->request.framesPerBuffer * size_t(stream->request.outputChannels));
            EXPECT_TRUE(fake->deliverOutput(out.data(), stream->request.framesPerBuffer));
            return out;
        }
        return {};
    }
    // The generator lamp of the bar after the frame's update pass.
    bool LampLit() {
        // The update pass runs before the lamp is read, and a control that is not a LedButton
        // reads as unlit.
        Frame().OnIdleUpdate();
        auto* lamp = qobject_cast<platform::LedButton*>(BarOf(Bar::Generator).qtControl(ControlId(Ctl::GeneratorLed)));
        return lamp && lamp->isLit();
    }
};

// A restore puts the generator's settings back and stops it, as it stops the input: what
// the output played before would no longer be what the bar shows, and the restored level
// may be far louder. The next start plays the restored sine.
TEST_F(Restores, ARestoreStopsThePlayingGeneratorAndTheNextStartPlaysTheRestoredSine) {
    struct Way {
        const appstate::EditionBuild* build;
        const char* what;
        std::function<void()> restore;
        double restoredHz;  // the test system's restore keeps the frequency
    };
    const Way ways[] = {
        {&appstate::kQuorvixBuild, "the analyzer's menu", [this] { Run(Cmd::RestoreDefaultSettings); }, 1000},
        {&appstate::kQuorvixBuild, "three Esc presses",
         [this] {
             // Three presses in a row; the OK queued before the restore answers the question the
             // third press asks.
             for (int press = 0; press < 3; ++press) Run(Cmd::EscapeKey);
         },
         1000},
        {&appstate::kKelbBuild, "the test system's menu", [this] { Run(Cmd::RestoreImpedanceDefaults); }, 440},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_TRUE(Start(*way.build));
        PlaySquare();
        const std::vector<float> square = Played();
        ASSERT_FALSE(square.empty());
        // The first sample and the mid-buffer sample differ, so the buffer is not constant.
        EXPECT_NE(square[0], square[square.size() / 2]);
        EXPECT_TRUE(LampLit());

        messages.queueAnswer(MsgAnswer::Ok);
        way.restore();
        // Exactly one message: the restore asked once.
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(App().m_generatorOn, 0);
        EXPECT_TRUE(Played().empty()) << "the output still plays";
        EXPECT_FALSE(LampLit());
        // No stream stays open, not even a stopped one.
        EXPECT_EQ(fake->openStreamCount(), 0);

        if (App().IsTestSystem()) {
            ASSERT_TRUE(Run(Cmd::ScopeMode));
        }
        ASSERT_TRUE(Run(Cmd::GeneratorOnOff));
        const std::vector<float> sine = Played();
        ASSERT_FALSE(sine.empty());
        // The restored -10 dBu as an output amplitude: 10^(-10/20) is 0.31623, and times 0.774597
        // V for 0 dBu that gives 0.24495 V. This is then divided by the output calibration scaled
        // down by 1e8.
        const double amplitude = std::pow(10.0, -10 / 20.0) * 0.774597 / (App().m_outputCalDefault / 1e8);
        for (size_t n : {0, 10, 33, 100})
            EXPECT_NEAR(sine[n], amplitude * std::sin(2 * M_PI * way.restoredHz * double(n + 1) / 44100), 1e-5) << n;
        Exit();
        // Cleared so that the next way's count of one message starts from zero.
        messages.clear();
    }
}

TEST_F(Restores, ThreeEscPressesOfferTheRestoreAndItLastsIntoTheNextStart) {
    // The settings passed at start hold a custom RTA minimum, which must survive the restore into
    // the written file.
    ASSERT_TRUE(Start(appstate::kQuorvixBuild, "[RTASetup]\r\n3_RTA_MIN_DB=930\r\n"));
    // A non-default generator level, window width and display, so the restore has values to put
    // back.
    App().m_generatorLevelDb = 5;
    App().m_windowWidth = 1300;
    App().m_displayMode = kScopeDisplay;
    StartInput();
    messages.queueAnswer(MsgAnswer::Ok);
    for (int press = 0; press < 3; ++press) ASSERT_TRUE(Run(Cmd::EscapeKey));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.lastText(), "Are you sure you want to revert to the application's deafult settings?");
    EXPECT_EQ(App().m_inputRunning, 0);
    EXPECT_EQ(fake->openStreamCount(), 0);  // the running input was stopped, not just flagged
    EXPECT_EQ(App().m_displayMode, kRtaDisplay);
    EXPECT_TRUE(BarOf(Bar::Analyzer).isVisible());
    EXPECT_FALSE(BarOf(Bar::Scope).isVisible());
    // All three Esc stages are cleared after the restore.
    EXPECT_EQ(App().m_escStage1 + App().m_escStage2 + App().m_escStage3, 0);
    Exit();
    // Read after Exit, which writes the settings.
    const std::string written = SettingsText();
    // Each line must appear with its CRLF ending, so a line that is only the start of a longer one
    // does not match.
    for (const char* line : {"3_width=800", "3_amplitude=19000", "3.5_DVM_Level_Cal=3450365", "3_RTA_MIN_DB=930"})
        EXPECT_NE(written.find(std::string(line) + "\r\n"), std::string::npos) << line << " missing from\n" << written;
}

TEST_F(Restores, EveryBarShowsTheRestoredValuesAndTheNextGeneratorStartPlaysThem) {
    // Starts from a stored FFT range; the FFT bar's top reads 0 dBu before any change.
    ASSERT_TRUE(Start(appstate::kQuorvixBuild, "[FFTSetup]\r\n3_FFT_MIN_DB=900\r\n3_FFT_MAX_DB=1000\r\n"));
    ASSERT_EQ(BarOf(Bar::Fft).text(ControlId(Ctl::FftDbTop)), "0 dBu");
    App().m_rtaMaxDb = 0;
    App().m_rtaMinDb = -100;
    // Pushes the analyzer range of 0 to -100 into the bar; the restore is expected to keep it.
    Frame().SyncAnalyzerBar(false);
    BarOf(Bar::Generator).setText(ControlId(Ctl::GeneratorFrequency), "440");
    BarOf(Bar::Generator).setText(ControlId(Ctl::GeneratorLevel), "-30");
    // Each command moves a setting away from its default, and each must succeed; a failure shows
    // the command's name.
    for (Cmd cmd : {Cmd::SplMode, Cmd::RtaResolution24, Cmd::SpeedTradeoff20, Cmd::FftLength32k, Cmd::Averages10})
        ASSERT_TRUE(Run(cmd)) << resources::CommandName(cmd);
    auto* fftWindow = qobject_cast<QComboBox*>(BarOf(Bar::Fft).qtControl(ControlId(Ctl::FftWindow)));
    // In Qt, setting the index alone does not emit activated, so the test emits it as a user's
    // pick would.
    fftWindow->setCurrentIndex(1);
    emit fftWindow->activated(1);
    // SPL mode turns the analyzer's top into 160 dB SPL, and the restore must bring it back to
    // dBu.
    ASSERT_EQ(BarOf(Bar::Analyzer).text(ControlId(Ctl::RtaDbTop)), "160 dB SPL");

    messages.queueAnswer(MsgAnswer::Ok);
    ASSERT_TRUE(Run(Cmd::RestoreDefaultSettings));
    struct Shown {
        Bar bar;
        Ctl control;
        const char* text;
    };
    // The texts as the bars format them, leading spaces included.
    const Shown shown[] = {
        {Bar::Generator, Ctl::GeneratorFrequency, " 1000"},
        {Bar::Generator, Ctl::GeneratorLevel, "-10.0"},
        {Bar::Analyzer, Ctl::RtaDbTop, "0 dBu"},  // the level range itself is kept
        {Bar::Analyzer, Ctl::RtaDbBottom, "-100 dBu"},
        {Bar::Analyzer, Ctl::RtaResolution, "1 Oct."},
        {Bar::Analyzer, Ctl::SpeedTradeoff, "80 Hz (fast)"},
        {Bar::Analyzer, Ctl::Averages, "    1"},
        {Bar::Fft, Ctl::FftLength, "8k samples"},
        {Bar::Fft, Ctl::FftWindow, "Black-Harris 2"},
        {Bar::Fft, Ctl::FftDbTop, "10 dBu"},
        {Bar::Fft, Ctl::FftDbBottom, "-140 dBu"},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(BarOf(s.bar).text(ControlId(s.control)), s.text) << "control " << ControlId(s.control);

    // The next start is checked to use the restored 1000 Hz and -10 dB.
    ASSERT_TRUE(Run(Cmd::GeneratorOnOff));
    EXPECT_EQ(App().m_generatorFrequency, 1000);
    EXPECT_EQ(App().m_generatorLevelDb, -10);
}

TEST_F(Restores, TheTestSystemsRestoreStopsTheInputAndSwitchesTheBarsAsItsModeCommandDoes) {
    ASSERT_TRUE(Start(appstate::kKelbBuild));
    // Switches to the scope display with the input running, so the restore has a running input and
    // a scope bar to undo.
    ASSERT_TRUE(Run(Cmd::ScopeMode));
    StartInput();
    ASSERT_TRUE(BarOf(Bar::Scope).isVisible());
    messages.queueAnswer(MsgAnswer::Ok);
    ASSERT_TRUE(Run(Cmd::RestoreImpedanceDefaults));
    EXPECT_EQ(App().m_inputRunning, 0);
    EXPECT_EQ(fake->openStreamCount(), 0);
    // The restore ends in the impedance display with its two bars shown, as the mode command for
    // that display shows them.
    EXPECT_EQ(App().m_displayMode, kImpedanceDisplay);
    EXPECT_FALSE(BarOf(Bar::Scope).isVisible());
    EXPECT_TRUE(BarOf(Bar::Impedance).isVisible());
    EXPECT_TRUE(BarOf(Bar::Parameters).isVisible());
}

TEST_F(Restores, AStartBetweenThePressesOrACancelRestoresNothing) {
    ASSERT_TRUE(Start());
    App().m_barsPerOctave = 24;
    // Two presses and then a start. The start clears both stages, so the press after it counts as
    // the first and asks nothing. Two more presses make three, and the third asks and is answered
    // with Cancel.
    Run(Cmd::EscapeKey);
    Run(Cmd::EscapeKey);
    StartInput();  // a start clears the stages
    Run(Cmd::EscapeKey);
    EXPECT_TRUE(messages.messages().empty());
    Run(Cmd::EscapeKey);
    messages.queueAnswer(MsgAnswer::Cancel);
    Run(Cmd::EscapeKey);
    EXPECT_EQ(messages.messages().size(), 1u);
    // Cancel keeps the 24 bars per octave, and the stages are cleared all the same.
    EXPECT_EQ(App().m_barsPerOctave, 24);
    EXPECT_EQ(App().m_escStage1 + App().m_escStage2 + App().m_escStage3, 0);
}

TEST_F(Restores, TheTestSystemsRestoreClearsTheWholeLeadCurveAndSetsItsBars) {
    ASSERT_TRUE(Start(appstate::kKelbBuild));
    // An FFT size of 4096, so the check covers lead-curve entries both inside and beyond that
    // size.
    Doc().m_z[0].m_fftSize = 4096;
    App().m_leadCalMagnitude.fill(0.4);
    App().m_leadCalPhase.fill(0.1);
    Doc().m_z[0].m_vasMethod = 3;
    messages.queueAnswer(MsgAnswer::Ok);
    ASSERT_TRUE(Run(Cmd::RestoreImpedanceDefaults));
    EXPECT_EQ(App().m_leadCalMagnitude[4095], 0);
    EXPECT_EQ(App().m_leadCalMagnitude[65535], 0);  // beyond the Workbench's FFT size too
    EXPECT_EQ(App().m_leadCalPhase[30000], 0);
    // The lead resistance goes back to 0.25 and the V(as) method to 1, and the bars show the
    // restored range and lead value.
    EXPECT_EQ(Doc().m_z[0].m_testLeadResistance, 0.25);
    EXPECT_EQ(Doc().m_z[0].m_vasMethod, 1);
    EXPECT_EQ(BarOf(Bar::Impedance).text(ControlId(Ctl::ZLowFreq)), "1 Hz");
    EXPECT_EQ(BarOf(Bar::Impedance).text(ControlId(Ctl::ZHighFreq)), "20 kHz");
    EXPECT_EQ(BarOf(Bar::Impedance).text(ControlId(Ctl::ZRange)), "50 Ohms");
    EXPECT_EQ(BarOf(Bar::Parameters).text(ControlId(Ctl::TestLeadResistance)), "0.25");
}

class Splash : public AppFixture {};

TEST_F(Splash, AboutShowsItOnceAndTheKeyThatClosesItDoesNothingElse) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(CSplashWnd::Current(), nullptr);  // "--no-splash"
    ASSERT_TRUE(Run(Cmd::AppAbout));
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->Window()->qtWindow()->isVisible());
    // A second About keeps the same window instead of opening another.
    Run(Cmd::AppAbout);
    EXPECT_EQ(CSplashWnd::Current(), splash);  // at most one

    // Alt+Space would start the analyzer: while the splash shows it only closes it.
    QWidget* window = BarOf(Bar::Analyzer).qtControl(ControlId(Ctl::Averages))->window();
    // The first Alt+Space only closes the splash and leaves the input stopped; the second, with no
    // splash left, starts the input.
    testsupport::pressKey(window, Qt::Key_Space, Qt::AltModifier);
    EXPECT_FALSE(splash->IsOpen());
    EXPECT_EQ(App().m_inputRunning, 0);
    testsupport::pressKey(window, Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(App().m_inputRunning, 1);
}

TEST_F(Splash, ThePictureCarriesTheVersionOfEachEdition) {
    for (const auto* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        // A bare app state for each edition, with no program started. OnPaint is called directly
        // on a recording context that keeps every text drawn.
        auto state = std::make_unique<CAppState>(*build, 1u);
        platform::RecordingDrawingContext dc;
        CSplashWnd::OnPaint(*state, dc);
        bool label = false, version = false;
        for (const auto& text : dc.Texts()) {
            // Both texts must be among those drawn: the right-aligned label, and the edition's
            // version at the logical point the test names.
            label |= text.text == "Version No.:" && text.align == platform::TextAlign::Right;
            version |= text.text == build->version && text.logical.x == 288 && text.logical.y == 266;
        }
        EXPECT_TRUE(label) << build->programName;
        EXPECT_TRUE(version) << build->programName;
    }
}

class FrameDialogs : public AppFixture {};

TEST_F(FrameDialogs, PreferencesKeepTheUsersNotesAndTheScopeOptionsActAtOnce) {
    ASSERT_TRUE(Start());
    App().m_autoNotes = 1;
    App().m_scopeLineMode = 1;
    CDocRTA& wb = Doc().m_rta[0];
    // The user's text, then a notes block line after CRLF; turning automatic notes off must leave
    // only the user's line.
    wb.m_notes = "my woofer\r\n.1. Project Filename: x\tPeak Hold: OFF";
    {
        platform::ScopedModalDriver driver([this](platform::ModalDialog& dialog) {
            // The dialog opens showing the line mode that was set to 1 above.
            EXPECT_TRUE(dialog.isChecked(ControlId(Ctl::ScopeLineMode)));
            testsupport::click(dialog.qtControl(ControlId(Ctl::UseAutomaticNotes)));
            testsupport::click(dialog.qtControl(ControlId(Ctl::PrintMeters)));
            testsupport::click(dialog.qtControl(platform::kIdOk));
        });
        ASSERT_TRUE(Run(Cmd::Preferences));
    }
    EXPECT_EQ(App().m_autoNotes, 0);
    EXPECT_EQ(wb.m_notes, "my woofer");
    // Taken after the first dialog, whose click changed it.
    const int printMeters = App().m_printMeters;
    {
        platform::ScopedModalDriver driver([this](platform::ModalDialog& dialog) {
            testsupport::click(dialog.qtControl(ControlId(Ctl::ScopeLineMode)));
            testsupport::click(dialog.qtControl(ControlId(Ctl::PrintMeters)));
            testsupport::click(dialog.qtControl(platform::kIdCancel));
        });
        // Cancel takes back the print-meters click, but the scope option took effect as soon as it
        // was clicked.
        Run(Cmd::Preferences);
    }
    EXPECT_EQ(App().m_scopeLineMode, 0);  // not undone by Cancel
    EXPECT_EQ(App().m_printMeters, printMeters);
}

}  // namespace
