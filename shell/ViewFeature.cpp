// The view in the main window: made with the frame, composed by the render tick.

#include "memories/AppDoc.h"
#include "platform/qt/ViewWidgetInstall.h"
#include "shell/App.h"
#include "shell/AudioCommands.h"
#include "shell/MainFrame.h"
#include "view/AppView.h"

namespace {

// What the view asks of the application and the main frame.
class AppViewHost : public view::ViewHost {
public:
    explicit AppViewHost(CApp& app) : m_app(app) {}

    // Set without a change notice, so the shown notes are never taken into a record.
    void ShowNotesInNotesBar(std::string_view notes) override {
        auto* frame = dynamic_cast<CMainFrame*>(m_app.MainWindow());
        if (!frame) return;
        platform::DialogBar& bar = frame->BarOf(resources::Bar::Notes);
        const int id = frame->ControlId(resources::Ctl::Notes);
        if (bar.text(id) != notes) bar.setText(id, notes);
    }

    // The audio engine's side, through the audio commands.
    std::span<const double> AcquireAnalysisFrame(bool& fresh) override {
        return shell::AudioCommandsOf(m_app).AcquireAnalysisFrame(fresh);
    }
    bool SequenceComplete() override { return shell::AudioCommandsOf(m_app).SequenceComplete(); }
    void StopAudioInput() override { shell::AudioCommandsOf(m_app).OnStopAudioInput(); }
    void StopGenerator() override { shell::AudioCommandsOf(m_app).StopGenerator(); }
    void RecomputeFftAndBufferSize() override {
        shell::AudioCommandsOf(m_app).ComputeFftSize();
        shell::AudioCommandsOf(m_app).ComputeBufferSize();
    }

private:
    CApp& m_app;
};

}  // namespace

void BindViewFeature(CApp& app) {
    shell::AppHooks& Hooks = app.Hooks();
    Hooks.createView = [](CApp& app, platform::FrameWindow& frame) -> std::unique_ptr<platform::CommandTarget> {
        auto* doc = dynamic_cast<CAppDoc*>(app.Document());
        if (!doc) return nullptr;
        auto view = std::make_unique<CAppView>(app, *doc, std::make_unique<AppViewHost>(app));
        view->AttachWindow(&platform::InstallViewWidget(frame));
        view->ComputeSpectrumLayout();
        return view;
    };
    Hooks.invalidateView = [](CApp& app) {
        if (app.m_pView) app.m_pView->Invalidate();
    };
    Hooks.resetViewCounters = [](CApp& app) {
        if (!app.m_pView) return;
        app.m_pView->m_averageCount = 1;
        app.m_pView->m_warmupCount = engine::kNoWarmupPending;
    };
    Hooks.renderTick = [](CApp& app) {
        if (app.m_pView) app.m_pView->OnRenderTick();
    };
}
