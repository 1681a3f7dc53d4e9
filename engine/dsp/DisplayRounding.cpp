#include "engine/dsp/DisplayRounding.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

// Lower bounds of the decades; a value below the second bound (0.01) takes the first rule.
constexpr std::array<double, 10> kDecadeFloor{-INFINITY, 0.01,   0.1,     1.0,      10.0,
                                              100.0,     1000.0, 10000.0, 100000.0, 1000000.0};

// Decimals kept per decade; 0 is a whole number, -1 tens, -2 hundreds.
using DecimalsByDecade = std::array<int, 10>;
constexpr DecimalsByDecade kFive{7, 6, 5, 4, 3, 2, 1, 0, -1, -2};
constexpr DecimalsByDecade kFour{6, 5, 4, 3, 2, 1, 0, 0, 0, 0};
constexpr DecimalsByDecade kThree{5, 4, 3, 2, 1, 0, -1, -1, -1, -1};
constexpr DecimalsByDecade kTwo{4, 3, 2, 1, 0, -1, -2, -2, -2, -2};

// Adds half a unit of the last kept place and truncates toward zero.
double RoundToDecimals(double value, int decimals) {
    if (decimals >= 0) {
        const double scale = std::pow(10.0, decimals);
        return std::trunc((value + 0.5 / scale) * scale) / scale;
    }
    const double unit = std::pow(10.0, -decimals);
    return std::trunc((value + 0.5 * unit) / unit) * unit;
}

// Each decade's test sees the value as rounded by the decades below it, so a
// value that rounds up into the next decade is rounded again by its rule.
double RoundByDecade(double value, const DecimalsByDecade& decimals) {
    for (std::size_t d = 0; d < kDecadeFloor.size(); ++d) {
        const double ceiling = d + 1 < kDecadeFloor.size() ? kDecadeFloor[d + 1] : INFINITY;
        if (value >= kDecadeFloor[d] && value < ceiling) value = RoundToDecimals(value, decimals[d]);
    }
    return value;
}

}  // namespace

double RoundTo5Significant(double value) { return RoundByDecade(value, kFive); }
double RoundTo4Significant(double value) { return RoundByDecade(value, kFour); }
double RoundTo3Significant(double value) { return RoundByDecade(value, kThree); }
double RoundTo2Significant(double value) { return RoundByDecade(value, kTwo); }

}  // namespace engine
