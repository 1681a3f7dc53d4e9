/*
 * Checks the RoundTo2/3/4/5Significant display functions against a table of worked values, then
 * against NaN, both infinities and magnitudes beyond 32-bit integers. The table covers rounding up
 * into the next decade (99.6 to 100 and 99999 to 100000) and the separate rule for negative
 * values.
 */
#include "engine/dsp/DisplayRounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::RoundTo2Significant;
using engine::RoundTo3Significant;
using engine::RoundTo4Significant;
using engine::RoundTo5Significant;

TEST(DisplayRounding, RoundsByDecade) {
    struct Case {
        // A function pointer lets one table cover all four precisions.
        double (*round)(double);
        double value;
        double expected;
    };
    const Case cases[] = {
        {RoundTo4Significant, 3.14159, 3.142},
        {RoundTo4Significant, 1234.5, 1235},
        {RoundTo3Significant, 1234.5, 1230},
        {RoundTo2Significant, 1234.5, 1200},
        {RoundTo5Significant, 1234567, 1234600},
        {RoundTo4Significant, -1.23456789, -1.234567},  // every negative value keeps 6 decimals, truncated
        {RoundTo4Significant, 0.0099999999, 0.01},      // rounds into the next decade and again by its rule
        {RoundTo2Significant, 99.6, 100},
        {RoundTo5Significant, 0.001234567, 0.0012346},
        {RoundTo5Significant, 12.345678, 12.346},
        {RoundTo5Significant, 54321.6, 54322},
        {RoundTo5Significant, 123456, 123460},
        {RoundTo4Significant, 987654.4, 987654},
        {RoundTo3Significant, 0.123456, 0.123},
        {RoundTo3Significant, 45.678, 45.7},
        {RoundTo3Significant, 99999, 100000},
        {RoundTo2Significant, 0.0567, 0.057},
        {RoundTo2Significant, 5.55, 5.6},
        {RoundTo2Significant, 456, 460},
        {RoundTo4Significant, 0.0, 0.0},
    };
    // The relative tolerance scales with the expected value. The 1e-15 floor keeps the 0.0 case
    // from needing an exact match, while still allowing almost no error.
    for (const Case& c : cases)
        EXPECT_NEAR(c.round(c.value), c.expected, std::abs(c.expected) * 1e-12 + 1e-15) << c.value;
}

TEST(DisplayRounding, HugeAndNonFiniteValuesStayInDoubles) {
    const double inf = std::numeric_limits<double>::infinity();
    for (auto round : {RoundTo5Significant, RoundTo4Significant, RoundTo3Significant, RoundTo2Significant}) {
        // NaN passes through as NaN, and the infinities come back unchanged.
        EXPECT_TRUE(std::isnan(round(std::nan(""))));
        EXPECT_EQ(round(inf), inf);
        EXPECT_EQ(round(-inf), -inf);
        EXPECT_NEAR(round(3.0e12), 3.0e12, 1.0);  // far beyond any 32-bit integer
    }
    // A negative value with no fractional part loses nothing to the 6-decimal truncation, so -5e12
    // comes back exactly.
    EXPECT_EQ(RoundTo4Significant(-5.0e12), -5.0e12);
}

}  // namespace
