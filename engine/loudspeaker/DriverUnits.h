#pragma once
// The units and reference values of a driver's data: volumes in litres and
// cubic feet, lengths in millimetres and inches, and the sensitivity scale.
// A driver of 100 % reference efficiency n(0) gives 112.1 dB SPL at 1 W/1 m;
// 2.83 V drives 8 / R(e) watts into it, so its SPL at 2.83 V is that at 1 W
// plus 10 log10(8 / R(e)).

#include <cmath>

namespace engine {

inline constexpr double kLitresPerCuFt = 28.316847;
// The shorter factor of the parameters bar and the procedures without a sweep.
inline constexpr double kLitresPerCuFtShort = 28.317;
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kReferenceSpl = 112.1;

// SPL(2.83 V) - SPL(1 W) of a driver with DC resistance `re` (> 0).
inline double Spl283VOffsetDb(double re) { return 10 * std::log10(8 / re); }

}  // namespace engine
