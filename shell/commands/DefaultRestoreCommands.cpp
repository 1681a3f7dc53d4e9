// Restore Default Settings of each edition, the analyzer's three-press Esc
// shortcut to it, and About, which shows the splash window over the frame.

#include "memories/AppDoc.h"
#include "platform/core/MessageService.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/SplashWnd.h"
#include "state/DefaultRestores.h"
#include "view/AppView.h"

using resources::Cmd;

namespace {

bool UserConfirmsRestore() {
    return platform::showMessage("Are you sure you want to revert to the application's deafult settings?",
                                 platform::MsgButtons::OkCancel,
                                 platform::MsgIcon::Question) == platform::MsgAnswer::Ok;
}

// The running input and generator stop first: the input's stream must not outlive the
// restored sizes, and the output would no longer be what the generator bar shows (the
// restored level may be far louder than the one playing).
void StopStreams(CApp& app) {
    shell::AudioCommands& audio = shell::AudioCommandsOf(app);
    audio.StopGenerator();
    if (app.m_inputRunning) audio.OnStopAudioInput();
}

// The restored display through its mode command (bars, sizes), and every bar
// showing the restored values: the next generator start or pick from a list
// must not bring the old ones back.
void ShowRestored(CApp& app, Cmd modeCommand) {
    app.Commands().execute(app.Id(modeCommand));
    if (app.m_pFrame) app.m_pFrame->ShowSettingsInBars();
    if (app.m_pView) app.m_pView->Invalidate();
}

void OnRestoreDefaultSettings(CApp& app) {
    if (!UserConfirmsRestore()) return;
    StopStreams(app);
    appstate::RestoreAnalyzerDefaults(app);
    ShowRestored(app, Cmd::RtaMode);
}

void OnRestoreImpedanceDefaults(CApp& app) {
    if (!UserConfirmsRestore()) return;
    StopStreams(app);
    appstate::RestoreImpedanceDefaults(app);
    if (app.m_pDoc) {
        app.m_pDoc->RunEdit(memories::ProjectParts::Workbench(), [&app] {
            CDocZ& workbench = app.m_pDoc->m_z[0];
            workbench.m_testLeadResistance = 0.25;
            workbench.m_unitsFlag = 0;
            workbench.m_vasMethod = 1;
        });
    }
    ShowRestored(app, Cmd::ImpedanceMode);  // the parameters bar shows the Workbench's
}

}  // namespace

void BindDefaultRestoreCommands(CApp& app) {
    if (app.IsTestSystem()) {
        app.onCommand(app.Id(Cmd::RestoreImpedanceDefaults), [&app] { OnRestoreImpedanceDefaults(app); });
    } else {
        app.onCommand(app.Id(Cmd::RestoreDefaultSettings), [&app] { OnRestoreDefaultSettings(app); });
        app.onCommand(app.Id(Cmd::EscapeKey), [&app] {
            if (appstate::PressEscape(app)) OnRestoreDefaultSettings(app);
        });
    }
    app.onCommand(app.Id(Cmd::AppAbout), [&app] {
        g_splashEnabled = 1;
        CSplashWnd::ShowSplashScreen(app, app.MainWindow());
    });
    app.Hooks().showSplash = [](CApp& app) {
        g_splashEnabled = app.CommandLine().showSplash ? 1 : 0;
        CSplashWnd::ShowSplashScreen(app, app.MainWindow());
    };
}
