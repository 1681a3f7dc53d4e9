// The frame dispatcher: when a frame is composed and what goes into it in
// which order. A running measurement sequence hides its frames: the window
// keeps its last picture until the sequence has ended.

#include "memories/AppDoc.h"
#include "state/AppState.h"
#include "view/AppView.h"

using platform::DrawingContext;

bool CAppView::TakeNewestFrame() {
    if (!m_pApp->m_inputRunning) return false;
    bool fresh = false;
    const std::span<const double> frame = m_host.AcquireAnalysisFrame(fresh);
    if (fresh) {
        m_analysisFrame = frame;
        ++m_frameSequence;
    }
    return fresh;
}

void CAppView::AnalyseNewestFrame() {
    TakeNewestFrame();
    AnalyseFrame();
}

void CAppView::OnRenderTick() {
    if (!m_window) return;
    const bool fresh = TakeNewestFrame();
    if (!fresh && !m_redrawRequested) return;
    if (m_window->IsMinimised()) return;
    m_redrawRequested = false;
    m_clientSize = m_window->ClientSize();
    OnDraw(m_window->WindowContext());
}

void CAppView::ComposeNow() {
    if (!m_window || m_window->IsMinimised()) return;
    m_redrawRequested = false;
    m_clientSize = m_window->ClientSize();
    DrawFrame(m_window->WindowContext());
}

bool CAppView::RedrawPending() const { return m_redrawRequested && m_window && !m_window->IsMinimised(); }

void CAppView::OnDraw(DrawingContext& dc) {
    if (m_pApp->m_startingUp) return;
    DrawFrame(dc);
}

void CAppView::DrawFrame(DrawingContext& dc) {
    CAppState& app = *m_pApp;
    m_inputChannels = app.m_inputChannels;
    SelectColorScheme(dc);
    m_drawRect = {0, 0, m_clientSize.cx, m_clientSize.cy};

    DrawingContext& frame = dc.BeginOffscreen(m_drawRect.Width(), m_drawRect.Height());
    frame.SetTextColor(m_curTextColor);
    ComputeSpectrumLayout();
    // Every display starts from its background over the whole area.
    frame.FillRect(m_drawRect, m_curBackBrush);
    switch (app.m_displayMode) {
        case kScopeDisplay:
            if (!app.m_scopeGridInFront) DrawScopeGraticule(frame);
            DrawScopeTrace(frame);
            if (app.m_scopeGridInFront) DrawScopeGraticule(frame);
            DrawMeters(frame);
            break;
        case kFftDisplay:
            DrawSpectrumGrid(frame);
            DrawMeters(frame);
            break;
        case kRtaDisplay:
        case kArraySimDisplay: {
            const bool gridInFront = app.m_rtaGridInFront != 0;
            if (!gridInFront) DrawSpectrumGrid(frame);
            const bool drawn = ProcessSpectrumFrame(frame);
            if (gridInFront) DrawSpectrumGrid(frame);
            DrawMeters(frame);
            if (!drawn) return;
            break;
        }
        case kImpedanceDisplay: {
            ComputeImpedanceLayout(frame);
            const bool gridInFront = app.m_impedanceGridInFront != 0;
            if (!gridInFront) DrawImpedanceGrid(frame);
            DrawImpedancePlot(frame);
            if (gridInFront) DrawImpedanceGrid(frame);
            break;
        }
        default:
            break;  // the other displays draw nothing here yet
    }
    if (app.m_measurementRunning) {
        ++m_sequenceFrameCount;
        return;
    }
    m_sequenceFrameCount = 0;
    dc.PresentOffscreen();
}
