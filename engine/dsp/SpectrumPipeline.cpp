#include "engine/dsp/SpectrumPipeline.h"

#include "engine/dsp/RealFft.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxFftSize = 131072;
constexpr int kSysCalCurveBits = 16;   // the sound-system curve has one value per bin of a 65536-point FFT

bool IsSupportedSize(int n) { return n >= 2 && n <= kMaxFftSize && (n & (n - 1)) == 0; }

} // namespace

SpectrumPipeline::SpectrumPipeline(const WindowTables& windows) : m_windows(windows) {}

bool SpectrumPipeline::IsNewFrame(std::uint64_t sequence)
{
    if (m_seenFrame && sequence == m_lastFrameSequence)
        return false;
    m_seenFrame = true;
    m_lastFrameSequence = sequence;
    return true;
}

FrameOutcome SpectrumPipeline::ProcessFrame(const SpectrumSettings& settings, const SpectrumArrays& arrays,
                                            SpectrumCounters& counters, const SpectrumOutputs& outputs)
{
    // Switching peak hold on starts a fresh warm-up.
    if (settings.peakHold && !counters.lastPeakHold)
        counters.warmupCount = 0;
    counters.lastPeakHold = settings.peakHold;

    // After a start the first B + 1 frames only fill the sliding frame with fresh buffers.
    if (counters.warmupCount < settings.blocksPerFrame + 1 && !settings.measurementRunning) {
        if (settings.inputRunning && IsNewFrame(settings.frameSequence))
            counters.warmupCount += 1;
        counters.averageCount = 1;
        return FrameOutcome::kWarmingUp;
    }
    if (!settings.inputRunning)
        return FrameOutcome::kNotRunning;
    if (!IsSupportedSize(settings.fftSize) || !(settings.inputSampleRate > 0.0)
        || !std::isfinite(settings.inputSampleRate))
        return FrameOutcome::kUnusableInput;
    if (!IsNewFrame(settings.frameSequence))
        return FrameOutcome::kNoNewFrame;

    Analyse(settings, arrays, counters);

    const int n = settings.fftSize;
    const double binWidth = settings.inputSampleRate / n;
    if (outputs.binWidth != nullptr)
        *outputs.binWidth = binWidth;
    BandLevelInput bands;
    bands.fftSize = n;
    bands.sampleRate = settings.inputSampleRate;
    bands.binWidth = binWidth;
    bands.inputSampleRate = settings.inputSampleRate;
    bands.peakHold = settings.peakHold;
    bands.averagedSpectrum = arrays.averagedSpectrum;
    bands.latestSpectrum = arrays.latestSpectrum;
    m_bandLevels.Update(bands, outputs.level, outputs.liveLevel);

    if (!settings.measurementRunning)
        counters.averageCount = std::min(counters.averageCount + 1, std::max(settings.averages, 1));
    return FrameOutcome::kAnalysed;
}

void SpectrumPipeline::Analyse(const SpectrumSettings& settings, const SpectrumArrays& arrays,
                               SpectrumCounters& counters)
{
    const int n = settings.fftSize;
    const int bins = n / 2;
    const double* __restrict frame = arrays.analysisFrame;
    double* __restrict work = arrays.fftWork;

    // Scale to volts and window in one pass. The DC accumulator sums the
    // windowed samples back in input units (without dividing by the scale,
    // which may be 0).
    const double scale = settings.voltsFactor * settings.dvmLevelCal;
    const double dc = settings.dcLevel;
    const double* __restrict window = m_windows.Table(settings.window, n);
    double windowedSum = 0.0;
    if (window != nullptr) {
        for (int i = 0; i < n; ++i) {
            const double shaped = (frame[i] - dc) * window[i];
            windowedSum += shaped;
            work[i] = (frame[i] - dc) * scale * window[i];
        }
    } else {
        for (int i = 0; i < n; ++i) {
            windowedSum += frame[i] - dc;
            work[i] = (frame[i] - dc) * scale;
        }
    }
    counters.dcSum = counters.warmupCount > settings.blocksPerFrame && !settings.measurementRunning
                         ? windowedSum + n * dc
                         : 0.0;

    RealFft(work, n);

    // Magnitudes per bin, the corrections, the running average.
    const double* __restrict gain = m_gains.Prepare(n, settings.inputSampleRate, settings.micCal,
                                                    settings.houseCurve, settings.sysCalPending);
    const bool sweep = settings.measurementRunning && settings.sweepReference != nullptr;
    const bool relative = settings.relativeMode && settings.relativeReference != nullptr;
    const bool sysCal = settings.sysCalUsed && settings.sysCalCurve != nullptr;
    const int sizeBits = std::countr_zero(static_cast<unsigned>(n));
    const int count = std::max(counters.averageCount, 1);
    const double keep = (count - 1.0) / count;
    const double add = 1.0 / count;
    double* __restrict averaged = arrays.averagedSpectrum;
    double* __restrict latest = arrays.latestSpectrum;

    averaged[0] = keep * averaged[0];   // bin 0 carries no corrected magnitude: the tilt removes it
    latest[0] = 0.0;
    for (int i = 1; i < bins; ++i) {
        const double re = work[i], im = work[n - i];
        double magnitude = std::sqrt(re * re + im * im);
        if (sweep)
            magnitude = magnitude / SafeDivisor(settings.sweepReference[i]) * settings.sweepReferenceScale;
        if (relative)
            magnitude /= SafeDivisor(settings.relativeReference[i]);
        if (sysCal)
            magnitude /= SafeDivisor(settings.sysCalCurve[(static_cast<std::int64_t>(i) << kSysCalCurveBits) >> sizeBits]);
        magnitude *= gain[i];
        averaged[i] = keep * averaged[i] + add * magnitude;
        latest[i] = magnitude;
    }
}

} // namespace engine
