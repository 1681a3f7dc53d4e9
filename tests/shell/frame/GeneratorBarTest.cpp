/*
 * Drives the generator bar through an AppFixture that starts the whole application on a fake audio
 * device. Each test types into edits, clicks spin arrows with Shift or Ctrl held, runs commands,
 * then checks the application's fields, the edits' texts, the streams the fake opened and the
 * measured output. The GeneratorBar helpers address the generator bar's controls by Ctl. OutputRms
 * pulls buffers from the stream opened last, so it needs the generator to be playing. The
 * comma-locale fixture repeats a level test to check that levels are still read and written with a
 * decimal point.
 */
#include "tests/shell/support/AppFixture.h"

#include "engine/audio/Waveform.h"
#include "tests/support/QtUser.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolButton>

#include <cmath>
#include <vector>

using platform::ModalDialog;
using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace {

class GeneratorBar : public AppFixture {
protected:
    // The arrow is clicked with the given modifiers held. A failing ASSERT here returns only from
    // this helper, and the calling test goes on.
    void Step(Ctl spin, bool up, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWidget* arrows = BarOf(Bar::Generator).qtControl(ControlId(spin));
        ASSERT_NE(arrows, nullptr);
        testsupport::clickWith(arrows->findChild<QToolButton*>(up ? "up" : "down"), keys);
    }
    void Type(Ctl edit, const char* text) {
        testsupport::typeInto(BarOf(Bar::Generator).qtControl(ControlId(edit)), text);
    }
    std::string Text(Ctl edit) { return BarOf(Bar::Generator).text(ControlId(edit)); }
    // The rms of what the playing generator puts out over its next 131072 frames (long
    // enough for the noises' level to settle).
    double OutputRms() {
        // This reads the request of the last stream the fake opened, so the generator has to be
        // playing.
        const engine::StreamRequest& stream = fake->streams().back().request;
        std::vector<float> output(stream.framesPerBuffer * static_cast<size_t>(stream.outputChannels));
        double sum = 0;
        size_t samples = 0;
        // The loop advances in whole buffers, so it delivers at least 131072 frames per channel
        // and more when framesPerBuffer does not divide that number.
        for (unsigned long frames = 0; frames < 131072; frames += stream.framesPerBuffer) {
            EXPECT_TRUE(fake->deliverOutput(output.data(), stream.framesPerBuffer));
            // Squares are summed over every channel's samples, and the result is the rms over all
            // of them.
            for (float sample : output) sum += double(sample) * sample;
            samples += output.size();
        }
        return std::sqrt(sum / double(samples));
    }
};

TEST_F(GeneratorBar, FrequencyStepsBySemitoneOctaveAndHertzWithinItsBounds) {
    ASSERT_TRUE(Start());
    App().m_outputSampleRate = 44100;
    Type(Ctl::GeneratorFrequency, "1000");
    // A plain up step is one semitone: 1000 · 2^(1/12) = 1059.463094. The sine follows that
    // frequency, and the edit shows it rounded in five places as " 1059".
    Step(Ctl::GeneratorFrequencySpin, true);
    EXPECT_NEAR(App().m_generatorFrequency, 1059.463094, 1e-9);
    EXPECT_EQ(App().m_sineFrequency, App().m_generatorFrequency);
    EXPECT_EQ(Text(Ctl::GeneratorFrequency), " 1059");
    Step(Ctl::GeneratorFrequencySpin, false, Qt::ControlModifier);  // " 1059" is within half a hertz: not taken
    EXPECT_NEAR(App().m_generatorFrequency, 1058.463094, 1e-9);

    Type(Ctl::GeneratorFrequency, "20000");
    // Shift steps an octave: 20000 doubles to 40000 and is clamped to half the sample rate, 44100
    // / 2 = 22050.
    Step(Ctl::GeneratorFrequencySpin, true, Qt::ShiftModifier);
    EXPECT_EQ(App().m_generatorFrequency, 22050);
    // Text that is no number keeps the frequency and is written over; a typed 0 is a value.
    Type(Ctl::GeneratorFrequency, "fast");
    // "fast" is no number, so the frequency stays 22050; the octave down gives 11025, and the edit
    // text is replaced.
    Step(Ctl::GeneratorFrequencySpin, false, Qt::ShiftModifier);
    EXPECT_EQ(App().m_generatorFrequency, 11025);
    EXPECT_EQ(Text(Ctl::GeneratorFrequency), "11025");
    Type(Ctl::GeneratorFrequency, "0");
    // The typed 0 is taken as the frequency; a semitone down from it ends at 5.
    Step(Ctl::GeneratorFrequencySpin, false);
    EXPECT_EQ(App().m_generatorFrequency, 5);
}

TEST_F(GeneratorBar, LevelStepsStayWithinBothBoundsAndReachThePlayingSine) {
    ASSERT_TRUE(Start());
    App().m_waveform = engine::kSine;
    Type(Ctl::GeneratorLevel, "-10");
    ASSERT_TRUE(Run(Cmd::GeneratorOnOff));
    const std::size_t streams = fake->streams().size();
    Type(Ctl::GeneratorLevel, "40");
    // The typed 40 is above the upper bound of 20, so the step down goes from 20 to 19.
    Step(Ctl::GeneratorLevelSpin, false);
    EXPECT_EQ(App().m_generatorLevelDb, 19);
    EXPECT_EQ(Text(Ctl::GeneratorLevel), "19.0");
    EXPECT_EQ(fake->streams().size(), streams + 1);  // the sine plays at the new level
    // Amplitude = 10^(19/20) · 0.774597 / output calibration, taken straight from the expected
    // value.
    EXPECT_NEAR(App().m_generatorAmplitude, std::pow(10.0, 19 / 20.0) * 0.774597 / App().m_outputCalibration, 1e-5);
    // Shift steps 10 dB: 19 + 10 = 29, clamped to 20. Below, -199.5 - 1 = -200.5 is clamped to
    // -200.
    Step(Ctl::GeneratorLevelSpin, true, Qt::ShiftModifier);
    EXPECT_EQ(App().m_generatorLevelDb, 20);
    Type(Ctl::GeneratorLevel, "-199.5");
    Step(Ctl::GeneratorLevelSpin, false);
    EXPECT_EQ(App().m_generatorLevelDb, -200);
}

TEST_F(GeneratorBar, ALevelStepReachesEveryWaveformWhileItPlays) {
    ASSERT_TRUE(Start());
    for (engine::GeneratorWaveform waveform : {engine::kSine, engine::kSquare, engine::kPinkNoise}) {
        SCOPED_TRACE(waveform);
        App().m_waveform = waveform;
        Type(Ctl::GeneratorLevel, "-10");
        ASSERT_TRUE(Run(Cmd::GeneratorOnOff));
        const double before = OutputRms();
        ASSERT_GT(before, 0);
        // A Shift step down is 10 dB, so the rms ratio measured before and after should come to
        // -10 dB within 0.5.
        Step(Ctl::GeneratorLevelSpin, false, Qt::ShiftModifier);
        EXPECT_NEAR(20 * std::log10(OutputRms() / before), -10, 0.5);
        // Running On/Off again stops the generator, so the next waveform starts from off.
        ASSERT_TRUE(Run(Cmd::GeneratorOnOff));
        ASSERT_EQ(App().m_generatorOn, 0);
    }
}

TEST_F(GeneratorBar, TheGeneratorStartTakesOnlyNumbersAndKeepsThemInBounds) {
    ASSERT_TRUE(Start());
    App().m_generatorFrequency = 440;
    App().m_generatorLevelDb = -20;
    Type(Ctl::GeneratorFrequency, "99999");
    Type(Ctl::GeneratorLevel, "loud");
    // Starting the generator reads both edits: 99999 is clamped to half the sample rate, and
    // "loud" keeps -20 and rewrites its edit as "-20.0".
    ASSERT_TRUE(Run(Cmd::GeneratorOnOff));
    EXPECT_EQ(App().m_generatorFrequency, App().m_outputSampleRate / 2);
    EXPECT_EQ(App().m_generatorLevelDb, -20);
    EXPECT_EQ(Text(Ctl::GeneratorLevel), "-20.0");
}

// Typed, the impedance-sweep level is taken as it stands up to +5 dBu, 0 dBu
// included; above, it is refused and the edit shows the level held before
// the entry began, selected. The arrows stop at +5 dBu going up and at
// -10 dBu going down, each only in its own direction.
TEST_F(GeneratorBar, TheTestSystemsSweepLevelIsTakenAsTypedAndItsArrowsStop) {
    ASSERT_TRUE(Start(appstate::kKelbBuild));
    // "12" is above +5: a range message appears and the level is 5, shown as "5.0".
    Type(Ctl::ZSweepLevel, "12");
    EXPECT_EQ(App().m_zSweepLevelDb, 5);
    EXPECT_EQ(messages.lastText(), "Please enter a number between -200 and 5.");
    EXPECT_EQ(Text(Ctl::ZSweepLevel), "5.0");
    const auto* level = qobject_cast<QLineEdit*>(BarOf(Bar::Generator).qtControl(ControlId(Ctl::ZSweepLevel)));
    EXPECT_EQ(level->selectedText().toStdString(), "5.0") << "selected: the next key replaces it";
    Type(Ctl::ZSweepLevel, "0");
    EXPECT_EQ(App().m_zSweepLevelDb, 0);
    messages.clear();
    // A lone "-" counts as a number still being typed: the level stays the same and no message is
    // shown.
    Type(Ctl::ZSweepLevel, "-");  // a number still being typed
    EXPECT_EQ(App().m_zSweepLevelDb, 0);
    EXPECT_TRUE(messages.messages().empty());
    Type(Ctl::ZSweepLevel, "-25.5");
    EXPECT_NEAR(App().m_zSweepLevelDb, -25.5, 1e-6);  // a negative level is kept to 7 decimals
    Step(Ctl::ZSweepLevelSpin, true);
    EXPECT_NEAR(App().m_zSweepLevelDb, -24.5, 1e-6);
    // Going down from -24.5, the arrow stops at -10.
    Step(Ctl::ZSweepLevelSpin, false);
    EXPECT_EQ(App().m_zSweepLevelDb, -10);
    EXPECT_EQ(Text(Ctl::ZSweepLevel), "-10.0");
    // Shift steps 10 dB: -10 goes to 0, and the next step stops at +5.
    Step(Ctl::ZSweepLevelSpin, true, Qt::ShiftModifier);
    EXPECT_EQ(App().m_zSweepLevelDb, 0);
    Step(Ctl::ZSweepLevelSpin, true, Qt::ShiftModifier);
    EXPECT_EQ(App().m_zSweepLevelDb, 5);
    // Text left unfinished gives way to the level in force when the entry ends.
    Type(Ctl::ZSweepLevel, "-");
    testsupport::pressKey(BarOf(Bar::Generator).qtControl(ControlId(Ctl::ZSweepLevel)), Qt::Key_Return);
    EXPECT_EQ(Text(Ctl::ZSweepLevel), "5.0");
}

TEST_F(GeneratorBar, DutyCycleTakesPercentsFrom0To100) {
    ASSERT_TRUE(Start());
    // The driver handles the dialog when it appears. It types the answer and clicks OK; for a
    // refused value it also clicks Cancel, because OK leaves the dialog up after the message.
    const auto answer = [this](const char* text, bool thenCancel) {
        return platform::ScopedModalDriver([this, text, thenCancel](ModalDialog& dialog) {
            testsupport::typeInto(dialog.qtControl(ControlId(Ctl::DutyPercent)), text);
            testsupport::click(dialog.qtControl(platform::kIdOk));
            if (thenCancel) testsupport::click(dialog.qtControl(platform::kIdCancel));
        });
    };
    {
        auto driver = answer("25", false);
        ASSERT_TRUE(Run(Cmd::DutyCycle));
    }
    // 25 percent is stored as the fraction 0.25.
    EXPECT_EQ(App().m_dutyCycle, 0.25);
    for (const char* refused : {"150", "100.5", "-1"}) {
        auto driver = answer(refused, true);
        // The result is not asserted here, because the dialog ends by Cancel.
        Run(Cmd::DutyCycle);
        EXPECT_EQ(App().m_dutyCycle, 0.25) << refused;
        EXPECT_EQ(messages.lastText(), "Please enter a number between 0 and 100.");
    }
}

using GeneratorBarUnderACommaLocale = UnderCommaLocale<GeneratorBar>;

TEST_F(GeneratorBarUnderACommaLocale, LevelsReadAndWriteADecimalPoint) {
    ASSERT_TRUE(Start());
    Type(Ctl::GeneratorLevel, "-10.25");
    // Ctrl steps 0.1 dB: -10.25 + 0.1 = -10.15. The edit shows one decimal, "-10.2", and starting
    // the generator reads that text back as -10.2.
    Step(Ctl::GeneratorLevelSpin, true, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(App().m_generatorLevelDb, -10.15);
    EXPECT_EQ(Text(Ctl::GeneratorLevel), "-10.2");
    ASSERT_TRUE(Run(Cmd::GeneratorOnOff));
    EXPECT_DOUBLE_EQ(App().m_generatorLevelDb, -10.2);
}

}  // namespace

namespace {

// The Edit menu acts on the notes, generator and averages edits while one has the focus.
TEST_F(GeneratorBar, EditCommandsActOnTheFocusedEditAndTheGeneratorStartRefocusesTheLastOne) {
    ASSERT_TRUE(Start());
    QWidget* window = Frame().qtWindow();
    // The frame's window must be active for setFocus to move the focus.
    QApplication::setActiveWindow(window);
    QWidget* level = BarOf(Bar::Generator).qtControl(ControlId(Ctl::GeneratorLevel));
    QWidget* frequency = BarOf(Bar::Generator).qtControl(ControlId(Ctl::GeneratorFrequency));
    QWidget* notes = BarOf(Bar::Notes).qtControl(ControlId(Ctl::Notes));
    level->setFocus();
    testsupport::typeInto(level, "-6");
    ASSERT_EQ(QApplication::focusWidget(), level);
    EXPECT_TRUE(Status(Cmd::EditCut).enabled());
    qobject_cast<QLineEdit*>(level)->selectAll();
    // With all of "-6" selected, Cut leaves the edit empty and puts the text on the clipboard for
    // the Paste below.
    ASSERT_TRUE(Run(Cmd::EditCut));
    EXPECT_EQ(Text(Ctl::GeneratorLevel), "");
    notes->setFocus();
    ASSERT_TRUE(Run(Cmd::EditPaste));
    EXPECT_NE(Doc().m_rta[0].m_notes.find("-6"), std::string::npos);  // pasted text is stored as typed text

    // The level lost the focus last: the generator start gives it back with its text selected.
    Type(Ctl::GeneratorLevel, "-6");
    // The level is the generator edit that loses the focus last, when the focus moves on to the
    // averages box; the start gives the focus back to the level and selects its text.
    frequency->setFocus();
    level->setFocus();
    BarOf(resources::Bar::Analyzer).qtControl(ControlId(Ctl::Averages))->setFocus();
    ASSERT_TRUE(Run(Cmd::GeneratorOnOff));
    EXPECT_EQ(QApplication::focusWidget(), level);
    EXPECT_EQ(qobject_cast<QLineEdit*>(level)->selectedText(), "-6");

    BarOf(resources::Bar::Scope).qtControl(ControlId(Ctl::AutoTrigger))->setFocus();
    // AutoTrigger is not an edit, so Copy is disabled while it has the focus.
    EXPECT_FALSE(Status(Cmd::EditCopy).enabled());
}

TEST_F(GeneratorBar, QuickSweepGivesTheEditThatLostTheFocusLastItBackWithItsTextSelected) {
    ASSERT_TRUE(Start());
    QApplication::setActiveWindow(Frame().qtWindow());
    QWidget* frequency = BarOf(Bar::Generator).qtControl(ControlId(Ctl::GeneratorFrequency));
    Type(Ctl::GeneratorFrequency, "440");
    frequency->setFocus();
    // The frequency edit loses the focus to the averages box, and the sweep's start gives the
    // focus back to the frequency edit.
    BarOf(Bar::Analyzer).qtControl(ControlId(Ctl::Averages))->setFocus();
    ASSERT_TRUE(Run(Cmd::QuickSweep));
    ASSERT_EQ(App().m_measurementRunning, 1);
    EXPECT_EQ(QApplication::focusWidget(), frequency);
    EXPECT_EQ(qobject_cast<QLineEdit*>(frequency)->selectedText(), "440");
    // Stopping the input ends the sweep, so the test leaves no measurement running.
    ASSERT_TRUE(Run(Cmd::StopAudioInput));  // the sweep ends
}

}  // namespace
