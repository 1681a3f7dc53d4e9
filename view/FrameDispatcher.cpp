// The frame dispatcher: when a frame is composed and what goes into it in
// which order. A running measurement sequence hides its frames: the window
// keeps its last picture until the sequence has ended.

#include "memories/AppDoc.h"
#include "state/AppState.h"
#include "view/AppView.h"
#include "view/PageMapping.h"

using platform::DrawingContext;
using view::TruncPixel;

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
    if (dc.IsPrinting()) {
        // Straight onto the page, in its fixed logical size whatever the window's.
        m_drawRect = view::PrintedPageRect(m_printLandscape != 0, app.m_displayMode == kScopeDisplay);
        dc.SetTextColor({0, 0, 0});
        DrawDisplay(dc);
        DrawOverlay(dc);
        DrawPrintTitleBlock(dc);
        return;
    }
    m_drawRect = {0, 0, m_clientSize.cx, m_clientSize.cy};
    DrawingContext& frame = dc.BeginOffscreen(m_drawRect.Width(), m_drawRect.Height());
    frame.SetTextColor(m_curTextColor);
    if (!DrawDisplay(frame)) return;
    if (app.m_measurementRunning) {
        ++m_sequenceFrameCount;
        return;
    }
    m_sequenceFrameCount = 0;
    DrawOverlay(frame);
    dc.PresentOffscreen();
}

bool CAppView::DrawDisplay(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    ComputeSpectrumLayout();
    // Every display starts from its background over the whole area; on paper
    // the plot area has a brush of its own.
    dc.FillRect(m_drawRect, m_curBackBrush);
    const auto fillPlotOnPaper = [&] {
        if (dc.IsPrinting())
            dc.FillRect(
                {TruncPixel(m_plotLeft), TruncPixel(m_plotTop), TruncPixel(m_plotRight), TruncPixel(m_plotBottom)},
                m_curPlotBrush);
    };
    switch (app.m_displayMode) {
        case kScopeDisplay:
            if (!app.m_scopeGridInFront) DrawScopeGraticule(dc);
            DrawScopeTrace(dc);
            if (app.m_scopeGridInFront) DrawScopeGraticule(dc);
            DrawMeters(dc);
            break;
        case kFftDisplay:
            DrawSpectrumGrid(dc);
            DrawMeters(dc);
            break;
        case kRtaDisplay:
        case kArraySimDisplay: {
            const bool gridInFront = app.m_rtaGridInFront != 0;
            fillPlotOnPaper();
            if (!gridInFront) DrawSpectrumGrid(dc);
            const bool drawn = ProcessSpectrumFrame(dc);
            if (gridInFront) DrawSpectrumGrid(dc);
            DrawMeters(dc);
            if (!drawn) return false;
            break;
        }
        case kImpedanceDisplay: {
            ComputeImpedanceLayout(dc);
            const bool gridInFront = app.m_impedanceGridInFront != 0;
            fillPlotOnPaper();
            if (!gridInFront) DrawImpedanceGrid(dc);
            DrawImpedancePlot(dc);
            if (gridInFront) DrawImpedanceGrid(dc);
            break;
        }
        default:
            break;  // the other displays draw nothing here yet
    }
    return true;
}
