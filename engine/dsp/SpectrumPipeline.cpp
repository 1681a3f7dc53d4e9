#include "engine/dsp/SpectrumPipeline.h"

#include "engine/dsp/RealFft.h"
#include "engine/dsp/VectorMath.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxFftSize = 131072;
constexpr int kSysCalCurveBits = 16;  // the sound-system curve has one value per bin of a 65536-point FFT

bool IsSupportedSize(int n) { return n >= 2 && n <= kMaxFftSize && (n & (n - 1)) == 0; }

bool HasEveryArray(const SpectrumArrays& arrays, const SpectrumOutputs& outputs) {
    return arrays.analysisFrame != nullptr && arrays.fftWork != nullptr && arrays.averagedSpectrum != nullptr &&
           arrays.latestSpectrum != nullptr && outputs.level != nullptr && outputs.liveLevel != nullptr;
}

// Runs step<Vec2>(i) over [first, end) two at a time and step<double> on the rest.
template <class Step>
void ForEachBin(int first, int end, Step step) {
    int i = first;
    for (; i + 1 < end; i += 2) step(Vec2{}, i);
    for (; i < end; ++i) step(0.0, i);
}

// fftWork[i] := (frame[i] - dc) * window[i] * scale; returns the sum of
// (frame[i] - dc) * window[i], the windowed frame in input units. Without a
// window table the frame is only scaled.
double ScaleAndWindow(const double* frame, const double* window, int n, double dc, double scale, double* work) {
    Vec2 vectorSum = {0.0, 0.0};
    double scalarSum = 0.0;
    ForEachBin(0, n, [&]<class V>(V, int i) {
        using L = Lanes<V>;
        const V shaped = window != nullptr ? (L::Load(frame + i) - dc) * L::Load(window + i) : L::Load(frame + i) - dc;
        L::Store(work + i, shaped * scale);
        if constexpr (L::kCount == 2)
            vectorSum += shaped;
        else
            scalarSum += shaped;
    });
    return vectorSum[0] + vectorSum[1] + scalarSum;
}

// |X_i| of a half-complex spectrum for bins 1..N/2-1; bin 0 gets 0 (the tilt
// that follows removes it in any case).
void Magnitudes(const double* work, int n, double* magnitude) {
    magnitude[0] = 0.0;
    ForEachBin(1, n / 2, [&]<class V>(V, int i) {
        using L = Lanes<V>;
        const V re = L::Load(work + i), im = L::LoadDown(work + n - i);
        L::Store(magnitude + i, L::Sqrt(re * re + im * im));
    });
}

// magnitude[i] := magnitude[i] / divisor(i) * scale for bins 1..N/2-1, where
// divisor(i) gives one lane's divisor.
template <class Divisor>
void DivideBins(double* magnitude, int bins, double scale, Divisor divisor) {
    ForEachBin(1, bins, [&]<class V>(V, int i) {
        using L = Lanes<V>;
        V d;
        if constexpr (L::kCount == 2)
            d = Vec2{divisor(i), divisor(i + 1)};
        else
            d = divisor(i);
        L::Store(magnitude + i, L::Load(magnitude + i) / SafeDivisor(d) * scale);
    });
}

// The corrections by measured curves, in their order: the sweep reference
// during a measurement sequence, the relative-mode reference, the sound-system
// curve. A bin of a curve that is zero, negative or not finite divides by 1.
void DivideByReferences(const SpectrumSettings& settings, double* magnitude, int bins) {
    if (settings.measurementRunning && settings.sweepReference != nullptr) {
        const double* reference = settings.sweepReference;
        DivideBins(magnitude, bins, settings.sweepReferenceScale, [&](int i) { return reference[i]; });
    }
    if (settings.relativeMode && settings.relativeReference != nullptr) {
        const double* reference = settings.relativeReference;
        DivideBins(magnitude, bins, 1.0, [&](int i) { return reference[i]; });
    }
    if (settings.sysCalUsed && settings.sysCalCurve != nullptr) {
        const double* curve = settings.sysCalCurve;
        const int sizeBits = std::countr_zero(static_cast<unsigned>(2 * bins));
        DivideBins(magnitude, bins, 1.0,
                   [&](int i) { return curve[(static_cast<std::int64_t>(i) << kSysCalCurveBits) >> sizeBits]; });
    }
}

// m := magnitude * gain (tilt, microphone and house curves), then the running
// average ((D - 1) * average + m) / D.
void ApplyGainAndAverage(const double* gain, int count, double* magnitude, double* averaged, int bins) {
    const double kept = count - 1.0;
    const double divisor = count;
    ForEachBin(0, bins, [&]<class V>(V, int i) {
        using L = Lanes<V>;
        const V m = L::Load(magnitude + i) * L::Load(gain + i);
        L::Store(averaged + i, (kept * L::Load(averaged + i) + m) / divisor);
        L::Store(magnitude + i, m);
    });
}

}  // namespace

SpectrumPipeline::SpectrumPipeline(const WindowTables& windows) : m_windows(windows) {}

bool SpectrumPipeline::IsNewFrame(std::uint64_t sequence) {
    if (m_seenFrame && sequence == m_lastFrameSequence) return false;
    m_seenFrame = true;
    m_lastFrameSequence = sequence;
    return true;
}

FrameOutcome SpectrumPipeline::ProcessFrame(const SpectrumSettings& settings, const SpectrumArrays& arrays,
                                            SpectrumCounters& counters, const SpectrumOutputs& outputs) {
    // Switching peak hold on starts a fresh warm-up.
    if (settings.peakHold && !counters.lastPeakHold) counters.warmupCount = 0;
    counters.lastPeakHold = settings.peakHold;

    // Without input nothing is analysed and no warm-up can advance: the stored curves are shown.
    if (!settings.inputRunning) return FrameOutcome::kNotRunning;
    // After a start the first B + 1 frames only fill the sliding frame with fresh buffers.
    if (counters.warmupCount < settings.blocksPerFrame + 1 && !settings.measurementRunning) {
        if (IsNewFrame(settings.frameSequence)) counters.warmupCount += 1;
        counters.averageCount = 1;
        return FrameOutcome::kWarmingUp;
    }
    if (!IsSupportedSize(settings.fftSize) || !(settings.inputSampleRate > 0.0) ||
        !std::isfinite(settings.inputSampleRate) || !HasEveryArray(arrays, outputs))
        return FrameOutcome::kUnusableInput;
    if (!IsNewFrame(settings.frameSequence)) return FrameOutcome::kNoNewFrame;

    Analyse(settings, arrays, counters);

    const int n = settings.fftSize;
    const double binWidth = settings.inputSampleRate / n;
    if (outputs.binWidth != nullptr) *outputs.binWidth = binWidth;
    if (outputs.fftSize != nullptr) *outputs.fftSize = n;
    if (outputs.sampleRate != nullptr) *outputs.sampleRate = static_cast<int>(std::lround(settings.inputSampleRate));
    BandLevelInput bands;
    bands.fftSize = n;
    bands.sampleRate = settings.inputSampleRate;
    bands.binWidth = binWidth;
    bands.inputSampleRate = settings.inputSampleRate;
    bands.peakHold = settings.peakHold;
    bands.averagedSpectrum = arrays.averagedSpectrum;
    bands.latestSpectrum = arrays.latestSpectrum;
    m_bandLevels.Update(bands, outputs.level, outputs.liveLevel);

    if (!settings.measurementRunning) {
        const int most = std::max(settings.averages, 1);
        counters.averageCount = counters.averageCount < most ? counters.averageCount + 1 : most;
    }
    return FrameOutcome::kAnalysed;
}

void SpectrumPipeline::Analyse(const SpectrumSettings& settings, const SpectrumArrays& arrays,
                               SpectrumCounters& counters) {
    const int n = settings.fftSize;
    const int bins = n / 2;
    double* work = arrays.fftWork;

    const double windowedSum = ScaleAndWindow(arrays.analysisFrame, m_windows.Table(settings.window, n), n,
                                              settings.dcLevel, settings.voltsFactor * settings.dvmLevelCal, work);
    counters.dcSum = counters.warmupCount > settings.blocksPerFrame && !settings.measurementRunning
                         ? windowedSum + n * settings.dcLevel
                         : 0.0;

    RealFft(work, n);

    double* latest = arrays.latestSpectrum;
    Magnitudes(work, n, latest);
    DivideByReferences(settings, latest, bins);
    const double* gain =
        m_gains.Prepare(n, settings.inputSampleRate, settings.micCal, settings.houseCurve, settings.sysCalPending);
    ApplyGainAndAverage(gain, std::max(counters.averageCount, 1), latest, arrays.averagedSpectrum, bins);
}

}  // namespace engine
