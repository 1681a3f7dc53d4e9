#pragma once
// What the document and its records need from the layers above them: the
// application's state, the notes bar, the main frame's bars and the view.
// The main frame implements all of it (shell/MainFrameDocContext); tests and
// tools that run the records alone give their own.

#include <cstddef>
#include <utility>

class CAppState;

namespace memories {

// Which combo boxes of the analyzer bar a project load brings in line.
enum class BarSync {
    AnalyzerLimits,  // dB, frequency, resolution and speed combos, relisted for SPL mode
    DbLimitsOnly,    // select the dB top and bottom entries, lists unchanged
};

class DocContext {
public:
    explicit DocContext(CAppState& app) : m_app(app) {}
    virtual ~DocContext() = default;
    DocContext(const DocContext&) = delete;
    DocContext& operator=(const DocContext&) = delete;

    CAppState& App() const { return m_app; }

    // The notes bar writes its text into the Workbench field it edits in the
    // current display mode, so that text typed and not yet taken is stored.
    virtual void TakeNotesBarText() = 0;
    // The notes bar shows the Workbench note of the display mode again.
    virtual void ShowNotesBarText() = 0;
    // The parameters bar shows the Workbench impedance record's values again.
    virtual void RefreshParametersBar() = 0;
    // Stops a running analyzer (and generator); the input is off afterwards
    // unless stopping failed.
    virtual void StopInput() = 0;
    // After a project load: the analyzer bar's combo boxes follow the loaded settings.
    virtual void SyncBarsAfterProjectLoad(BarSync which) = 0;
    // The view rebuilds its pens and fonts and its plot layout.
    virtual void RecreateViewResources() = 0;
    // The view draws its next frame at once, without waiting for a warm-up.
    virtual void SkipViewWarmup() = 0;
    virtual void InvalidateView() = 0;
    // The view's averaged spectrum per FFT bin (the raw spectrum of an old-format Workbench).
    virtual void RestoreAveragedSpectrum(const double* values, std::size_t count) = 0;
    // Re-reads the microphone-calibration or house-curve file named in the
    // application's fields (the caller raises m_startingUp so no dialog shows).
    virtual void RereadMicCalibration() = 0;
    virtual void RereadHouseCurve() = 0;
    // Width and height of the screen in pixels.
    virtual std::pair<int, int> ScreenSize() const = 0;

private:
    CAppState& m_app;
};

}  // namespace memories
