// While a measurement sequence runs, a command that would stop, start or
// restart the input or the generator, or change the sizes the sweep runs
// with, is greyed and refused: none opens a plain stream in place of the
// sweep's, so the sweep ends as it should and nothing it puts back undoes
// what the user did. Notes typed meanwhile are the user's own edit: kept.

#include "tests/shell/support/AppFixture.h"

#include "shell/audio/AudioCommands.h"
#include "shell/sequences/MeasurementSequences.h"
#include "tests/shell/support/JigWire.h"
#include "tests/support/QtUser.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using resources::Cmd;

namespace {

class CommandsDuringASequence : public AppFixture {
protected:
    static shell::MeasurementSequences& Sequences(CApp& app) { return shell::SequencesOf(app); }

    // The running sweep's full-duplex stream is still the one open, and nothing else is.
    void ExpectTheSweepsStreamAlone() {
        EXPECT_TRUE(Sequences(App()).Runner().Running());
        ASSERT_EQ(fake->openStreamCount(), 1);
        const engine::StreamRequest& newest = fake->streams().back().request;
        EXPECT_GT(newest.inputChannels, 0);
        EXPECT_GT(newest.outputChannels, 0);
        EXPECT_EQ(App().m_measurementRunning, 1);
    }

    // Full-duplex buffers of a 1 kHz tone, each with a render tick.
    void Deliver(int buffers) {
        const unsigned long frames = fake->streams().back().request.framesPerBuffer;
        std::vector<float> input(2 * frames), output(2 * frames);
        for (unsigned long n = 0; n < frames; ++n)
            input[2 * n] = input[2 * n + 1] = float(0.1 * std::sin(2 * M_PI * 1000.0 * double(n) / 44100.0));
        for (int b = 0; b < buffers; ++b) {
            ASSERT_TRUE(fake->deliverDuplex(input.data(), output.data(), frames));
            App().Hooks().renderTick(App());
        }
    }
};

TEST_F(CommandsDuringASequence, ThoseThatWouldTakeTheSweepsStreamsAreGreyedAndRefused) {
    ASSERT_TRUE(Start());
    const Cmd held[] = {
        Cmd::RestoreDefaultSettings,
        Cmd::EscapeKey,
        Cmd::RtaResolution1,
        Cmd::RtaResolution12,
        Cmd::SpeedTradeoff20,
        Cmd::SpeedTradeoff80,
        Cmd::AudioDeviceSelection,
        Cmd::CpuSpeed1,
        Cmd::InputRate48000,
        Cmd::OutputRate96000,
        Cmd::GeneratorOnOff,
        Cmd::WaveWhiteNoise,
        Cmd::Sweep4k,
        Cmd::QuickSweep,
        Cmd::DutyCycle,
        Cmd::LineOutCalibration,
        Cmd::SoundSystemCalibration,
        Cmd::TimePerDiv1ms,
        Cmd::AnalyzerRight,
        Cmd::FftLength4k,
        Cmd::ScopeMode,
        Cmd::FftMode,
        Cmd::RtaMode,
        Cmd::ImpedanceSweep,
    };
    // A command that got through would open its dialog: count it, leave it cancelled.
    int dialogs = 0;
    platform::ScopedModalDriver noDialog([&dialogs](platform::ModalDialog&) { ++dialogs; });
    shell::AudioCommandsOf(App()).runDeviceDialog = [&dialogs](const platform::ChoiceDialogRequest&) {
        ++dialogs;
        return std::optional<std::vector<int>>();
    };
    ASSERT_TRUE(Run(Cmd::QuickSweep));
    ExpectTheSweepsStreamAlone();
    const int barsPerOctave = App().m_barsPerOctave;
    const int fftSize = App().m_analyzerFftSize;
    for (Cmd cmd : held) {
        SCOPED_TRACE(resources::CommandName(cmd));
        EXPECT_FALSE(Status(cmd).enabled());
        for (int press = 0; press < 3; ++press) Run(cmd);  // Esc counts to three
        ExpectTheSweepsStreamAlone();
        EXPECT_EQ(App().m_barsPerOctave, barsPerOctave);
        EXPECT_EQ(App().m_analyzerFftSize, fftSize);
    }
    Deliver(9);
    EXPECT_FALSE(Sequences(App()).Runner().Running());
    EXPECT_EQ(Sequences(App()).Runner().LastEnd(), engine::procedures::SequenceEnd::Completed);
    EXPECT_TRUE(messages.messages().empty()) << messages.lastText();
    EXPECT_EQ(dialogs, 0);
    // Over, the commands are there again.
    EXPECT_TRUE(Status(Cmd::RestoreDefaultSettings).enabled());
    EXPECT_TRUE(Status(Cmd::RtaResolution1).enabled());
}

TEST_F(CommandsDuringASequence, TheTestSystemsRestoreWaitsForTheImpedanceSweep) {
    ASSERT_TRUE(Start(appstate::kKelbBuild));
    ASSERT_TRUE(Run(Cmd::ImpedanceSweep));
    ExpectTheSweepsStreamAlone();
    for (Cmd cmd : {Cmd::RestoreImpedanceDefaults, Cmd::ScopeMode, Cmd::Sweep8k}) {
        SCOPED_TRACE(resources::CommandName(cmd));
        EXPECT_FALSE(Status(cmd).enabled());
        Run(cmd);
        ExpectTheSweepsStreamAlone();
    }
    EXPECT_TRUE(messages.messages().empty()) << messages.lastText();
}

// The view drew Memory 3, so the notes bar shows its notes; the user types
// there while the sweep runs. The fixture's check fails the test on a change
// the sweep's end takes for one it did not declare.
TEST_F(CommandsDuringASequence, NotesTypedIntoAShownMemoryAreKeptAndMarkTheProject) {
    const auto typeIntoTheNotesBar = [this] {
        testsupport::typeInto(BarOf(resources::Bar::Notes).qtControl(ControlId(resources::Ctl::Notes)), "typed");
    };
    const struct {
        const appstate::EditionBuild* build;
        Cmd sweep;
    } cases[] = {{&appstate::kQuorvixBuild, Cmd::QuickSweep}, {&appstate::kKelbBuild, Cmd::ImpedanceSweep}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build->programName);
        ForgetSettings();
        ASSERT_TRUE(Start(*c.build));
        const bool testSystem = App().IsTestSystem();
        (testSystem ? Doc().m_z[3].m_hasData : Doc().m_rta[3].m_hasData) = 1;
        const std::string& notes =
            testSystem ? std::as_const(Doc().m_z)[3].m_notes : std::as_const(Doc().m_rta)[3].m_notes;
        Doc().SetModifiedFlag(false);
        ASSERT_TRUE(Run(c.sweep));
        ExpectTheSweepsStreamAlone();
        Frame().ShowRecordNotes(&notes, notes);
        typeIntoTheNotesBar();
        EXPECT_TRUE(Doc().IsModified());
        if (testSystem) {
            JigWire jig(testsupport::JigDevice::resistor(8), App().m_inputSampleRate);
            for (int b = 0; b < 11 && Sequences(App()).Runner().Running(); ++b) jig.Deliver(App(), *fake, 1);
        } else {
            Deliver(9);
        }
        EXPECT_FALSE(Sequences(App()).Runner().Running());
        EXPECT_EQ(Sequences(App()).Runner().LastEnd(), engine::procedures::SequenceEnd::Completed)
            << messages.lastText();
        EXPECT_NE(notes.find("typed"), std::string::npos) << notes;
        EXPECT_TRUE(Doc().IsModified());
        Exit();
    }
}

}  // namespace
