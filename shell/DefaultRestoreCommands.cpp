// Restore Default Settings of each edition, the analyzer's three-press Esc
// shortcut to it, and About, which shows the splash window over the frame.

#include "memories/AppDoc.h"
#include "platform/core/MessageService.h"
#include "shell/App.h"
#include "shell/AudioCommands.h"
#include "shell/MainFrame.h"
#include "shell/SplashWnd.h"
#include "state/DefaultRestores.h"
#include "view/AppView.h"

using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace {

bool UserConfirmsRestore() {
    return platform::showMessage("Are you sure you want to revert to the application's deafult settings?",
                                 platform::MsgButtons::OkCancel,
                                 platform::MsgIcon::Question) == platform::MsgAnswer::Ok;
}

void Invalidate(CApp& app) {
    if (app.m_pView) app.m_pView->Invalidate();
}

void OnRestoreDefaultSettings(CApp& app) {
    if (!UserConfirmsRestore()) return;
    // The running input stops first: its stream must not outlive the flag.
    if (app.m_inputRunning) shell::AudioCommandsOf(app).OnStopAudioInput();
    appstate::RestoreAnalyzerDefaults(app);
    // The RTA display with its bars and sizes, as its command makes it.
    app.Commands().execute(app.Id(Cmd::RtaMode));
    Invalidate(app);
}

void OnRestoreImpedanceDefaults(CApp& app) {
    if (!UserConfirmsRestore()) return;
    appstate::RestoreImpedanceDefaults(app);
    if (app.m_pDoc) {
        CDocZ& workbench = app.m_pDoc->m_z[0];
        workbench.m_testLeadResistance = 0.25;
        workbench.m_unitsFlag = 0;
        workbench.m_vasMethod = 1;
    }
    if (CMainFrame* frame = app.m_pFrame) {
        platform::DialogBar& impedance = frame->BarOf(Bar::Impedance);
        impedance.select(frame->ControlId(Ctl::ZLowFreq), 12);  // 1 Hz
        impedance.select(frame->ControlId(Ctl::ZHighFreq), 0);  // 20 kHz
        impedance.select(frame->ControlId(Ctl::ZRange), 14);    // 50 ohms
        frame->ShowParameters();
    }
    Invalidate(app);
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
