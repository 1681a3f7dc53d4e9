// The view's side of the spectrum pipeline: what it hands the engine's
// pipeline each frame, and the drawing steps that follow the analysis.

#include <algorithm>

#include "memories/AppDoc.h"
#include "state/AppState.h"
#include "view/AppView.h"

using platform::DrawingContext;

// Rebuilt each frame from the application state: integer flags become bools, and arrays go as
// pointers into application and view members for the engine to read during ProcessFrame.
engine::SpectrumSettings CAppView::PipelineSettings() const {
    const CAppState& app = *m_pApp;
    engine::SpectrumSettings s;
    s.inputSampleRate = app.m_inputSampleRate;
    s.fftSize = app.m_analyzerFftSize;
    s.window = app.m_window;
    s.averages = app.m_averages;
    s.blocksPerFrame = app.m_blocksPerFrame;
    s.inputRunning = app.m_inputRunning != 0;
    s.measurementRunning = app.m_measurementRunning != 0;
    s.peakHold = app.m_peakHold != 0;
    s.voltsFactor = app.m_analyzerVoltsFactor;
    s.dvmLevelCal = app.m_dvmLevelCal;
    s.dcLevel = app.m_dcLevel;
    s.sweepReference = app.m_sweepReference.data();
    // 65536 and 32768 have their own factors; any other largest FFT size scales by 1.0.
    s.sweepReferenceScale = app.m_maxFftSize == 65536   ? kQuickSweepFactor65536
                            : app.m_maxFftSize == 32768 ? kQuickSweepFactor32768
                                                        : 1.0;
    s.relativeMode = app.m_relativeMode != 0;
    s.relativeReference = m_relativeReference.data();
    s.sysCalUsed = app.m_sysCalUsed != 0;
    s.sysCalCurve = app.m_sysCalCurve.data();
    s.sysCalPending = app.m_sysCalPending != 0;
    s.micCal = m_host.MicCalibrationCurve();
    s.houseCurve = m_host.HouseCurve();
    s.frameSequence = m_frameSequence;
    return s;
}

// The counters go in and come back through one struct, so averaging, warm-up, peak hold and the DC
// sum carry from frame to frame; levels, bin width, FFT size and sample rate are written straight
// into the Workbench.
engine::FrameOutcome CAppView::AnalyseFrame() {
    CDocRTA& wb = Rta(0);
    engine::SpectrumSettings settings = PipelineSettings();
    // The array simulation shows the simulated Workbench curve: a running input must not
    // analyse over it.
    if (m_pApp->m_displayMode == kArraySimDisplay) settings.inputRunning = false;
    // Until the engine has published a frame of N values the frame is silence.
    const size_t n = static_cast<size_t>(std::max(settings.fftSize, 0));
    // A frame shorter than fftSize, an empty one included, is replaced by m_silentFrame.
    const std::span<const double> frame = m_analysisFrame.size() >= n ? m_analysisFrame : m_silentFrame;

    engine::SpectrumCounters counters{m_averageCount, m_warmupCount, m_lastPeakHold != 0, m_dcSum};
    const engine::SpectrumArrays arrays{frame.data(), m_fftWork.data(), m_averagedSpectrum.data(),
                                        m_latestSpectrum.data()};
    const engine::SpectrumOutputs outputs{wb.m_level.data(), wb.m_liveLevel.data(), &wb.m_binWidth, &wb.m_fftSize,
                                          &wb.m_sampleRate};
    const engine::FrameOutcome outcome = m_pipeline->ProcessFrame(settings, arrays, counters, outputs);
    m_averageCount = counters.averageCount;
    m_warmupCount = counters.warmupCount;
    m_lastPeakHold = counters.lastPeakHold;
    m_dcSum = counters.dcSum;
    return outcome;
}

bool CAppView::ProcessSpectrumFrame(DrawingContext& dc) {
    // While the engine warms up nothing is drawn on screen and false is returned; a print draws
    // regardless.
    if (AnalyseFrame() == engine::FrameOutcome::kWarmingUp && !dc.IsPrinting()) return false;

    DrawSpectrumCurves(dc);
    DrawSpectrumAxes(dc);
    if (m_pApp->m_keyboardStrip) DrawPianoKeyboard(dc);
    return true;
}
