#pragma once
// What the view needs from the layers above it: the audio engine's newest
// analysis frame and capture ring, the bars it keeps in step (the notes bar,
// the limit and averages boxes), Start and Stop Audio Input for the
// display-setting commands that resize the buffers, and the correction curves
// of the spectrum pipeline. The application implements every operation;
// measurement sequences are none of the view's business (engine/procedures
// runs them from the render tick).

#include <span>
#include <string_view>

#include "engine/dsp/SpectrumCorrections.h"

namespace view {

class ViewHost {
public:
    virtual ~ViewHost() = default;

    // The newest analysis frame of the running input (or sweep); `fresh`
    // tells whether it was published since the last call. Empty while no
    // input runs.
    virtual std::span<const double> AcquireAnalysisFrame(bool& fresh) = 0;
    // While the input runs: copies the newest unbroken stretch of the capture
    // ring into `destination`, oldest first (left samples at even indices), as
    // much as fits; returns the number of values copied (0 while nothing is
    // captured).
    virtual size_t ReadCaptureRing(std::span<double> destination) = 0;

    // A frame is to be composed: the render tick, asleep while nothing changes, must run.
    virtual void RequestRenderTick() = 0;

    // The notes bar shows the notes of the record drawn last (empty: nothing).
    // Showing is display only: it must never store the text into a record.
    virtual void ShowNotesInNotesBar(std::string_view notes) = 0;

    // The bar controls the display-setting commands keep in step.
    enum class BarList { RtaHighFreq, RtaLowFreq, RtaDbTop, RtaDbBottom, FftLength };
    virtual void SelectBarItem(BarList list, int item) = 0;
    virtual void SetAveragesText(std::string_view text) = 0;

    // Start and Stop Audio Input as their commands do them (a restart with
    // the new buffer size), and the buffer size alone.
    virtual void StartAudioInput() = 0;
    virtual void StopAudioInput() = 0;
    virtual void ComputeBufferSize() = 0;

    // The microphone-calibration and house curves for the spectrum pipeline.
    virtual engine::DbCurveInput MicCalibrationCurve() = 0;
    virtual engine::DbCurveInput HouseCurve() = 0;
};

}  // namespace view
