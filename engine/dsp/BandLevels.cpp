/*
 * Computes band levels in dB from power spectra. BandScaleOf fills in a missing bin width or rate
 * from the other inputs, PrepareRanges maps each band's edge frequencies to a half-open bin range
 * and caches it per FFT size and bin width, and Update turns each range into a band power, applies
 * a calibration offset and writes the level and live-level arrays slot by slot. Update prepares
 * the ranges itself before reading them.
 */
#include "engine/dsp/BandLevels.h"

#include "engine/dsp/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// The smallest bin b >= lowest with b * binWidth >= frequency (INT32_MAX when
// that lies beyond any spectrum).
int FirstBinAtOrAbove(double frequency, double binWidth, std::int64_t lowest) {
    const double estimate = std::ceil(frequency / binWidth);
    // The negated test also catches NaN and infinity.
    if (!(estimate < INT32_MAX)) return INT32_MAX;
    std::int64_t bin = std::max<std::int64_t>(lowest, static_cast<std::int64_t>(estimate));
    while (bin > lowest && (bin - 1) * binWidth >= frequency) --bin;
    while (bin * binWidth < frequency) ++bin;
    return static_cast<int>(std::min<std::int64_t>(bin, INT32_MAX));
}

bool IsUsable(double value) { return value > 0.0 && std::isfinite(value); }

}  // namespace

std::optional<BandScale> BandScaleOf(const BandLevelInput& input) {
    const int n = input.fftSize;
    if (n < 2) return std::nullopt;
    // Example: fftSize 65536 with an input rate of 96000 gives a bin width of about 1.465 Hz.
    const double binWidth = IsUsable(input.binWidth) ? input.binWidth : input.inputSampleRate / n;
    const double rate = IsUsable(input.sampleRate) ? input.sampleRate : binWidth * n;
    if (!IsUsable(binWidth) || !IsUsable(rate)) return std::nullopt;
    return BandScale{n, binWidth, rate};
}

double BandLevelOffsetDb(const BandScale& scale, const BandBlock& block) {
    // The first term is 0 dB at fftSize 65536 and rate 96000; doubling the FFT size at the same
    // rate adds about 3.01 dB.
    return 10.0 * std::log10(scale.fftSize / 65536.0 * 96000.0 / scale.rate) +
           20.0 * std::log10(block.resolutionFactor * kBandLevelFactor);
}

BandLevels::BandLevels() { BuildBandUpperEdges(m_upperEdgeHz); }

void BandLevels::PrepareRanges(int fftSize, double binWidth) {
    // Exact comparison: ranges are rebuilt only when either value actually changes.
    if (fftSize == m_rangesFftSize && binWidth == m_rangesBinWidth) return;
    for (const BandBlock& block : kBandBlocks) {
        for (int j = 0; j < block.valueCount; ++j) {
            const double lo = m_upperEdgeHz[block.first + j];
            const double hi = m_upperEdgeHz[block.first + j + 1];
            // A band with a lower edge at or below 0 starts at bin 0, others at bin 1 or higher;
            // the upper search starts at first, so end is never below first.
            const int first = lo <= 0.0 ? 0 : FirstBinAtOrAbove(lo, binWidth, 1);
            m_ranges[block.first + j] = {first, FirstBinAtOrAbove(hi, binWidth, first)};
        }
    }
    m_rangesFftSize = fftSize;
    m_rangesBinWidth = binWidth;
}

bool BandLevels::Update(const BandLevelInput& input, double* level, double* liveLevel) {
    const std::optional<BandScale> scale = BandScaleOf(input);
    if (!scale || input.averagedSpectrum == nullptr || input.latestSpectrum == nullptr) return false;
    PrepareRanges(scale->fftSize, scale->binWidth);

    const int filled = scale->fftSize / 2;  // bins 0..N/2-1 hold the spectrum
    const double* averaged = input.averagedSpectrum;
    const double* latest = input.latestSpectrum;

    for (const BandBlock& block : kBandBlocks) {
        const double offsetDb = BandLevelOffsetDb(*scale, block);
        const bool tracksPeak = block.bandsPerOctave > 1;
        for (int j = 0; j < block.valueCount; ++j) {
            const int slot = block.first + j;
            const int first = m_ranges[slot].first;
            // Capped at the spectrum's top; first < filled below keeps end - first at least 1.
            const int end = std::min(m_ranges[slot].end, filled);
            double power = kBandPowerFloor;
            if (first < filled) {
                // The uncapped end decides the case, so a wide band cut by the spectrum's top
                // still averages its remaining bins; a narrower band multiplies its first bin by
                // the bin at its end, held inside the spectrum.
                if (m_ranges[slot].end - first > 1) {
                    // The floor is added once per band before dividing by the bin count.
                    power = (kBandPowerFloor + SumOfSquares(averaged, first, end)) / (end - first);
                } else {
                    // Narrower than two bins: the product of the two edge bins.
                    power = kBandPowerFloor + averaged[std::min(m_ranges[slot].end, filled - 1)] * averaged[first];
                }
            }
            // A non-finite power reads as the floor level, not as an infinite or NaN level.
            if (!std::isfinite(power)) power = kBandPowerFloor;
            const double bandLevel = 10.0 * std::log10(power) + offsetDb;

            // With peak hold the level only rises while the live slot follows the current reading;
            // otherwise the level is replaced and only bands with more than one per octave update
            // their live slot.
            if (input.peakHold) {
                level[slot] = std::max(level[slot], bandLevel);
                liveLevel[slot] = bandLevel;
            } else {
                level[slot] = bandLevel;
                if (tracksPeak) {
                    // The live slot of a fine resolution holds the band's largest newest magnitude.
                    liveLevel[slot] = MaxOf(latest, first, end, kNoLevel);
                }
            }
        }
    }
    return true;
}

}  // namespace engine
