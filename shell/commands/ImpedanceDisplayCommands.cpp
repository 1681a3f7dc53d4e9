// The impedance display's two switches: the phase curve (hidden, compact band
// at the top, full height, hidden again) and the R and X curves of the
// Workbench. Neither is stored in the settings.

#include "resources/Commands.h"
#include "shell/app/App.h"
#include "state/DisplayMode.h"

namespace {

void Redraw(CApp& app) { app.Hooks().invalidateView(app); }

void OnShowPhaseResponse(CApp& app) {
    if (app.m_measurementRunning) return;
    // A phase display switched on always starts in the compact band.
    if (!app.m_showPhase) {
        app.m_showPhase = 1;
        app.m_zPhasePlotMode = 1;
    } else if (app.m_zPhasePlotMode != 2) {
        app.m_zPhasePlotMode = 2;
    } else {
        app.m_showPhase = 0;
    }
    Redraw(app);
}

}  // namespace

void BindImpedanceDisplayCommands(CApp& app) {
    using resources::Cmd;
    app.onCommand(app.Id(Cmd::ShowPhaseResponse), [&app] { OnShowPhaseResponse(app); });
    app.onUpdate(app.Id(Cmd::ShowPhaseResponse), [&app](platform::CmdUI& ui) {
        if (app.m_displayMode == kImpedanceDisplay)
            ui.setCheck(app.m_showPhase != 0);
        else
            ui.enable(false);
    });
    app.onCommand(app.Id(Cmd::PlotRealImaginary), [&app] {
        app.m_plotRealImaginary = !app.m_plotRealImaginary;
        Redraw(app);
    });
    app.onUpdate(app.Id(Cmd::PlotRealImaginary),
                 [&app](platform::CmdUI& ui) { ui.setCheck(app.m_plotRealImaginary != 0); });
}
