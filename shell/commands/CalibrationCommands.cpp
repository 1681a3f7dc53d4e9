// The calibration commands: line output, line input, SPL, sound system and
// impedance. A reading that cannot make a usable calibration keeps the one
// in force, and so does a run that does not start; so does a calibration the
// settings file could not give back at the next start, with a word. Also the
// loading of the calibration files at start.

#include "engine/audio/Waveform.h"
#include "memories/AppDoc.h"
#include "memories/CalibrationFiles.h"
#include "platform/core/MessageService.h"
#include "platform/core/NumberText.h"
#include "platform/core/Paths.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/commands/RelativeMode.h"
#include "shell/dialogs/CalibrationDialogs.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "shell/sequences/MeasurementSequences.h"
#include "state/Calibrations.h"
#include "state/SettingsTable.h"
#include "view/AppView.h"

using resources::Cmd;

namespace shell {
namespace {

bool MeasurementStarted(const CApp& app) { return app.m_measurementRunning || app.m_impedanceSweepRunning; }

// How a calibration the settings file cannot keep is refused.
struct Refusal {
    const char* subject;  // what was not calibrated
    const char* value;    // what the reading gives
    const char* range;    // what the settings keep
    const char* unit;
    const char* check;  // what the user looks at again
};

constexpr Refusal kLineOutRefusal{"The line output was not calibrated", "a calibration factor", "factors", "",
                                  "the connections"};
constexpr Refusal kLineInRefusal{"The line input was not calibrated", "a calibration", "calibrations", "",
                                 "the input level"};
constexpr Refusal kSplRefusal{"The SPL calibration was not changed", "an offset", "offsets", " dB", "the input level"};

// Whether the settings file gives `value` of the calibration `field` back at
// the next start; if not, the user is told what it keeps (and the caller
// keeps the calibration in force).
bool SettingsKeep(const CApp& app, double CAppState::*field, double value, const Refusal& refusal) {
    const appstate::settings::Key* key = appstate::settings::KeyOf(app, field);
    if (key == nullptr || appstate::settings::Keeps(*key, value)) return true;
    const auto [smallest, largest] = appstate::settings::KeptRange(*key);
    const auto number = [&refusal](double v) { return platform::formatNumber("%.4G", v) + refusal.unit; };
    platform::showMessage(std::string(refusal.subject) + ": the reading gives " + refusal.value + " of " +
                          number(value) + ", and the settings keep " + refusal.range + " from " + number(smallest) +
                          " to " + number(largest) + " only.\nCheck the reading and " + refusal.check +
                          " and try again.");
    return false;
}

void OnLineOutCalibration(CApp& app) {
    CLineOutCal dialog(app);
    if (dialog.DoModal() != DialogResult::Ok) return;
    // The amplitude is only what the output plays while the sine generator runs.
    if (!app.m_generatorOn || app.m_waveform != engine::kSine) {
        platform::showMessage(
            "The line output was not calibrated: the generator was not playing a sine wave.\n"
            "Turn the generator on with a sine wave, read the voltage and try again.");
        return;
    }
    const auto calibration = appstate::LineOutCalibration(dialog.m_value, app.m_generatorAmplitude);
    if (calibration && SettingsKeep(app, &CAppState::m_outputCalibration, *calibration, kLineOutRefusal))
        app.m_outputCalibration = *calibration;
    // Played again, so that the new calibration is heard at once.
    AudioCommandsOf(app).StopGenerator();
    AudioCommandsOf(app).OnGeneratorOnOff();
}

void OnLineInputCalibration(CApp& app) {
    CLineInCal dialog(app);
    if (dialog.DoModal() != DialogResult::Ok || !(dialog.m_value > 0)) return;
    const double rawRms = app.m_pView ? app.m_pView->m_levelRawRms : 0;
    if (auto calibration = appstate::LineInCalibration(dialog.m_value, rawRms)) {
        if (SettingsKeep(app, &CAppState::m_dvmLevelCal, *calibration, kLineInRefusal))
            app.m_dvmLevelCal = *calibration;
        return;
    }
    platform::showMessage(
        "The line input was not calibrated: no input level has been measured.\n"
        "Start the analyzer with the calibration signal at the line input and try again.");
}

void OnSplCalibration(CApp& app) {
    CSPL_Cal dialog(app);
    if (dialog.DoModal() != DialogResult::Ok || !app.m_inputRunning || !app.m_pView) return;
    const auto calibration = appstate::SplCalibration(dialog.m_value, app.m_pView->m_meters.levelDbu);
    if (calibration && SettingsKeep(app, &CAppState::m_splCal, *calibration, kSplRefusal))
        TakeSplCalibration(app, *calibration);
}

void OnSoundSystemCalibration(CApp& app) {
    platform::ModalDialog dialog(
        resources::DialogTemplate(resources::EditionFromId(app.m_editionId), resources::Dialog::SoundSysCal));
    if (dialog.DoModal() != DialogResult::Ok) return;
    if (app.m_relativeMode) ToggleRelativeMode(app);
    // The sweep measures without the old correction; its end makes the new one,
    // and a sweep that does not start or does not end keeps the old one.
    app.m_sysCalPending = 1;
    app.Commands().execute(app.Id(Cmd::QuickSweep));
    if (!MeasurementStarted(app)) app.m_sysCalPending = 0;
}

void OnImpedanceCalibration(CApp& app) {
    CZCalDialog dialog(app);
    dialog.Dialog().onClicked(platform::kIdOk, [&app, &dialog] {
        if (!dialog.Dialog().UpdateData(true)) return;
        app.m_calResistor = dialog.m_value;
        // The resistor measured with the factor 1.0; a run that does not start keeps the factor.
        ProceduresOf(app).StartImpedanceCalibration();
        dialog.Dialog().EndDialog(DialogResult::Ok);
    });
    dialog.DoModal();
}

}  // namespace
}  // namespace shell

void BindCalibrationCommands(CApp& app) {
    app.onCommand(app.Id(Cmd::LineOutCalibration), [&app] { shell::OnLineOutCalibration(app); });
    app.onCommand(app.Id(Cmd::LineInputCalibration), [&app] { shell::OnLineInputCalibration(app); });
    app.onCommand(app.Id(Cmd::SplCalibration), [&app] { shell::OnSplCalibration(app); });
    app.onCommand(app.Id(Cmd::SoundSystemCalibration), [&app] { shell::OnSoundSystemCalibration(app); });
    app.onCommand(app.Id(Cmd::ImpedanceCalibration), [&app] { shell::OnImpedanceCalibration(app); });

    // The calibrations of earlier runs, as the settings say they were kept. While starting up a
    // load switches nothing on; a file that fails is told and its flags cleared.
    app.Hooks().loadCalibrationFiles = [](CApp& app) {
        const std::filesystem::path folder = platform::dataFolder(app.ProgramName());
        if (app.m_sysCalFileExists) CSysCalDoc(app, folder).LoadCalibration();
        if (app.m_testLeadsCalExists) CDocTestLeadsCal(app, folder).LoadCalibration();
    };
}
