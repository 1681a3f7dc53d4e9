/*
 * Registers the analyzer-option menu commands and their update handlers on the application, each a
 * lambda holding the app by reference. Command handlers change flags in CApp and then recompute
 * sizes, restart the input, restart averaging or repaint through the audio commands and the view.
 * Update handlers enable and check menu items from the display mode and those flags. The public
 * handlers serve both the menu items and the analyzer bar's lists, and they set the bar's
 * selection themselves so that the two stay in step.
 */
#include "shell/commands/AnalyzerOptionCommands.h"

#include "memories/AppDoc.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/commands/RelativeMode.h"
#include "shell/frame/MainFrame.h"
#include "state/BarLimits.h"
#include "view/AppView.h"

using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace shell {
namespace {

// The speed index 0 to 2 is both the stored m_speedTradeoff and the position in the bar's speed
// list, and the commands follow SpeedTradeoff20 in that order.
constexpr int kSpeedTradeoffs = 3;  // 20, 40 and 80 Hz

void Repaint(CApp& app) {
    if (app.m_pView) app.m_pView->Invalidate();
}

void RestartAveraging(CApp& app) {
    if (app.m_pView) app.m_pView->RestartAveraging();
}

// A running analyzer stops and starts again: the start sizes the FFT and the buffers anew.
void Restart(CApp& app) {
    // A stopped analyzer is not started; it takes the new sizes at its next start.
    if (!app.m_inputRunning) return;
    AudioCommandsOf(app).OnStopAudioInput();
    AudioCommandsOf(app).OnStartAudioInput();
}

// Before the averages or the FFT size change: the absolute spectrum comes back first.
void LeaveRelativeMode(CApp& app) {
    // ToggleRelativeMode flips the mode, so it is called only when the mode is on, which turns it
    // off.
    if (app.m_relativeMode == 1) ToggleRelativeMode(app);
}

void SelectInAnalyzerBar(CApp& app, Ctl list, int item) {
    if (app.m_pFrame) app.m_pFrame->BarOf(Bar::Analyzer).select(app.m_pFrame->ControlId(list), item);
}

// Each display has its own grid flag, and RTA and array simulation share one. Any other mode gives
// null, and then the command changes nothing and the update leaves the check as it is.
int* GridFlag(CApp& app) {
    switch (app.m_displayMode) {
        case kScopeDisplay:
            return &app.m_scopeGridInFront;
        case kFftDisplay:
            return &app.m_fftGridInFront;
        case kRtaDisplay:
        case kArraySimDisplay:
            return &app.m_rtaGridInFront;
        case kImpedanceDisplay:
            return &app.m_impedanceGridInFront;
        default:
            return nullptr;
    }
}

bool SpectrumMode(const CApp& app) { return app.m_displayMode == kFftDisplay || app.m_displayMode == kRtaDisplay; }

void BindAnalyzerOptions(CApp& app) {
    for (std::size_t i = 0; i < appstate::kBarsPerOctaveItems.size(); ++i) {
        const int n = appstate::kBarsPerOctaveItems[i];
        // The resolution commands are numbered on from RtaResolution1, and item i of
        // kBarsPerOctaveItems gives the bars per octave of the i-th command. n is captured by
        // value, so each lambda keeps its own.
        const platform::CommandId id = app.Id(resources::NthCommand(Cmd::RtaResolution1, static_cast<int>(i)));
        app.onCommand(id, [&app, n] { OnRtaResolution(app, n); });
        app.onUpdate(id, [&app, n](platform::CmdUI& ui) {
            // Resolution is offered in every display except FFT.
            ui.enable(app.m_displayMode != kFftDisplay);
            ui.setCheck(app.m_barsPerOctave == n);
        });
    }
    for (int speed = 0; speed < kSpeedTradeoffs; ++speed) {
        const platform::CommandId id = app.Id(resources::NthCommand(Cmd::SpeedTradeoff20, speed));
        app.onCommand(id, [&app, speed] { OnSpeedTradeoff(app, speed); });
        app.onUpdate(id, [&app, speed](platform::CmdUI& ui) { ui.setCheck(app.m_speedTradeoff == speed); });
    }
    app.onCommand(app.Id(Cmd::GridInFront), [&app] {
        if (int* flag = GridFlag(app)) *flag = !*flag;
        Repaint(app);
    });
    app.onUpdate(app.Id(Cmd::GridInFront), [&app](platform::CmdUI& ui) {
        if (int* flag = GridFlag(app)) ui.setCheck(*flag != 0);
    });
    app.onCommand(app.Id(Cmd::PeakHold), [&app] {
        // Any value other than 1 counts as off here, so the command turns hold on. Only turning it
        // on resets the view's band averages.
        if (app.m_peakHold == 1) {
            app.m_peakHold = 0;  // the held levels stay until overwritten
        } else {
            app.m_peakHold = 1;
            if (app.m_pView) app.m_pView->ResetBandAverages();
        }
    });
    app.onUpdate(app.Id(Cmd::PeakHold), [&app](platform::CmdUI& ui) {
        ui.setCheck(SpectrumMode(app) && app.m_peakHold != 0);
        ui.enable(SpectrumMode(app));
    });
    app.onCommand(app.Id(Cmd::RtaBarMode), [&app] {
        app.m_barMode = !app.m_barMode;
        if (app.m_pView) {
            app.m_pView->m_recreateGdi = 1;
            app.m_pView->SkipWarmup();
        }
        if (!app.m_inputRunning) Repaint(app);
    });
    app.onUpdate(app.Id(Cmd::RtaBarMode), [&app](platform::CmdUI& ui) {
        const bool available = SpectrumMode(app) || app.m_displayMode == kImpedanceDisplay;
        ui.enable(available);
        ui.setCheck(available && app.m_barMode != 0);
    });
    app.onCommand(app.Id(Cmd::RelativeMode), [&app] { ToggleRelativeMode(app); });
    app.onUpdate(app.Id(Cmd::RelativeMode), [&app](platform::CmdUI& ui) {
        ui.setCheck(SpectrumMode(app) && app.m_relativeMode != 0);
        ui.enable(SpectrumMode(app));
    });
    app.onCommand(app.Id(Cmd::SplMode), [&app] { OnSplMode(app); });
    app.onUpdate(app.Id(Cmd::SplMode), [&app](platform::CmdUI& ui) {
        ui.setCheck(app.m_splMode != 0);
        const DisplayMode mode = app.m_displayMode;
        // The SPL scale is offered in every display except scope, FFT and impedance, so RTA and
        // array simulation among them.
        ui.enable(mode != kScopeDisplay && mode != kFftDisplay && mode != kImpedanceDisplay);
    });
    app.onCommand(app.Id(Cmd::KeyboardReference), [&app] {
        app.m_keyboardStrip = !app.m_keyboardStrip;
        Repaint(app);
    });
    app.onUpdate(app.Id(Cmd::KeyboardReference), [&app](platform::CmdUI& ui) {
        const bool available = app.m_displayMode != kScopeDisplay;
        ui.enable(available);
        ui.setCheck(available && app.m_keyboardStrip != 0);
    });
    // The hook runs the same toggle, so it flips m_splMode and does not force it on.
    app.Hooks().turnOnSplMode = [](CApp& app) { OnSplMode(app); };
}

// The commands that must wait while the analyzer runs (the curve files and
// the RTA export have theirs with their commands).
void BindRunningUpdates(CApp& app) {
    const auto whileStopped = [&app](platform::CmdUI& ui) { ui.enable(!app.m_inputRunning); };
    for (Cmd cmd : {Cmd::LineOutCalibration, Cmd::LineInputCalibration, Cmd::SoundSystemCalibration})
        app.onUpdate(app.Id(cmd), whileStopped);
    for (Cmd cmd : {Cmd::FileNew, Cmd::FileOpen, Cmd::FileSave, Cmd::FileSaveAs, Cmd::FilePrintSetup, Cmd::FilePrint,
                    Cmd::FilePrintPreview, Cmd::AppAbout, Cmd::HelpFinder, Cmd::Help})
        app.onUpdate(app.Id(cmd), [&app](platform::CmdUI& ui) {
            // These commands are only ever disabled here, while the analyzer runs; while it is
            // stopped their enabled state is left to their other update handlers.
            if (app.m_inputRunning) ui.enable(false);
        });
}

}  // namespace

void OnRtaResolution(CApp& app, int barsPerOctave) {
    LeaveRelativeMode(app);
    app.m_barsPerOctave = barsPerOctave;
    // ItemOfValue turns the bars-per-octave value into its position in kBarsPerOctaveItems, which
    // is the position in the bar's list.
    SelectInAnalyzerBar(app, Ctl::RtaResolution, appstate::ItemOfValue(appstate::kBarsPerOctaveItems, barsPerOctave));
    // The new sizes are set before Restart, so a running analyzer starts again with them. A
    // stopped analyzer only gets the repaint below.
    AudioCommandsOf(app).ComputeFftSize();
    AudioCommandsOf(app).ComputeBufferSize();
    Restart(app);
    RestartAveraging(app);
    if (!app.m_inputRunning) Repaint(app);
}

void OnSpeedTradeoff(CApp& app, int speed) {
    app.m_speedTradeoff = speed;
    // The speed index is the list position, so it goes to the bar unchanged.
    SelectInAnalyzerBar(app, Ctl::SpeedTradeoff, speed);
    LeaveRelativeMode(app);
    Restart(app);
    RestartAveraging(app);
}

void OnSplMode(CApp& app) {
    app.m_splMode = !app.m_splMode;
    if (CMainFrame* frame = app.m_pFrame) {
        // Only the texts change: each list keeps its position.
        platform::DialogBar& bar = frame->BarOf(Bar::Analyzer);
        // setItems replaces the texts of the dB top and bottom lists with the SPL or the plain dB
        // set, chosen by the new m_splMode.
        bar.setItems(frame->ControlId(Ctl::RtaDbTop),
                     app.m_splMode ? resources::DbSplTopItems() : resources::DbTopItems());
        bar.setItems(frame->ControlId(Ctl::RtaDbBottom),
                     app.m_splMode ? resources::DbSplBottomItems() : resources::DbBottomItems());
    }
    Repaint(app);
}

}  // namespace shell

// The public binder, outside the shell namespace, registers the option commands and then the
// running-state update handlers.
void BindAnalyzerOptionCommands(CApp& app) {
    shell::BindAnalyzerOptions(app);
    shell::BindRunningUpdates(app);
}
