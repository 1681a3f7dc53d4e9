#pragma once
// What the document and its records need from the layers above them: the
// application's state, the notes bar, the main frame's bars and the view.
// The main frame implements it; the defaults do nothing, so the records build
// and run alone (tests, tools).

#include "engine/dsp/SpectrumPipeline.h"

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
    virtual void TakeNotesBarText() {}
    // The notes bar shows the Workbench note of the display mode again.
    virtual void ShowNotesBarText() {}
    // The parameters bar shows the Workbench impedance record's values again.
    virtual void RefreshParametersBar() {}
    // The parameters bar's values go into the Workbench impedance record (the
    // inputs of a measurement, taken before it starts).
    virtual void TakeParametersBarValues() {}
    // Stops a running analyzer (and generator); the input is off afterwards
    // unless stopping failed.
    virtual void StopInput() {}
    // After a project load: the analyzer bar's combo boxes follow the loaded settings.
    virtual void SyncBarsAfterProjectLoad(BarSync which) {}
    // The view rebuilds its pens and fonts and its plot layout.
    virtual void RecreateViewResources() {}
    // The view's warm-up counter; engine::kNoWarmupPending draws the next frame at once.
    virtual void SetWarmupCount(int count) {}
    virtual void InvalidateView() {}
    // The view's averaged spectrum per FFT bin (the raw spectrum of an old-format Workbench).
    virtual void RestoreAveragedSpectrum(const double* values, std::size_t count) {}
    // Re-reads the microphone-calibration or house-curve file named in the
    // application's fields (the caller raises m_startingUp so no dialog shows).
    virtual void RereadMicCalibration() {}
    virtual void RereadHouseCurve() {}
    // Width and height of the screen in pixels.
    virtual std::pair<int, int> ScreenSize() const { return {1920, 1080}; }

private:
    CAppState& m_app;
};

}  // namespace memories
