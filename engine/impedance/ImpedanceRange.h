#pragma once

#include <array>
#include <span>

namespace engine {

// The full scale of the impedance plot's ohms axis: the items of the range
// list (largest first), and the auto-range rule that picks one after a sweep.
inline constexpr std::array<double, 25> kZRangeSteps{10000, 7000, 5000, 3000, 2000, 1500, 1000, 700, 500,
                                                     300,   200,  150,  100,  70,   50,   30,   20,  15,
                                                     10,    7,    5,    3,    2,    1.5,  1};
inline constexpr int kZRangeDefaultItem = 7;  // 700 ohms: shown for a value not in the list

// The item of the list that holds fullScaleOhms exactly, else kZRangeDefaultItem.
int ZRangeItem(double fullScaleOhms);

// The largest magnitude the auto-range looks at: bins i with
// trunc(220500 / trunc(R)) < i < 0.375 N (above the lowest few hertz, below
// the top of the band); a bin counts only when it beats the running maximum,
// which starts at 0. 0 when no bin qualifies.
double LargestImpedanceForAutoRange(std::span<const double> magnitude, int fftSize, double sampleRate);

// The full scale for a largest |Z|: the smallest that shows it with some room
// (at least 9 ohm gives 15, at least 14 gives 20, ... at least 6800 gives
// 10000; below 9 stays at 10). The rub-and-buzz reference uses one list item
// coarser (20 for 15, ... 10000 for 7000 and beyond), but also 10 below 9.
// Every result is an item of kZRangeSteps.
double AutoRangeFullScale(double largestOhms, bool rubAndBuzzReference);

}  // namespace engine
