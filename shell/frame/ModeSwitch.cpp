// Display-mode switching, the View toggles of the bars and their update
// handlers, and the record-target pane of the status bar.

#include "memories/AppDoc.h"
#include "shell/frame/MainFrame.h"
#include "state/AppState.h"
#include "view/RecordNames.h"

using resources::Bar;
using resources::Cmd;

namespace {

// Bars whose visibility follows the display mode (the notes bar does not).
constexpr Bar kModeBars[] = {Bar::Scope,      Bar::Analyzer,  Bar::Fft,     Bar::Impedance,
                             Bar::Parameters, Bar::Generator, Bar::ArraySim};

void Run(const std::function<void()>& step) {
    if (step) step();
}

// FFT sizes the FFT display accepts; any other stored size falls back to the default.
int ValidFftModeSize(int size) {
    constexpr int kDefault = 8192;
    for (int valid = 4096; valid <= 65536; valid *= 2)
        if (size == valid) return size;
    return kDefault;
}

}  // namespace

void CMainFrame::BindFrameCommands() {
    BindModeCommand(Cmd::ScopeMode, kScopeDisplay, &CMainFrame::OnScopeMode);
    BindModeCommand(Cmd::FftMode, kFftDisplay, &CMainFrame::OnFftMode);
    BindModeCommand(Cmd::RtaMode, kRtaDisplay, &CMainFrame::OnRtaMode);
    BindModeCommand(Cmd::ImpedanceMode, kImpedanceDisplay, &CMainFrame::OnImpedanceMode);
    BindModeCommand(Cmd::ArraySimMode, kArraySimDisplay, &CMainFrame::OnArraySimMode);

    BindBarToggle(Cmd::ViewScopeBar, Bar::Scope, &CAppState::m_scopeBarVisible, kScopeDisplay);
    BindBarToggle(Cmd::ViewAnalyzerBar, Bar::Analyzer, &CAppState::m_rtaBarVisible, kRtaDisplay);
    BindBarToggle(Cmd::ViewFftBar, Bar::Fft, &CAppState::m_fftBarVisible, kFftDisplay);
    BindBarToggle(Cmd::ViewGeneratorBar, Bar::Generator, &CAppState::m_generatorBarVisible, 0);
    BindBarToggle(Cmd::ViewNotesBar, Bar::Notes, &CAppState::m_notesBarVisible, 0);
    BindMemoryBarToggle();
    onCommand(Id(Cmd::DutyCycle), [this] { OnDutyCycle(); });
    // The test system's preferences are its own dialog.
    if (m_edition == resources::Edition::Quorvix) onCommand(Id(Cmd::Preferences), [this] { OnPreferences(); });
    // Every keystroke in the notes bar stores the note.
    OnNotice(Bar::Notes, ControlId(resources::Ctl::Notes), platform::ControlNotice::Kind::TextChanged,
             [this](const platform::ControlNotice&) {
                 m_notesTyped = true;
                 TakeNotesBarText();
             });
    // The generator's lamp switches it like its On/Off button.
    OnNotice(Bar::Generator, ControlId(resources::Ctl::GeneratorLed), platform::ControlNotice::Kind::Clicked,
             [this](const platform::ControlNotice&) { m_router.executeIfEnabled(Id(Cmd::GeneratorOnOff)); });

    // The record the view drew last; the oscilloscope and FFT displays have no records, and a
    // name left over from another display would mislead there.
    onUpdate(resources::kStringRecordTarget, [this](platform::CmdUI& ui) {
        ui.enable();
        std::optional<int> slot;
        const DisplayMode mode = m_app.m_displayMode;
        if ((mode == kRtaDisplay || mode == kArraySimDisplay) && m_links.currentRtaSlot)
            slot = m_links.currentRtaSlot();
        if (mode == kImpedanceDisplay && m_links.currentZSlot) slot = m_links.currentZSlot();
        if (slot)
            ui.setText(view::RecordName(*slot));
        else if (mode == kScopeDisplay || mode == kFftDisplay)
            ui.setText("");
    });
}

void CMainFrame::BindModeCommand(Cmd cmd, DisplayMode mode, void (CMainFrame::*handler)()) {
    onCommand(Id(cmd), [this, handler] { (this->*handler)(); });
    onUpdate(Id(cmd), [this, mode](platform::CmdUI& ui) {
        ui.setCheck(m_app.m_displayMode == mode);
        ui.enable(!m_app.m_inputRunning);
    });
}

// The toggle shows or hides the bar in any mode; the setting then records
// what the user sees, so the next mode switch and the next start agree with it.
void CMainFrame::BindBarToggle(Cmd cmd, Bar bar, int CAppState::*flag, int enabledInMode) {
    onCommand(Id(cmd), [this, bar, flag] {
        platform::DialogBar& dialogBar = BarOf(bar);
        const bool show = !dialogBar.isVisible();
        dialogBar.setVisible(show);
        m_app.*flag = show ? 1 : 0;
    });
    onUpdate(Id(cmd), [this, bar, enabledInMode](platform::CmdUI& ui) {
        ui.enable(enabledInMode == 0 || m_app.m_displayMode == enabledInMode);
        ui.setCheck(BarOf(bar).isVisible());
    });
}

void CMainFrame::BindMemoryBarToggle() {
    onCommand(Id(Cmd::ViewMemoryBar), [this] {
        if (!m_memoryToolBar) return;
        const bool show = !m_memoryToolBar->isVisible();
        m_memoryToolBar->setVisible(show);
        m_app.m_memoryBarVisible = show ? 1 : 0;
    });
    onUpdate(Id(Cmd::ViewMemoryBar), [this](platform::CmdUI& ui) { ui.setCheck(m_app.m_memoryBarVisible != 0); });
}

void CMainFrame::ShowBars(std::initializer_list<std::pair<Bar, bool>> shown) {
    for (Bar bar : kModeBars) {
        bool visible = false;
        for (const auto& [candidate, show] : shown)
            if (candidate == bar) visible = show;
        BarOf(bar).setVisible(visible);
    }
    RequestUpdatePass();  // the mode checks and the bars' buttons follow the new display
}

bool CMainFrame::StopInputForSwitch() {
    if (!m_app.m_inputRunning) return false;
    Run(m_links.stopInput);
    return true;
}

// The oscilloscope, FFT and RTA displays: a running input stops, the buffers
// take the new display's sizes, and the input starts again.
void CMainFrame::SwitchRestartingInput(DisplayMode mode, Bar modeBar, int CAppState::*modeBarFlag,
                                       const std::function<void()>& resize) {
    if (m_app.m_measurementRunning) return;
    const bool restart = StopInputForSwitch();
    m_app.m_displayMode = mode;
    resize();
    ShowBars({{modeBar, m_app.*modeBarFlag != 0}, {Bar::Generator, m_app.m_generatorBarVisible != 0}});
    ShowNotesBarText();
    Run(m_links.invalidateView);
    if (restart) Run(m_links.startInput);
}

void CMainFrame::OnScopeMode() {
    SwitchRestartingInput(kScopeDisplay, Bar::Scope, &CAppState::m_scopeBarVisible,
                          [this] { Run(m_links.computeBufferSize); });
}

void CMainFrame::OnFftMode() {
    SwitchRestartingInput(kFftDisplay, Bar::Fft, &CAppState::m_fftBarVisible, [this] {
        // A stored size that is no FFT size of the display must never size the buffers.
        m_app.m_fftModeSize = ValidFftModeSize(m_app.m_fftModeSize);
        m_app.m_analyzerFftSize = m_app.m_fftModeSize;
        m_app.m_window = m_app.m_fftModeWindow;
        if (m_app.m_inputFramesPerBuffer > 0)
            m_app.m_blocksPerFrame = m_app.m_fftModeSize / m_app.m_inputFramesPerBuffer;
        Run(m_links.computeBufferSize);
    });
}

void CMainFrame::OnRtaMode() {
    SwitchRestartingInput(kRtaDisplay, Bar::Analyzer, &CAppState::m_rtaBarVisible, [this] {
        Run(m_links.computeFftSize);
        Run(m_links.computeBufferSize);
    });
}

void CMainFrame::OnImpedanceMode() {
    if (m_app.m_measurementRunning) return;
    // A running analyzer input would be left without its stream once the
    // impedance sweep opens its duplex stream: stop it before switching.
    StopInputForSwitch();
    m_app.m_displayMode = kImpedanceDisplay;
    ShowBars({{Bar::Impedance, true}, {Bar::Parameters, true}});
    ShowNotesBarText();
    ShowParameters();
}

void CMainFrame::OnArraySimMode() {
    if (m_app.m_measurementRunning) return;
    m_app.m_displayMode = kArraySimDisplay;
    ShowBars({{Bar::Analyzer, m_app.m_rtaBarVisible != 0}, {Bar::ArraySim, true}});
    ShowNotesBarText();
    m_app.m_spectrogram = 0;
    m_app.m_splitScreen = 0;
}
