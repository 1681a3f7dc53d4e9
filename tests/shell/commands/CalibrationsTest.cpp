/*
 * These tests drive each calibration dialog and check the stored calibration, the messages and
 * what survives a restart. Answer builds a modal driver that runs when the dialog opens: it
 * records the edit's initial text in `shown`, types the reply and clicks a button. Feed pushes a
 * continuous 1 kHz, 44.1 kHz sine through the fake stream, with one render tick per buffer.
 * FeedUntilMetered repeats Feed until the view reports an RMS level. A comma-locale variant checks
 * that the dialogs still read and write a decimal point.
 */
#include "shell/sequences/MeasurementSequences.h"
#include "tests/shell/support/AppFixture.h"

#include "engine/audio/Waveform.h"
#include "engine/dsp/LevelMeter.h"
#include "platform/core/NumberText.h"
#include "tests/support/QtUser.h"

#include <cmath>
#include <vector>

using platform::ModalDialog;
using resources::Cmd;
using resources::Ctl;

namespace {

class CalibrationCommands : public AppFixture {
protected:
    // The user types `text` into the dialog's edit `edit` and presses `button`.
    platform::ScopedModalDriver Answer(Ctl edit, std::string text, int button = platform::kIdOk) {
        // The lambda captures by copy, so the driver can run after Answer has returned.
        return platform::ScopedModalDriver([this, edit, text, button](ModalDialog& dialog) {
            shown = dialog.text(ControlId(edit));
            testsupport::typeInto(dialog.qtControl(ControlId(edit)), QString::fromStdString(text));
            testsupport::click(dialog.qtControl(button));
        });
    }
    void GeneratorOnAtMinus10Dbu() {
        App().m_waveform = engine::kSine;
        BarOf(resources::Bar::Generator).setText(ControlId(Ctl::GeneratorLevel), "-10.0");
        ASSERT_TRUE(Run(Cmd::GeneratorOnOff));
        ASSERT_EQ(App().m_generatorOn, 1);
        // This is the generator's raw amplitude for -10 dBu under the default output calibration.
        // The line-out calibration is the entered volts divided by it: 0.25 / 0.2091629 ≈ 1.19524.
        ASSERT_NEAR(App().m_generatorAmplitude, 0.2091629, 5e-8);
    }
    // Buffers of a 1 kHz sine of raw peak `peak` into the running analyzer, each with a render tick.
    void Feed(double peak, int buffers) {
        // Buffers match the frames per buffer requested by the last stream opened.
        const unsigned long frames = fake->streams().back().request.framesPerBuffer;
        std::vector<float> input(2 * frames);
        for (int b = 0; b < buffers; ++b) {
            // Both channels get the same sample. Counting from m_fed keeps the phase continuous
            // across buffers and calls.
            for (unsigned long n = 0; n < frames; ++n)
                input[2 * n] = input[2 * n + 1] =
                    float(peak * std::sin(2 * M_PI * 1000.0 * double(m_fed + n) / 44100.0));
            m_fed += frames;
            ASSERT_TRUE(fake->deliverInput(input.data(), frames));
            // The render tick is what lets the meters take up the delivered input.
            App().Hooks().renderTick(App());
        }
    }
    // Feeds until the meters have measured a level; the buffers that took (0: none came).
    int FeedUntilMetered(double peak) {
        // The loop gives up after 1000 buffers and returns 0 then.
        for (int buffers = 1; buffers <= 1000; ++buffers) {
            Feed(peak, 1);
            if (View().m_levelRawRms > 0) return buffers;
        }
        return 0;
    }
    std::string shown;
    unsigned long m_fed = 0;
};

TEST_F(CalibrationCommands, LineOutTakesTheReadingWhileTheSineIsPlayingAndPlaysOn) {
    ASSERT_TRUE(Start());
    GeneratorOnAtMinus10Dbu();
    const auto streams = fake->streams().size();
    {
        auto answer = Answer(Ctl::LineOutVolts, "0.25");
        ASSERT_TRUE(Run(Cmd::LineOutCalibration));
    }
    // The volts field opens at 0.
    EXPECT_EQ(shown, "0");
    EXPECT_NEAR(App().m_outputCalibration, 1.19524087, 5e-8);
    EXPECT_EQ(App().m_generatorOn, 1);
    // The playing generator is restarted with an amplitude scaled by the old over the new
    // calibration. For example, 0.2091629 × 1.17109258 / 1.19524087 keeps the output at -10 dBu.
    EXPECT_EQ(fake->streams().size(), streams + 1);  // played again with the new calibration
    EXPECT_NEAR(App().m_generatorAmplitude, 0.2091629 * 1.17109258 / 1.19524087, 5e-8);
}

TEST_F(CalibrationCommands, LineOutWithoutTheSineKeepsTheCalibrationAndTheGeneratorOff) {
    ASSERT_TRUE(Start());
    const double before = App().m_outputCalibration;
    {
        auto answer = Answer(Ctl::LineOutVolts, "0.25");
        Run(Cmd::LineOutCalibration);
    }
    EXPECT_EQ(App().m_outputCalibration, before);
    EXPECT_EQ(App().m_generatorOn, 0);
    // Without a playing sine, the only result is one message.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_NE(messages.lastText().find("not playing a sine wave"), std::string::npos);
}

TEST_F(CalibrationCommands, RestoreButtonsPutTheDefaultsBackAndCloseAsCancelled) {
    ASSERT_TRUE(Start());
    App().m_outputCalibration = 2;
    App().m_dvmLevelCal = 5;
    {
        // The third argument is the button clicked. Here it is the restore button instead of OK.
        auto answer = Answer(Ctl::LineOutVolts, "1", ControlId(Ctl::LineOutRestore));
        Run(Cmd::LineOutCalibration);
    }
    {
        auto answer = Answer(Ctl::LineInVolts, "1", ControlId(Ctl::LineInRestore));
        Run(Cmd::LineInputCalibration);
    }
    // A restore sets the defaults and closes as cancelled, so no calibration run follows and no
    // message appears.
    EXPECT_DOUBLE_EQ(App().m_outputCalibration, 1.17109258);
    EXPECT_DOUBLE_EQ(App().m_dvmLevelCal, 3450.3651);
    EXPECT_TRUE(messages.messages().empty());  // no run after a restore
}

TEST_F(CalibrationCommands, LineInNeedsAMeasuredInput) {
    ASSERT_TRUE(Start());
    const double before = App().m_dvmLevelCal;
    {
        auto answer = Answer(Ctl::LineInVolts, "0.3456");
        // With no measured input RMS, the line-in calibration is refused with one message.
        Run(Cmd::LineInputCalibration);
    }
    EXPECT_EQ(App().m_dvmLevelCal, before);
    EXPECT_EQ(messages.messages().size(), 1u);

    View().m_levelRawRms = 0.1;
    {
        auto answer = Answer(Ctl::LineInVolts, "0.3456");
        Run(Cmd::LineInputCalibration);
    }
    // The line-in calibration is millivolts per raw RMS unit: 345.6 mV / 0.1 = 3456.
    EXPECT_DOUBLE_EQ(App().m_dvmLevelCal, 3456.0);
}

TEST_F(CalibrationCommands, SplWhileRunningMakesTheMeterReadTheEnteredLevel) {
    ASSERT_TRUE(Start());
    // Stopped: OK changes nothing.
    {
        auto answer = Answer(Ctl::SplCalValue, "94");
        Run(Cmd::SplCalibration);
    }
    // 90 is the SPL offset the app keeps when the dialog changes nothing.
    EXPECT_EQ(App().m_splCal, 90);

    StartInput();
    // A sine of -30 dBu at the line input: its raw peak by the line-input calibration (mV per raw unit).
    const double minus30Dbu = std::sqrt(2.0) * 774.597 * std::pow(10.0, -30 / 20.0) / App().m_dvmLevelCal;
    const int buffersPerReading = FeedUntilMetered(minus30Dbu);
    ASSERT_GT(buffersPerReading, 0);
    {
        auto answer = Answer(Ctl::SplCalValue, "94");
        Run(Cmd::SplCalibration);
    }
    // The offset is the entered SPL minus the measured dBu: 94 − (−30) = 124.
    EXPECT_NEAR(App().m_splCal, 124, 0.01);
    EXPECT_EQ(Doc().m_rta[0].m_splCal, App().m_splCal);
    // Twice the voltage at the microphone reads 6 dB more on the calibrated scale.
    Feed(2 * minus30Dbu, 3 * buffersPerReading);
    ASSERT_TRUE(Run(Cmd::SplMode));
    App().Hooks().renderTick(App());
    // The calibrated reading should rise by 20·log10(2) ≈ 6.02 dB.
    EXPECT_NEAR(View().m_meters.levelDbu + View().m_meters.splCal, 94 + 20 * std::log10(2.0), 0.01);
}

TEST_F(CalibrationCommands, SplRestoreReachesTheMeterAtOnceAndAZeroKeepsIt) {
    ASSERT_TRUE(Start());
    StartInput();
    const int buffersPerReading = FeedUntilMetered(0.01);
    ASSERT_GT(buffersPerReading, 0);
    {
        auto answer = Answer(Ctl::SplCalValue, "94");
        Run(Cmd::SplCalibration);
    }
    ASSERT_NE(App().m_splCal, 90);
    platform::ScopedModalDriver driver([&](ModalDialog& dialog) {
        testsupport::click(dialog.qtControl(ControlId(Ctl::SplCalRestore)));
        EXPECT_EQ(App().m_splCal, 90);
        // The analyzer keeps running while the dialog is modal. The restored offset must reach the
        // meters before OK.
        Feed(0.01, buffersPerReading);  // the analyzer runs on under the dialog
        EXPECT_EQ(View().m_meters.splCal, 90);
        testsupport::click(dialog.qtControl(platform::kIdOk));  // the field still reads 0
    });
    Run(Cmd::SplCalibration);
    EXPECT_EQ(App().m_splCal, 90);
    EXPECT_EQ(Doc().m_rta[0].m_splCal, 90);
}

// What the settings file could not give back at the next start is refused
// when it is made, with a word; what it keeps comes back after a restart.
TEST_F(CalibrationCommands, ACalibrationTheSettingsCannotKeepIsRefusedWhenMade) {
    ASSERT_TRUE(Start());
    GeneratorOnAtMinus10Dbu();
    View().m_levelRawRms = 0.02;
    const struct {
        Cmd command;
        Ctl edit;
        const char* reading;
        double CAppState::*field;
        double calibration;  // what the calibration is then; 0: refused, the old one stays
    } cases[] = {
        {Cmd::LineOutCalibration, Ctl::LineOutVolts, "10", &CAppState::m_outputCalibration, 0},  // 47.8
        {Cmd::LineOutCalibration, Ctl::LineOutVolts, "8.9", &CAppState::m_outputCalibration, 8.9 / 0.2091629},
        {Cmd::LineInputCalibration, Ctl::LineInVolts, "30", &CAppState::m_dvmLevelCal, 0},  // 1.5e6
        {Cmd::LineInputCalibration, Ctl::LineInVolts, "10", &CAppState::m_dvmLevelCal, 5e5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading);
        const double before = App().*c.field;
        messages.clear();
        {
            auto answer = Answer(c.edit, c.reading);
            ASSERT_TRUE(Run(c.command));
        }
        if (c.calibration == 0) {
            EXPECT_EQ(App().*c.field, before);
            ASSERT_EQ(messages.messages().size(), 1u);
            EXPECT_NE(messages.lastText().find("the settings keep"), std::string::npos) << messages.lastText();
        } else {
            EXPECT_NEAR(App().*c.field, c.calibration, 1e-4);
            EXPECT_TRUE(messages.messages().empty());
        }
    }

    // An SPL of 10 dB read at +20 dBu: an offset below zero.
    ASSERT_TRUE(Run(Cmd::GeneratorOnOff));
    StartInput();
    View().m_levelRawRms = 0;
    // 774.597 mV × 10 RMS is +20 dBu. Entering 10 dB SPL then gives an offset of 10 − 20 = −10,
    // below the allowed range.
    ASSERT_GT(FeedUntilMetered(std::sqrt(2.0) * 774.597 * 10 / App().m_dvmLevelCal), 0);
    {
        auto answer = Answer(Ctl::SplCalValue, "10");
        Run(Cmd::SplCalibration);
    }
    EXPECT_EQ(App().m_splCal, 90);
    EXPECT_EQ(Doc().m_rta[0].m_splCal, 90);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_NE(messages.lastText().find("from 0.001 dB to 300 dB"), std::string::npos) << messages.lastText();

    Exit();
    // The app restarts from the settings text the first run wrote, so only the kept calibrations
    // come back.
    ASSERT_TRUE(Start(appstate::kQuorvixBuild, SettingsText()));
    EXPECT_NEAR(App().m_outputCalibration, 8.9 / 0.2091629, 1e-4);
    EXPECT_NEAR(App().m_dvmLevelCal, 5e5, 1e-6);
    EXPECT_EQ(App().m_splCal, 90);
}

TEST_F(CalibrationCommands, SoundSystemRunsQuickSweepOrPutsTheFlagsBack) {
    ASSERT_TRUE(Start());
    App().m_sysCalUsed = 1;
    platform::ScopedModalDriver ok([](ModalDialog& dialog) { testsupport::click(dialog.qtControl(platform::kIdOk)); });
    // When the sweep's streams fail to open, the measurement does not start and both sound-system
    // flags are put back.
    fake->openResult = -9999;  // the sweep's streams do not open
    ASSERT_TRUE(Run(Cmd::SoundSystemCalibration));
    EXPECT_EQ(App().m_measurementRunning, 0);
    EXPECT_EQ(App().m_sysCalUsed, 1);
    EXPECT_EQ(App().m_sysCalPending, 0);

    fake->openResult = 0;
    messages.clear();
    ASSERT_TRUE(Run(Cmd::SoundSystemCalibration));
    // On success, the stored correction is switched off for the sweep and marked pending.
    EXPECT_EQ(App().m_measurementRunning, 1);  // Quick Sweep measures without the old correction
    EXPECT_EQ(App().m_sysCalUsed, 0);
    EXPECT_EQ(App().m_sysCalPending, 1);
}

TEST_F(CalibrationCommands, ImpedanceCalibrationEditsACopyAndRefusesWhatNoResistorIs) {
    ASSERT_TRUE(Start(appstate::kKelbBuild));
    App().m_calResistor = 1.0;
    App().m_impedanceCalFactor = 1.1;
    platform::ScopedModalDriver refused([this](ModalDialog& dialog) {
        // "0" and "3" fall outside 0.5 to 2, and "x" is not a number. Each OK gives one message,
        // and Cancel then keeps the old values.
        for (const char* text : {"0", "3", "x"}) {
            testsupport::typeInto(dialog.qtControl(ControlId(Ctl::CalResistor)), text);
            testsupport::click(dialog.qtControl(platform::kIdOk));
        }
        testsupport::click(dialog.qtControl(platform::kIdCancel));
    });
    Run(Cmd::ImpedanceCalibration);
    EXPECT_EQ(App().m_calResistor, 1.0);
    EXPECT_EQ(App().m_impedanceCalFactor, 1.1);
    EXPECT_EQ(messages.messages().size(), 3u);
    EXPECT_EQ(messages.messages()[0].text, "Please enter a number between 0.5 and 2.");
    EXPECT_EQ(messages.lastText(), "Please enter a number.");
}

TEST_F(CalibrationCommands, ImpedanceCalibrationStartsTheRunOrKeepsTheFactor) {
    ASSERT_TRUE(Start(appstate::kKelbBuild));
    App().m_impedanceCalFactor = 1.1;
    // With the sound card's start refused, the entered resistor is still stored. The factor stays
    // as it was.
    fake->startResult = -1;  // the sound card refuses: the run does not start
    {
        auto answer = Answer(Ctl::CalResistor, "0.82");
        Run(Cmd::ImpedanceCalibration);
    }
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(App().m_calResistor, 0.82);
    EXPECT_EQ(App().m_impedanceCalFactor, 1.1);

    fake->startResult = 0;
    shell::MeasurementSequences& sequences = shell::SequencesOf(App());
    {
        auto answer = Answer(Ctl::CalResistor, "1.2");
        Run(Cmd::ImpedanceCalibration);
    }
    EXPECT_EQ(sequences.Runner().RunningName(), "Impedance Calibration");
    // A started run measures with a factor of 1.0 and saves the old factor. Cancel restores the
    // saved one.
    EXPECT_EQ(App().m_impedanceCalFactor, 1.0);
    EXPECT_EQ(App().m_previousImpedanceCalFactor, 1.1);
    sequences.Runner().Cancel();  // the user's Stop: the old factor comes back
    EXPECT_EQ(App().m_impedanceCalFactor, 1.1);
    EXPECT_FALSE(sequences.Runner().Running());

    {
        // The restore button resets the factor to 1.0 without starting a run.
        auto answer = Answer(Ctl::CalResistor, "1", ControlId(Ctl::ImpedanceCalRestore));
        Run(Cmd::ImpedanceCalibration);
    }
    EXPECT_FALSE(sequences.Runner().Running());
    EXPECT_EQ(App().m_impedanceCalFactor, 1.0);
}

using CalibrationsUnderACommaLocale = UnderCommaLocale<CalibrationCommands>;

TEST_F(CalibrationsUnderACommaLocale, DialogsReadAndWriteADecimalPoint) {
    ASSERT_TRUE(Start());
    GeneratorOnAtMinus10Dbu();
    {
        auto answer = Answer(Ctl::LineOutVolts, "0.25");
        Run(Cmd::LineOutCalibration);
    }
    EXPECT_NEAR(App().m_outputCalibration, 1.19524087, 5e-8);
    App().m_calResistor = 0.25 + 1;
    {
        auto answer = Answer(Ctl::CalResistor, "0.75");
        Run(Cmd::ImpedanceCalibration);
    }
    // The field shows 1.25 with a point, not a comma, and 0.75 is read back correctly.
    EXPECT_EQ(shown, "1.25");
    EXPECT_EQ(App().m_calResistor, 0.75);
    EXPECT_TRUE(messages.messages().empty());
}

}  // namespace
