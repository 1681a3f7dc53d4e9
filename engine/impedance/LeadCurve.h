#pragma once

#include <span>

namespace engine {

// The impedance of the test leads, measured with the leads shorted: magnitude
// in ohms and phase in radians per FFT bin, and the sample rate it was
// measured at. A curve belongs to the bins of one rate: at another rate its
// bins lie at other frequencies, so it must not be subtracted there.
struct LeadCurve {
    std::span<const double> magnitude;
    std::span<const double> phase;
    double sampleRate = 0;
};

// True when a curve measured at curveRate may correct a measurement at
// measurementRate: both rates known (positive) and equal.
bool LeadCurveFitsRate(double curveRate, double measurementRate);

// Subtracts the leads from the measured impedance, bin by bin for i < count
// (clamped to the four arrays), as complex numbers:
//   R = |Z| cos(arg Z) - |Zl| cos(arg Zl),  X = |Z| sin(arg Z) - |Zl| sin(arg Zl),
//   |Z| := sqrt(R^2 + X^2),  arg Z := atan2(X, R),
// then pulls what is left of a short circuit towards zero, each step on the
// result of the one before: below 0.007 ohm times 0.6, then below 0.004 times
// 0.7, then below 0.002 times 0.8, then below 0.0005 ohm to 0.
void SubtractLeadCurve(std::span<double> magnitude, std::span<double> phase, int count, const LeadCurve& leads);

}  // namespace engine
