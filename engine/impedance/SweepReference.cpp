/*
 * Builds the reference spectrum that swept measurements are divided by. It scales and rounds the
 * sweep table into the work area and transforms it forward in place. Each half-complex pair
 * becomes a magnitude tilted by sqrt(i R / L / 20). The result is normalised by its mean over bins
 * N/64 .. N/8 - 1, and a zero or non-finite mean gives a zero reference and false.
 */
#include "engine/impedance/SweepReference.h"

#include "engine/dsp/RealFft.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {

constexpr double kTableToCounts = 16284.33;

}  // namespace

bool BuildSweepReference(std::span<const double> table, int sweepLength, double sampleRate, int fftSize,
                         std::span<double> reference) {
    // No plan is asked for below 64 points; a null plan ends with false.
    const RealFftPlan* plan = fftSize >= 64 ? RealFftPlan::ForSize(fftSize) : nullptr;
    if (plan == nullptr || sweepLength <= 0 || !(sampleRate > 0) || reference.size() < std::size_t(fftSize))
        return false;

    const int n = fftSize;
    const std::size_t used =
        std::min({table.size(), std::size_t(sweepLength), std::size_t(kMaxSweepReferenceSamples), std::size_t(n)});
    // The float cast rounds each scaled sample to single precision.
    for (std::size_t t = 0; t < used; ++t) reference[t] = static_cast<float>(table[t] * kTableToCounts);
    std::fill(reference.begin() + used, reference.begin() + n, 0.0);
    plan->Forward(reference.data());

    // The bin frequency uses the sweep length L, as the header's g_i does, not the transform size
    // N.
    const double hzPerBin = sampleRate / sweepLength;
    reference[0] = 0.0;
    // Doubling i doubles the sqrt factor's argument, a factor of sqrt(2) in magnitude, hence +3 dB
    // per octave.
    for (int i = 1; i < n / 2; ++i)
        reference[i] = std::sqrt(reference[i] * reference[i] + reference[n - i] * reference[n - i]) *
                       std::sqrt(i * hzPerBin / 20.0);
    std::fill(reference.begin() + n / 2, reference.begin() + n, 0.0);

    double sum = 0.0;
    for (int i = n / 64; i < n / 8; ++i) sum += reference[i];
    // For N = 64 the band is bins 1 .. 7, divided by 7.
    const double mean = sum / (n / 8 - n / 64);
    // A silent table gives a mean of 0, so the reference is zeroed and false returned.
    if (!(mean > 0) || !std::isfinite(mean)) {
        std::fill(reference.begin(), reference.begin() + n / 2, 0.0);
        return false;
    }
    for (int i = 1; i < n / 2; ++i) reference[i] /= mean;
    return true;
}

}  // namespace engine
