/*
 * Carries the document's requests out on the application's main frame and view: each step that
 * uses the frame or the view does nothing while that one is absent, so a document can work without
 * a frame or view. Input stopping and the curve-file rereads go to the application itself.
 */
#include "shell/frame/MainFrameDocContext.h"

#include "shell/app/App.h"
#include "shell/commands/CurveFileCommands.h"
#include "shell/frame/MainFrame.h"
#include "view/AppView.h"

#include <algorithm>

namespace shell {
namespace {

// A document made without the application host (a test) fits its window to this.
constexpr std::pair<int, int> kScreenWithoutHost{1920, 1080};

}  // namespace

MainFrameDocContext::MainFrameDocContext(CApp& app) : DocContext(app), m_app(app) {}

void MainFrameDocContext::TakeNotesBarText() {
    if (m_app.m_pFrame) m_app.m_pFrame->TakeNotesBarText();
}

void MainFrameDocContext::ShowNotesBarText() {
    if (m_app.m_pFrame) m_app.m_pFrame->ShowNotesBarText();
}

void MainFrameDocContext::RefreshParametersBar() {
    if (m_app.m_pFrame) m_app.m_pFrame->ShowParameters();
}

void MainFrameDocContext::StopInput() {
    // The stop command is sent only while input runs; otherwise nothing happens.
    if (m_app.m_inputRunning) m_app.handleCommand(m_app.Id(resources::Cmd::StopAudioInput));
}

void MainFrameDocContext::SyncBarsAfterProjectLoad(memories::BarSync which) {
    if (m_app.m_pFrame) m_app.m_pFrame->SyncAnalyzerBar(which == memories::BarSync::AnalyzerLimits);
}

void MainFrameDocContext::RecreateViewResources() {
    if (!m_app.m_pView) return;
    // The view is flagged to rebuild its drawing resources before its spectrum layout is computed
    // again.
    m_app.m_pView->m_recreateGdi = 1;
    m_app.m_pView->ComputeSpectrumLayout();
}

void MainFrameDocContext::SkipViewWarmup() {
    if (m_app.m_pView) m_app.m_pView->SkipWarmup();
}

void MainFrameDocContext::InvalidateView() {
    if (m_app.m_pView) m_app.m_pView->Invalidate();
}

void MainFrameDocContext::RestoreAveragedSpectrum(const double* values, std::size_t count) {
    if (!m_app.m_pView) return;
    auto& spectrum = m_app.m_pView->m_averagedSpectrum;
    // At most the spectrum's own size is copied: extra values are dropped, and a shorter input
    // leaves the remaining entries as they were.
    std::copy_n(values, std::min(count, spectrum.size()), spectrum.begin());
}

void MainFrameDocContext::RereadMicCalibration() { ReadCurveFile(m_app, memories::CurveFile::MicCalibration); }

void MainFrameDocContext::RereadHouseCurve() { ReadCurveFile(m_app, memories::CurveFile::HouseCurve); }

std::pair<int, int> MainFrameDocContext::ScreenSize() const {
    // Without a host the fixed size stands in, so a document's window can still be fitted.
    if (!m_app.Host()) return kScreenWithoutHost;
    const platform::Size size = m_app.Host()->screenSize();
    return {size.width, size.height};
}

}  // namespace shell
