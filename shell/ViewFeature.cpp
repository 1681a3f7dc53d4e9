// The view in the main window: made with the frame, composed by the render tick.

#include "memories/AppDoc.h"
#include "platform/qt/ViewWidgetInstall.h"
#include "shell/App.h"
#include "shell/AudioCommands.h"
#include "shell/MainFrame.h"
#include "view/AppView.h"

namespace {

constexpr int kWarmupAtStart = 99;  // no warm-up pending: the first frame draws at once

// What the view asks of the application and the main frame.
class AppViewHost : public view::ViewHost {
public:
    explicit AppViewHost(CApp& app) : m_app(app) {}

    // Set without a change notice, so the shown notes are never taken into a record.
    void ShowNotesInNotesBar(std::string_view notes) override {
        auto* frame = dynamic_cast<CMainFrame*>(m_app.mainWindow());
        if (!frame) return;
        platform::DialogBar& bar = frame->BarOf(resources::Bar::Notes);
        const int id = frame->ControlId(resources::Ctl::Notes);
        if (bar.text(id) != notes) bar.setText(id, notes);
    }

    // The audio engine's side, through the audio commands.
    std::span<const double> AcquireAnalysisFrame(bool& fresh) override {
        return shell::audioCommands(m_app).AcquireAnalysisFrame(fresh);
    }
    bool SequenceComplete() override { return shell::audioCommands(m_app).SequenceComplete(); }
    void StopAudioInput() override { shell::audioCommands(m_app).OnStopAudioInput(); }
    void StopGenerator() override { shell::audioCommands(m_app).StopGenerator(); }
    void RecomputeFftAndBufferSize() override {
        shell::audioCommands(m_app).ComputeFftSize();
        shell::audioCommands(m_app).ComputeBufferSize();
    }

private:
    CApp& m_app;
};

}  // namespace

void bindViewFeature(CApp& app) {
    shell::AppHooks& hooks = app.hooks();
    hooks.createView = [](CApp& app, platform::FrameWindow& frame) -> std::unique_ptr<platform::CommandTarget> {
        auto* doc = dynamic_cast<CAppDoc*>(app.document());
        if (!doc) return nullptr;
        auto view = std::make_unique<CAppView>(app, *doc, std::make_unique<AppViewHost>(app));
        view->AttachWindow(&platform::InstallViewWidget(frame));
        view->ComputeSpectrumLayout();
        return view;
    };
    hooks.invalidateView = [](CApp& app) {
        if (app.m_pView) app.m_pView->Invalidate();
    };
    hooks.resetViewCounters = [](CApp& app) {
        if (!app.m_pView) return;
        app.m_pView->m_averageCount = 1;
        app.m_pView->m_warmupCount = kWarmupAtStart;
    };
    hooks.renderTick = [](CApp& app) {
        if (app.m_pView) app.m_pView->OnRenderTick();
    };
}
