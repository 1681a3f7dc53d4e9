/*
 * Finds how many bins of the curve can be read and averages the magnitude over a frequency window.
 * MeanInWindow clips its end bin to BinCount, so it never reads past either array.
 */
#include "engine/loudspeaker/ImpedanceCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

int ImpedanceCurve::BinCount() const {
    // A zero, negative, NaN or infinite bin width, or N below 2, leaves no bins, so every reader
    // of the curve gets nothing.
    if (!(m_binWidth > 0) || !std::isfinite(m_binWidth) || m_fftSize < 2) return 0;
    const std::size_t held = std::min(m_magnitude.size(), m_phase.size());
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(m_fftSize / 2), held));
}

WindowMean MeanInWindow(const ImpedanceCurve& curve, double lowHz, double highHz, int firstBin, int endBin) {
    WindowMean mean;
    const double df = curve.m_binWidth;
    endBin = std::min(endBin, curve.BinCount());
    if (endBin <= 0) return mean;
    // Start at the last bin at or below lowHz; the test below decides on the exact product i * df.
    int i = std::max(firstBin, static_cast<int>(std::clamp(std::floor(lowHz / df), 0.0, double(endBin))));
    for (; i < endBin && i * df < highHz; ++i) {
        if (i * df <= lowHz) continue;
        mean.m_frequency += i * df;
        mean.m_magnitude += curve.m_magnitude[i];
        ++mean.m_bins;
    }
    if (mean.m_bins > 0) {
        mean.m_frequency /= mean.m_bins;
        mean.m_magnitude /= mean.m_bins;
    }
    return mean;
}

}  // namespace engine
