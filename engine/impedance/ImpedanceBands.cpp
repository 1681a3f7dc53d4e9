#include "engine/impedance/ImpedanceBands.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kPhaseShift = 100.0;

// The smallest bin k with k df >= hz, as the comparison itself decides it.
int FirstBinAtOrAbove(double hz, double df) {
    int k = static_cast<int>(std::ceil(hz / df));
    while (k > 0 && (k - 1) * df >= hz) --k;
    while (k * df < hz) ++k;
    return k;
}

}  // namespace

double ImpedanceBandLowerEdge(int band) { return std::pow(2.0, 1.0 / 48.0) * std::pow(2.0, band / 24.0); }

ImpedanceBandRange ComputeImpedanceBandValues(int fftSize, double binWidth, double sampleRate,
                                              std::span<const double> magnitude, std::span<const double> phase,
                                              const ImpedanceBandOutputs& bands) {
    ImpedanceBandRange range;
    const double df = binWidth != 0.0 ? binWidth : sampleRate / fftSize;
    if (fftSize < 2 || !(df > 0) || !std::isfinite(df)) return range;
    // trunc(N df) / 2 in whole hertz, kept a double: a bin width from a file
    // may make N df larger than any integer.
    const double nyquistHz = std::floor(std::trunc(fftSize * df) / 2);
    const int bins = static_cast<int>(std::min({std::size_t(fftSize / 2), magnitude.size(), phase.size()}));
    const int maxBands = static_cast<int>(
        std::min({std::size_t(kImpedanceBands), bands.frequency.size(), bands.magnitude.size(), bands.phase.size()}));

    while (range.first < maxBands && ImpedanceBandLowerEdge(range.first) < 1.0) ++range.first;
    for (int band = range.first; band < maxBands; ++band) {
        const double lower = ImpedanceBandLowerEdge(band);
        if (lower >= nyquistHz) break;
        int begin = FirstBinAtOrAbove(lower, df);
        int end = std::min(FirstBinAtOrAbove(ImpedanceBandLowerEdge(band + 1), df), bins);
        if (begin >= bins) break;
        if (end <= begin) {  // no bin in the band: the one just below it
            end = begin;
            --begin;
        }
        double sumMagnitude = 0.0, sumPhase = 0.0;
        for (int k = begin; k < end; ++k) {
            sumMagnitude += magnitude[k] * magnitude[k];
            sumPhase += (phase[k] + kPhaseShift) * (phase[k] + kPhaseShift);
        }
        const int count = end - begin;
        bands.frequency[band] = std::pow(2.0, (band + 1) / 24.0);
        bands.magnitude[band] = std::sqrt(sumMagnitude / count);
        bands.phase[band] = std::sqrt(sumPhase / count) - kPhaseShift;
        range.last = band;
    }
    return range;
}

}  // namespace engine
