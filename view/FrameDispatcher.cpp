// The frame dispatcher: when a frame is composed, what goes into it in which
// order, and the end of the RTA measurement sequence.

#include <algorithm>

#include "memories/AppDoc.h"
#include "state/AppState.h"
#include "view/AppView.h"

using platform::DrawingContext;

namespace {

constexpr int kWindowAfterSweep = engine::kWindowBlackHarris2;

}  // namespace

void CAppView::OnRenderTick() {
    if (!m_window) return;
    CAppState& app = *m_pApp;
    bool fresh = false;
    if (app.m_inputRunning) {
        std::span<const double> frame = m_host.AcquireAnalysisFrame(fresh);
        if (fresh) {
            m_analysisFrame = frame;
            ++m_frameSequence;
        }
    }
    // A sequence must end even while the window is minimised.
    const bool sequenceDue = app.m_measurementRunning && m_host.SequenceComplete();
    if (!fresh && !m_redrawRequested && !sequenceDue) return;
    if (m_window->IsMinimised() && !sequenceDue) return;
    m_redrawRequested = false;
    m_clientSize = m_window->ClientSize();
    OnDraw(m_window->WindowContext());
}

void CAppView::OnDraw(DrawingContext& dc) {
    CAppState& app = *m_pApp;
    if (app.m_startingUp) return;
    if (app.m_stopWarningRequest) {
        app.m_stopWarningRequest = 0;
        m_host.ShowStopWarning();
    }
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
            if (!RunRtaSequence() || !drawn) return;
            break;
        }
        default:
            break;  // the other displays draw nothing here yet
    }
    dc.PresentOffscreen();
}

bool CAppView::RunRtaSequence() {
    CAppState& app = *m_pApp;
    if (!app.m_measurementRunning) return true;
    ++m_sequenceFrameCount;
    if (!m_host.SequenceComplete()) return false;

    m_host.StopAudioInput();
    m_host.StopGenerator();
    app.m_measurementRunning = 0;
    app.m_sweepFinished = 0;
    m_sequenceFrameCount = 0;
    app.m_waveform = app.m_savedWaveform;
    app.m_window = kWindowAfterSweep;
    m_host.RecomputeFftAndBufferSize();
    m_warmupCount = engine::kNoWarmupPending;
    m_host.MarkDocumentModified();

    if (app.m_sysCalPending) {
        // The averaged sweep response, normalised, becomes the sound-system correction.
        m_host.ToggleRelativeMode();
        const int half = std::clamp(Rta(0).m_fftSize / 2, 0,
                                    static_cast<int>(std::min(m_relativeReference.size(), app.m_sysCalCurve.size())));
        std::copy_n(m_relativeReference.begin(), half, app.m_sysCalCurve.begin());
        app.m_sysCalUsed = 1;
        m_host.ToggleRelativeMode();
        m_host.SaveSoundSystemCalibration();
        app.m_sysCalPending = 0;
        m_host.StartQuickSweep();
    }
    m_host.EndWaitCursor();
    m_host.RefreshBars();
    m_host.BuildMeasurementNotes();
    return true;
}
