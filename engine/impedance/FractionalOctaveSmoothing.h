#pragma once

#include <cstddef>
#include <span>

namespace engine {

// Smooths a curve sampled per FFT bin in place with a window of constant
// relative width: `fraction` octaves wide (clamped to 0 .. 1), m = 2^(fraction/2).
//
// For bin i at f = i df the window is bins lo .. hi with
//   lo = trunc(f / m / df) (at least 0),  hi = trunc(m f / df + 1) (at most count - 1),
// and the smoothed value is an rms about -100:
//   W_i = sqrt(sum over the window of (v_j + 100)^2 / divisor) - 100,
// always from the unsmoothed input. The +100 keeps impedance and phase curves
// positive. The divisor counts the window's bins whose working value is not
// 0; a working value of exactly 0 (an input of -100, or a smoothed value
// whose whole window was -100) is left out of the first window that meets it
// and counts in every later one. A window with nothing to count keeps the
// input. Values from bin 2 on are replaced; bins 0 and 1 keep their input.
//
// df only matters through rounding (the window is a ratio of frequencies); a
// df that is not positive is taken as 1. The cost is one pass over the curve
// whatever the fraction: the window sums come from compensated running sums.
inline std::size_t SmoothingWorkSize(int count) { return count > 0 ? 3 * std::size_t(count) + 2 : 0; }

// count is clamped to the values; work must hold SmoothingWorkSize(count)
// doubles (of the clamped count), else nothing is smoothed and the result is
// false.
bool SmoothFractionalOctave(std::span<double> values, int count, double fraction, double binWidth,
                            std::span<double> work);

}  // namespace engine
