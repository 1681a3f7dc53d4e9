/*
 * Builds and runs the main window. The constructor registers the frame with the application state
 * and binds commands and bar notices. OnCreate then makes the status bar, menu, toolbars and
 * dialog bars, fills them and starts the idle update passes. Bar control notices reach their
 * handlers through DispatchNotice, keyed by bar, control id and notice kind. After every render
 * tick the frame compares a snapshot of running and display state with the last one, and it
 * requests an update pass only when that snapshot changes.
 */
#include "shell/frame/MainFrame.h"

#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "shell/frame/SplashWnd.h"
#include "state/AppState.h"

#include <algorithm>

using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace {

// The number the averages box holds (its first 15 characters).
double AveragesValue(std::string_view text) { return platform::leadingNumber(text.substr(0, 15)); }

}  // namespace

CMainFrame::CMainFrame(CAppState& app, CAppDoc* doc, const platform::CommandRouter& router, Links links)
    : m_app(app),
      m_pDoc(doc),
      m_edition(resources::EditionFromId(app.m_editionId)),
      m_router(router),
      m_links(std::move(links)) {
    setMinimumSize(kMinimumSize);
    // The frame publishes itself in the shared state; the destructor clears that pointer only if
    // it still points here.
    m_app.m_pFrame = this;
    BindFrameCommands();
    BindBarControls();
    BindGeneratorBar();
    BindParametersBar();
    BindEditCommands();
    // Typing into the averages box keeps m_averagesBoxValue in step with its text.
    OnNotice(Bar::Analyzer, ControlId(Ctl::Averages), platform::ControlNotice::Kind::TextChanged,
             [this](const platform::ControlNotice&) { ReadAveragesBox(); });
}

CMainFrame::~CMainFrame() {
    CSplashWnd::DestroySplashScreen();
    // The check keeps a destroyed frame from clearing another frame's registration.
    if (m_app.m_pFrame == this) m_app.m_pFrame = nullptr;
}

void CMainFrame::OnCreate() {
    m_statusBar = std::make_unique<platform::StatusBar>(*this, resources::StatusBar(m_edition));
    // The status bar is made first because SetMessageText does nothing without it.
    SetMessageText(resources::StringResource(m_edition, resources::kStringIdleMessage));
    ReplaceFrameMenu();

    m_mainToolBar = std::make_unique<platform::Toolbar>(*this, m_router, resources::MainToolbar(m_edition));
    m_mainToolBar->setPrompts(PromptProvider(), PromptSink());
    // Only editions whose resources supply a memory toolbar get one; its visibility follows
    // m_memoryBarVisible.
    if (auto memoryBar = resources::MemoryToolbar(m_edition)) {
        m_memoryToolBar = std::make_unique<platform::Toolbar>(*this, m_router, *memoryBar);
        m_memoryToolBar->setPrompts(PromptProvider(), PromptSink());
        m_memoryToolBar->setVisible(m_app.m_memoryBarVisible != 0);
    }

    // The bars are created before PresetBarControls and ShowParameters write into them.
    CreateBars();
    CreateArraySimulation();
    PresetBarControls();
    ShowNotesBarText();
    ShowParameters();

    m_accelerators =
        std::make_unique<platform::AcceleratorDispatcher>(*this, m_router, resources::Accelerators(m_edition));
    m_updates = std::make_unique<platform::UpdatePasses>(*this, [this] { OnIdleUpdate(); });
    // One pass runs at once, so the bars and toolbars show their states before the first idle
    // pass.
    OnIdleUpdate();
}

void CMainFrame::ReplaceFrameMenu() {
    // The menu bar is made once; later calls reinstall the edition's menu on it and set the
    // prompts again.
    if (!m_menu) m_menu = std::make_unique<platform::MenuBar>(*this, m_router);
    m_menu->install(resources::MainMenu(m_edition));
    m_menu->setPrompts(PromptProvider(), PromptSink());
}

platform::MenuBar::PromptProvider CMainFrame::PromptProvider() const {
    const resources::Edition edition = m_edition;
    // The provider copies the edition, so it holds no reference to the frame.
    return [edition](platform::CommandId id) { return std::string(resources::CommandPrompt(edition, id)); };
}

// Shows a command's prompt; an empty prompt brings the idle message back.
platform::MenuBar::PromptSink CMainFrame::PromptSink() {
    return [this](const std::string& prompt) {
        SetMessageText(prompt.empty() ? resources::StringResource(m_edition, resources::kStringIdleMessage)
                                      : std::string_view(prompt));
    };
}

void CMainFrame::CreateBars() {
    const DisplayMode mode = m_app.m_displayMode;
    const CAppState& a = m_app;
    // Whether each bar shows when the frame opens, in creation order.
    const std::pair<Bar, bool> initial[] = {
        {Bar::Scope, mode != kFftDisplay && mode != kRtaDisplay && mode != kImpedanceDisplay && a.m_scopeBarVisible},
        {Bar::Analyzer, mode != kScopeDisplay && mode != kFftDisplay && mode != kImpedanceDisplay && a.m_rtaBarVisible},
        {Bar::Fft, mode != kScopeDisplay && mode != kRtaDisplay && mode != kImpedanceDisplay && a.m_fftBarVisible},
        {Bar::Impedance,
         mode != kScopeDisplay && mode != kFftDisplay && mode != kRtaDisplay && a.m_impedanceBarVisible},
        {Bar::Parameters,
         mode != kScopeDisplay && mode != kFftDisplay && mode != kRtaDisplay && a.m_parametersBarVisible},
        {Bar::Generator, mode != kImpedanceDisplay && a.m_generatorBarVisible},
        {Bar::Notes, a.m_notesBarVisible != 0},
        {Bar::ArraySim, mode == kArraySimDisplay},
    };
    for (const auto& [bar, shown] : initial) {
        // The saved procedure inputs are copied into the Workbench impedance record once per
        // CreateBars, when the generator bar is reached.
        if (bar == Bar::Generator && m_pDoc) {
            // The procedure inputs of the last session go into the Workbench impedance record.
            auto& workbench = m_pDoc->m_z[0];
            workbench.m_testLeadResistance = m_app.m_leadResistance;
            workbench.m_boxVolumeLiters = m_app.m_boxVolumeLiters;
            workbench.m_boxVolumeCuFt = m_app.m_boxVolumeCuFt;
            workbench.m_addedMassGrams = m_app.m_addedMassGrams;
            workbench.m_procedureSpl = m_app.m_procedureSpl;
            workbench.m_pistonDiameterMm = m_app.m_pistonDiameterMm;
        }
        // The slot index is the Bar value itself.
        auto& slot = m_bars.at(static_cast<std::size_t>(bar));
        slot = std::make_unique<platform::DialogBar>(*this, m_router, resources::DialogBar(m_edition, bar));
        slot->setVisible(shown);
        // Every bar's notices carry their bar, so DispatchNotice can find the handler for that
        // bar's control.
        slot->setNoticeHandler(
            [this, bar = bar](const platform::ControlNotice& notice) { DispatchNotice(bar, notice); });
    }
    // A floating bar closed with its own button is hidden for good: its
    // setting follows what the user sees. Only a bar the View menu can bring
    // back may be closed that way; the others follow the display mode alone.
    struct Toggled {
        Bar bar;
        Cmd toggle;
        int CAppState::*flag;
    };
    const Toggled toggled[] = {
        {Bar::Scope, Cmd::ViewScopeBar, &CAppState::m_scopeBarVisible},
        {Bar::Analyzer, Cmd::ViewAnalyzerBar, &CAppState::m_rtaBarVisible},
        {Bar::Fft, Cmd::ViewFftBar, &CAppState::m_fftBarVisible},
        {Bar::Generator, Cmd::ViewGeneratorBar, &CAppState::m_generatorBarVisible},
        {Bar::Notes, Cmd::ViewNotesBar, &CAppState::m_notesBarVisible},
    };
    // Without a menu, menuIds is empty and none of these bars can be closed by the user.
    const std::vector<platform::CommandId> menuIds = m_menu ? m_menu->commandIds() : std::vector<platform::CommandId>{};
    for (const Toggled& t : toggled) {
        const bool onMenu = std::find(menuIds.begin(), menuIds.end(), Id(t.toggle)) != menuIds.end();
        BarOf(t.bar).setClosable(onMenu);
        // Closing a bar with its own button zeroes its setting, so the next CreateBars starts it
        // hidden.
        BarOf(t.bar).setUserCloseHook([this, flag = t.flag] { m_app.*flag = 0; });
    }
}

void CMainFrame::OnNotice(Bar bar, int controlId, platform::ControlNotice::Kind kind, NoticeHandler handler) {
    // Registering the same bar, control and kind again replaces the earlier handler.
    m_noticeHandlers[{bar, controlId, kind}] = std::move(handler);
}

void CMainFrame::DispatchNotice(Bar bar, const platform::ControlNotice& notice) {
    // A notice with no registered handler is dropped.
    if (auto it = m_noticeHandlers.find({bar, notice.controlId, notice.kind}); it != m_noticeHandlers.end())
        it->second(notice);
}

void CMainFrame::DoDataExchange() {
    ShowGeneratorFrequency();
    ShowGeneratorLevel();
    ShowAverages(m_app.m_averages);
    ShowZSweepLevel();
}

void CMainFrame::ShowGeneratorFrequency() {
    BarOf(Bar::Generator)
        .setText(ControlId(Ctl::GeneratorFrequency), platform::formatNumber("%5.0f", m_app.m_generatorFrequency));
}

void CMainFrame::ShowGeneratorLevel() {
    BarOf(Bar::Generator)
        .setText(ControlId(Ctl::GeneratorLevel), platform::formatNumber("%0.1f", m_app.m_generatorLevelDb));
}

void CMainFrame::ShowAverages(int averages) {
    // Both setters read the box back, so m_averagesBoxValue follows text written by code as well
    // as typed text.
    BarOf(Bar::Analyzer).setText(ControlId(Ctl::Averages), platform::formatNumber("%5.0d", averages));
    ReadAveragesBox();
}

void CMainFrame::SetAveragesText(std::string_view text) {
    BarOf(Bar::Analyzer).setText(ControlId(Ctl::Averages), text);
    ReadAveragesBox();
}

void CMainFrame::ReadAveragesBox() {
    // Only the first 15 characters are parsed for the number.
    m_averagesBoxValue = AveragesValue(BarOf(Bar::Analyzer).text(ControlId(Ctl::Averages)));
}

void CMainFrame::SetMessageText(std::string_view text) {
    if (m_statusBar) m_statusBar->setMessage(text);
}

void CMainFrame::OnIdleUpdate() {
    if (m_mainToolBar) m_mainToolBar->updateUi();
    if (m_memoryToolBar) m_memoryToolBar->updateUi();
    for (auto& bar : m_bars)
        if (bar) bar->updateUi();
    // The generator lamp is set from m_generatorOn on every pass, once the generator bar exists.
    if (const auto& generator = m_bars.at(static_cast<std::size_t>(Bar::Generator)))
        generator->setLampLit(ControlId(Ctl::GeneratorLed), m_app.m_generatorOn != 0);
    UpdateStatusTarget();
}

void CMainFrame::RequestUpdatePass() {
    if (m_updates) m_updates->request();
}

void CMainFrame::AfterRenderTick() {
    // An unset link yields an empty slot, so two empty links compare equal from tick to tick.
    const auto slot = [](const std::function<std::optional<int>()>& link) {
        return link ? link() : std::optional<int>();
    };
    const WatchedState now{m_app.m_inputRunning, m_app.m_measurementRunning,   m_app.m_generatorOn,
                           m_app.m_displayMode,  slot(m_links.currentRtaSlot), slot(m_links.currentZSlot)};
    // Unchanged state requests nothing; for example, starting input flips m_inputRunning, which
    // makes this tick request one pass.
    if (m_stateSeen == now) return;
    m_stateSeen = now;
    RequestUpdatePass();
}

void CMainFrame::UpdateStatusTarget() {
    if (!m_statusBar) return;
    platform::CmdUI ui(resources::kStringRecordTarget);
    // When the router reports no update for the record-target command, the status pane is left as
    // it was.
    if (!m_router.update(ui)) return;
    // Only what the handler set is applied; an unset enable state or text leaves that part of the
    // pane unchanged.
    if (const auto& enabled = ui.enabled()) m_statusBar->setPaneEnabled(ui.id(), *enabled);
    if (const auto& text = ui.text()) m_statusBar->setPaneText(ui.id(), *text);
}
