/*
 * Carries out the document's requests on the application's frame and view. Every call first checks
 * that the frame, view or host exists and otherwise does nothing, or falls back to the base class,
 * so the document may call these before they are created.
 */
#include "shell/MainFrameDocContext.h"

#include "shell/App.h"
#include "shell/MainFrame.h"
#include "view/AppView.h"

#include <algorithm>

namespace shell {

MainFrameDocContext::MainFrameDocContext(CApp& app) : DocContext(app), m_app(app) {}

void MainFrameDocContext::takeNotesBarText() {
    if (m_app.m_pFrame) m_app.m_pFrame->TakeNotesBarText();
}

// The Stop command is dispatched only while input is running.
void MainFrameDocContext::stopInput() {
    if (m_app.m_inputRunning)
        m_app.handleCommand(m_app.Id(resources::Cmd::StopAudioInput));
}

void MainFrameDocContext::syncBarsAfterProjectLoad(memories::BarSync which) {
    if (m_app.m_pFrame) m_app.m_pFrame->SyncAnalyzerBar(which == memories::BarSync::AnalyzerLimits);
}

void MainFrameDocContext::recreateViewResources() {
    if (!m_app.m_pView) return;
    // The flag is set before the layout is recomputed.
    m_app.m_pView->m_recreateGdi = 1;
    m_app.m_pView->ComputeSpectrumLayout();
}

void MainFrameDocContext::setWarmupCount(int count) {
    if (m_app.m_pView) m_app.m_pView->m_warmupCount = count;
}

void MainFrameDocContext::invalidateView() {
    if (m_app.m_pView) m_app.m_pView->Invalidate();
}

void MainFrameDocContext::restoreAveragedSpectrum(const double* values, std::size_t count) {
    if (!m_app.m_pView) return;
    auto& spectrum = m_app.m_pView->m_averagedSpectrum;
    // At most the spectrum's size is copied. Extra values are dropped, and a shorter input leaves
    // the rest of the spectrum unchanged.
    std::copy_n(values, std::min(count, spectrum.size()), spectrum.begin());
}

std::pair<int, int> MainFrameDocContext::screenSize() const {
    // Without a host, the base class supplies the size.
    if (!m_app.host()) return DocContext::screenSize();
    const platform::Size size = m_app.host()->screenSize();
    return {size.width, size.height};
}

}  // namespace shell
