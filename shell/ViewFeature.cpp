// The view in the main window: made with the frame, composed by the render tick.

#include "memories/AppDoc.h"
#include "platform/qt/ViewWidgetInstall.h"
#include "shell/App.h"
#include "view/AppView.h"

namespace {

constexpr int kWarmupAtStart = 99;  // no warm-up pending: the first frame draws at once

}  // namespace

void bindViewFeature(CApp& app) {
    shell::AppHooks& hooks = app.hooks();
    hooks.createView = [](CApp& app, platform::FrameWindow& frame) -> std::unique_ptr<platform::CommandTarget> {
        auto* doc = dynamic_cast<CAppDoc*>(app.document());
        if (!doc) return nullptr;
        // The host answers for the input, the generator and the notes bar as their parts come in.
        auto view = std::make_unique<CAppView>(app, *doc, std::make_unique<view::ViewHost>());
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
