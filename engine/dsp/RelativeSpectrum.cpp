/*
 * Switches the averaged spectrum into and out of relative mode. EnterRelativeMode builds a per-bin
 * reference from the spectrum itself and divides it out. LeaveRelativeMode multiplies that
 * reference back in, so both calls need the same arrays and FFT size.
 */
#include "engine/dsp/RelativeSpectrum.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::size_t HalfBins(int fftSize, std::size_t a, std::size_t b) {
    // A negative FFT size counts as 0, so no bin is touched.
    return std::min({static_cast<std::size_t>(std::max(fftSize, 0) / 2), a, b});
}

}  // namespace

bool EnterRelativeMode(std::span<double> averaged, std::span<double> reference, int fftSize, int sampleRate) {
    const std::size_t half = HalfBins(fftSize, averaged.size(), reference.size());
    // The mean is taken over integer bin indices. At 48000 Hz, lo = 93 and hi = 375, so bins
    // 93..374 are used. Both bounds are capped at half, and a rate below 512 leaves hi <= lo.
    const std::size_t lo = std::min(static_cast<std::size_t>(std::max(sampleRate, 0) / 512), half);
    const std::size_t hi = std::min(static_cast<std::size_t>(std::max(sampleRate, 0) / 128), half);
    if (hi <= lo) return false;
    double sum = 0;
    for (std::size_t i = lo; i < hi; ++i) sum += averaged[i];
    const double mean = sum / static_cast<double>(hi - lo);
    if (mean == 0 || !std::isfinite(mean)) return false;
    for (std::size_t i = 0; i < half; ++i) {
        reference[i] = averaged[i] / mean;
        if (reference[i] == 0) reference[i] = 1;
        averaged[i] /= reference[i];
    }
    return true;
}

void LeaveRelativeMode(std::span<double> averaged, std::span<const double> reference, int fftSize) {
    const std::size_t half = HalfBins(fftSize, averaged.size(), reference.size());
    for (std::size_t i = 0; i < half; ++i) averaged[i] *= reference[i];
}

}  // namespace engine
