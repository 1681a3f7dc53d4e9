#pragma once

#include "engine/dsp/BandLevels.h"
#include "engine/dsp/FftWindow.h"
#include "engine/dsp/SpectrumCorrections.h"

#include <cstdint>

namespace engine {

// The warm-up count that means no warm-up is pending: the next frame is drawn at once
// (after a stored curve changed, at start-up, at the end of a sweep).
constexpr int kNoWarmupPending = 999;

// The analysis arrays the pipeline works on; they belong to the caller.
struct SpectrumArrays {
    const double* analysisFrame = nullptr;  // N samples of the newest frame
    double* fftWork = nullptr;              // N values: the windowed frame, then its half-complex spectrum
    double* averagedSpectrum = nullptr;     // running average of the corrected magnitudes, N/2 bins
    double* latestSpectrum = nullptr;       // corrected magnitudes of the newest frame, N/2 bins
};

// Where the band results go: the Workbench record's fields. What the levels
// were measured with is written with them, whenever a frame is analysed.
struct SpectrumOutputs {
    double* level = nullptr;      // kBandSlots
    double* liveLevel = nullptr;  // kBandSlots
    double* binWidth = nullptr;   // Hz per bin
    int* fftSize = nullptr;       // N
    int* sampleRate = nullptr;    // the input's rate
};

// The settings the pipeline reads, copied from the application each frame.
struct SpectrumSettings {
    double inputSampleRate = 48000;
    int fftSize = 65536;  // N, a power of two up to 131072
    int window = kWindowBlackHarris2;
    int averages = 1;        // the averages setting: the most frames in the running average
    int blocksPerFrame = 1;  // input buffers per analysis frame (the warm-up length)
    bool inputRunning = false;
    bool measurementRunning = false;
    bool peakHold = false;
    double voltsFactor = 0.001834;  // input samples to volts, before the level calibration
    double dvmLevelCal = 0;         // input level calibration
    double dcLevel = 0;             // measured DC offset of the input, removed first

    // Corrections, applied in this order.
    const double* sweepReference = nullptr;  // divides the spectrum while a measurement sequence runs
    double sweepReferenceScale = 1.0;        // then multiplies it (the Quick Sweep factor of the FFT size)
    bool relativeMode = false;
    const double* relativeReference = nullptr;  // N/2 bins
    bool sysCalUsed = false;
    const double* sysCalCurve = nullptr;  // 65536 values, one per bin of a 65536-point FFT
    bool sysCalPending = false;           // a calibration run is measuring: no mic or house curve
    DbCurveInput micCal;
    DbCurveInput houseCurve;

    // Sequence number of the frame in analysisFrame; it must change whenever a
    // new frame is published and never repeat an earlier value.
    std::uint64_t frameSequence = 0;
};

// Pacing state kept between frames (the view's counters).
struct SpectrumCounters {
    int averageCount = 1;                // D, the divisor of the running average; 1 restarts averaging
    int warmupCount = kNoWarmupPending;  // frames counted since the last start
    bool lastPeakHold = false;
    double dcSum = 0;  // sum of the last analysed frame's windowed samples, in input units
};

enum class FrameOutcome {
    kWarmingUp,      // a warm-up frame: nothing analysed, nothing to draw this time
    kNotRunning,     // the input is stopped: draw the stored curves
    kNoNewFrame,     // this frame was analysed before: draw as it is
    kAnalysed,       // a new frame went into the spectra and the band levels
    kUnusableInput,  // N or the sample rate cannot be analysed: draw as it is
};

// The spectrum pipeline of the RTA: per new frame, scale and window the frame,
// transform it, turn the bins into corrected magnitudes, run the average and
// compute the band levels of all five resolutions. Each published frame is
// analysed once (a repaint without a new frame changes nothing) and the
// warm-up after a start counts frames, not repaints; while the input is
// stopped nothing is analysed and a pending warm-up waits for the next start.
//
// The running-average divisor grows by one per analysed frame, up to the
// averages setting, unless a measurement sequence runs: callers must not raise
// it themselves. The pipeline allocates nothing per frame.
class SpectrumPipeline {
public:
    explicit SpectrumPipeline(const WindowTables& windows);

    FrameOutcome ProcessFrame(const SpectrumSettings& settings, const SpectrumArrays& arrays,
                              SpectrumCounters& counters, const SpectrumOutputs& outputs);

    // The band levels alone, from an averaged spectrum filled by the caller
    // (imports, old records).
    bool UpdateBandLevels(const BandLevelInput& input, double* level, double* liveLevel) {
        return m_bandLevels.Update(input, level, liveLevel);
    }

private:
    bool IsNewFrame(std::uint64_t sequence);
    void Analyse(const SpectrumSettings& settings, const SpectrumArrays& arrays, SpectrumCounters& counters);

    const WindowTables& m_windows;
    SpectrumGains m_gains;
    BandLevels m_bandLevels;
    std::uint64_t m_lastFrameSequence = 0;
    bool m_seenFrame = false;
};

}  // namespace engine
