// The microphone-calibration and house-curve commands of the Audio I/O menu,
// the sound-system correction switch, and the re-reading of the curve files
// at start-up and after a project load.

#include "shell/commands/CurveFileCommands.h"
#include "memories/AppDoc.h"
#include "shell/app/App.h"

namespace {

using memories::CurveFile;
using resources::Cmd;

memories::CorrectionCurve& CurveOf(CApp& app, CurveFile which) {
    return which == CurveFile::MicCalibration ? app.m_micCalCurve : app.m_houseCurve;
}

// The curve's correction switch: usable while a curve is loaded in the FFT and RTA displays.
void BindCorrectionToggle(CApp& app, Cmd cmd, int CAppState::*used, int CAppState::*loaded) {
    app.onCommand(app.Id(cmd), [&app, used] {
        app.*used = app.*used ? 0 : 1;
        app.Hooks().invalidateView(app);
    });
    app.onUpdate(app.Id(cmd), [&app, used, loaded](platform::CmdUI& ui) {
        const bool usable = app.*loaded && (app.m_displayMode == kFftDisplay || app.m_displayMode == kRtaDisplay);
        ui.enable(usable);
        ui.setCheck(usable && app.*used);
    });
}

}  // namespace

namespace shell {

void ReadCurveFile(CApp& app, CurveFile which) {
    // A file read at run time is shown on the Workbench.
    if (auto* doc = dynamic_cast<CAppDoc*>(app.Document()))
        doc->RunEdit(memories::ProjectParts::Workbench(),
                     [&] { memories::OpenCorrectionCurveFile(*doc, which, CurveOf(app, which)); });
}

}  // namespace shell

void BindCurveFileCommands(CApp& app) {
    const auto whileStopped = [&app](platform::CmdUI& ui) { ui.enable(!app.m_inputRunning); };
    for (const auto& [cmd, which] : {std::pair{Cmd::OpenMicCalFile, CurveFile::MicCalibration},
                                     std::pair{Cmd::OpenHouseCurveFile, CurveFile::HouseCurve}}) {
        app.onCommand(app.Id(cmd), [&app, which] { shell::ReadCurveFile(app, which); });
        app.onUpdate(app.Id(cmd), whileStopped);
    }
    BindCorrectionToggle(app, Cmd::UseMicCalCorrection, &CAppState::m_micCalUsed, &CAppState::m_micCalLoaded);
    BindCorrectionToggle(app, Cmd::UseInverseHouseCurve, &CAppState::m_houseCurveUsed, &CAppState::m_houseCurveLoaded);

    app.onCommand(app.Id(Cmd::UseSoundSystemCorrection), [&app] { app.m_sysCalUsed = app.m_sysCalUsed ? 0 : 1; });
    app.onUpdate(app.Id(Cmd::UseSoundSystemCorrection), [&app](platform::CmdUI& ui) {
        ui.enable(app.m_sysCalFileExists != 0);
        ui.setCheck(app.m_sysCalFileExists && app.m_sysCalUsed);
    });

    // Start-up reads again what was loaded at the last exit, with no dialog (m_startingUp is set).
    app.Hooks().reloadCurveFiles = [](CApp& app) {
        if (app.m_micCalLoaded) shell::ReadCurveFile(app, CurveFile::MicCalibration);
        if (app.m_houseCurveLoaded) shell::ReadCurveFile(app, CurveFile::HouseCurve);
    };
}
