#pragma once
// What the view asks of the layers above it (the application, the main frame
// and the audio engine), so that it builds and tests without them. Every
// default does nothing.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/dsp/SpectrumCorrections.h"

namespace view {

class ViewHost {
public:
    virtual ~ViewHost() = default;

    // The newest analysis frame of the running input; `fresh` tells whether it
    // was published since the last call. Empty while no input runs.
    virtual std::span<const double> AcquireAnalysisFrame(bool& fresh) {
        fresh = false;
        return {};
    }
    // The running measurement sequence has captured all its buffers.
    virtual bool SequenceComplete() { return false; }
    // While the input runs: copies the capture ring from element 0 on into
    // `destination` as far as the audio thread has published it, and returns
    // the capture index (the ring position the next buffer goes to).
    virtual int ReadCaptureRing(std::span<double> destination) { return 0; }

    // The notes bar shows the notes of the record drawn last (empty: nothing).
    // Showing is display only: it must never store the text into a record.
    virtual void ShowNotesInNotesBar(std::string_view notes) {}

    // The bar controls the display-setting commands keep in step.
    enum class BarList { RtaHighFreq, RtaLowFreq, RtaDbTop, RtaDbBottom, FftLength };
    virtual void SelectBarItem(BarList list, int item) {}
    virtual void SetAveragesText(std::string_view text) {}

    // Start Audio Input as its command does it (after Stop Audio Input: a
    // restart with the new buffer size).
    virtual void StartAudioInput() {}
    virtual void ComputeBufferSize() {}

    // The steps that end a Quick Sweep.
    virtual void StopAudioInput() {}
    virtual void StopGenerator() {}
    virtual void RecomputeFftAndBufferSize() {}
    virtual void MarkDocumentModified() {}
    virtual void ToggleRelativeMode() {}
    virtual void SaveSoundSystemCalibration() {}
    virtual void StartQuickSweep() {}
    virtual void EndWaitCursor() {}
    virtual void RefreshBars() {}
    virtual void BuildMeasurementNotes() {}

    // The stop-warning dialog, asked for from the audio thread.
    virtual void ShowStopWarning() {}

    // The microphone-calibration and house curves for the spectrum pipeline.
    virtual engine::DbCurveInput MicCalibrationCurve() { return {}; }
    virtual engine::DbCurveInput HouseCurve() { return {}; }
};

}  // namespace view
