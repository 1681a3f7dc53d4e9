/*
 * Builds the logarithmic sweep table in the frequency domain. SynthesizeLogSweep checks its inputs
 * before writing anything. It accumulates each bin's phase from a group delay that grows with log
 * frequency, and removes a linear ramp so the Nyquist bin lands on whole turns. It then writes the
 * half-complex spectrum and inverse-transforms it in place. ApplyFades then shapes the ends, using
 * the same boundaries FadesOfSweep reports.
 */
#include "engine/impedance/LogSweep.h"

#include "engine/dsp/RealFft.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kDegreesPerRadian = 360.0 / (2.0 * std::numbers::pi);

bool SupportedLength(int length) {
    // Only powers of two are accepted, so L/2 is exact and the half-complex layout fits.
    return length >= kMinSweepLength && length <= kMaxSweepLength && std::has_single_bit(static_cast<unsigned>(length));
}

double HalfHannRise(double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * x); }

void ApplyFades(std::span<double> table, int length) {
    // Kept as a double so the rise ends exactly at 1: for L = 64 it is 9.6, and samples 0 .. 9 are
    // scaled.
    const double riseLength = 0.15 * length;
    for (int k = 0; k <= riseLength; ++k) table[k] *= HalfHannRise(k / riseLength);
    const SweepFades fades = FadesOfSweep(length);
    // For L = 32768 the fall runs over samples 29163 .. 29654, 492 samples.
    const int fallLength = fades.silenceFirst - fades.fadeOutFirst;
    for (int m = 0; m < fallLength; ++m)
        table[fades.fadeOutFirst + m] *= HalfHannRise(1.0 + static_cast<double>(m) / fallLength);
    std::fill(table.begin() + fades.silenceFirst, table.end(), 0.0);
}

}  // namespace

SweepFades FadesOfSweep(int length) {
    return {static_cast<int>(0.15 * length), static_cast<int>(length - 0.11 * length),
            static_cast<int>(length - 0.095 * length)};
}

std::optional<LogSweepParams> SynthesizeLogSweep(const LogSweepSettings& settings, std::span<double> table,
                                                 LogSweepSpectrum spectrum) {
    const int length = settings.length;
    const double rate = settings.sampleRate;
    // A spectrum output is optional: an empty span passes, and a non-empty one needs L/2 + 1
    // values.
    const auto tooShort = [&](std::span<double> s) { return !s.empty() && s.size() < std::size_t(length / 2 + 1); };
    if (!SupportedLength(length) || !(rate > 0) || table.size() < std::size_t(length) || tooShort(spectrum.magnitude) ||
        tooShort(spectrum.phaseDegrees))
        return std::nullopt;

    const int half = length / 2;
    const double binHz = rate / length;
    const double nyquist = rate / 2.0;
    const double duration = length / rate;
    const double corner = settings.impedanceSweep ? 1.0 : 20.0;
    double level = settings.amplitude / std::sqrt(static_cast<double>(length));
    // With the corner at 1 Hz this is sqrt(20) * 0.85, about 3.8.
    if (settings.impedanceSweep) level *= std::sqrt(20.0 / corner) * 0.85;
    level *= std::sqrt(rate / 96000.0);
    const double logTop = std::log(nyquist - 1.0);
    const auto magnitudeAt = [&](int k) {
        const double f = k * binHz;
        return f <= corner ? level : level * std::sqrt(corner / f);
    };

    // The running phase goes into table[0 .. L/2] first; the spectrum is then
    // written over it from the bottom up, imaginary parts into the top half.
    table[0] = 0.0;
    for (int k = 1; k <= half; ++k) {
        // The delay rises with log frequency, so phase accumulates as the integral of -360 times
        // the delay over frequency.
        const double delay = 0.05 * duration + 0.85 * duration * std::log(k * binHz) / logTop;
        table[k] = table[k - 1] - 360.0 * binHz * delay;
    }
    // fmod keeps the sign of table[half], so the leftover lies strictly between -360 and 360
    // degrees.
    const double turnsOff = std::fmod(table[half], 360.0);
    for (int k = 0; k <= half; ++k) {
        // Since k * binHz / nyquist equals k / half, the ramp removes the full leftover at bin
        // half and none at bin 0.
        const double degrees = table[k] - turnsOff * k * binHz / nyquist;
        const double magnitude = magnitudeAt(k);
        if (!spectrum.magnitude.empty()) spectrum.magnitude[k] = magnitude;
        if (!spectrum.phaseDegrees.empty()) spectrum.phaseDegrees[k] = degrees;
        const double radians = degrees / kDegreesPerRadian;
        // The Nyquist bin has no imaginary element; it keeps the sine form,
        // which the whole-turn shift has made all but zero.
        table[k] = k == half ? magnitude * std::sin(radians) : magnitude * std::cos(radians);
        // Half-complex layout: the real part sits at k and the imaginary part at L - k; bins 0 and
        // half have no imaginary slot.
        if (k > 0 && k < half) table[length - k] = magnitude * std::sin(radians);
    }
    InverseRealFft(table.data(), length);
    ApplyFades(table.first(length), length);
    // Zeros beyond L, so a table longer than the sweep holds nothing stale.
    std::fill(table.begin() + length, table.end(), 0.0);

    LogSweepParams params;
    params.nyquistHz = nyquist;
    params.durationS = duration;
    // The duration's fraction times degrees per radian, as the field comments state.
    params.startDegrees = 0.05 * duration * kDegreesPerRadian;
    params.endDegrees = 0.9 * duration * kDegreesPerRadian;
    params.spanS = 0.85 * duration;
    return params;
}

}  // namespace engine
