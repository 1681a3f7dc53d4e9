#pragma once
// Relative mode of the analyzer: the averaged spectrum shown against a
// reference taken from itself, so that a flat response reads flat.
//
// Both arrays hold one power per FFT bin; only the first N/2 bins (fewer when
// an array is shorter) are touched.

#include <span>

namespace engine {

// Takes the averaged spectrum as the reference, normalised by its mean over
// the bins rate/512 .. rate/128 - 1, and divides the spectrum by it: every
// bin then reads that mean. A reference bin of 0 counts as 1, so no bin
// turns infinite. False, and nothing changed, when the mean is 0 or not a
// finite number.
bool EnterRelativeMode(std::span<double> averaged, std::span<double> reference, int fftSize, int sampleRate);

// Multiplies the reference back in: the absolute spectrum returns.
void LeaveRelativeMode(std::span<double> averaged, std::span<const double> reference, int fftSize);

}  // namespace engine
