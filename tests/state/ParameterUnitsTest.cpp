/*
 * Checks the volume and diameter conversions with their rounding, and ToggleSplMode, which flips
 * the SPL mode between 0 and 1 and fills the other SPL value from R(e).
 */
#include "state/ParameterUnits.h"

#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

namespace {

// 100 mm shown in inches is 100/25.4 = 3.937007…, kept to three decimals. Four inches stored is
// 101.6 mm, and a metric diameter is stored to two decimals.
TEST(ParameterUnits, VolumesAndDiametersConvertRounded) {
    EXPECT_EQ(appstate::LitersToCuFt(28.317), 1.0);
    EXPECT_EQ(appstate::CuFtToLiters(1.0), 28.317);
    EXPECT_EQ(platform::formatNumber("%.15g", appstate::DiameterShown(100, false)), "3.937");
    EXPECT_EQ(appstate::DiameterShown(100, true), 100);
    EXPECT_EQ(appstate::DiameterStored(4, false), 101.6);
    EXPECT_EQ(appstate::DiameterStored(123.456789, true), 123.46);
}

TEST(ParameterUnits, TheSplSwitchFillsTheOtherValueOnlyWhenItIsEmpty) {
    const struct {
        int mode;
        appstate::SplValues before;
        double re;
        appstate::SplValues after;
    } cases[] = {
        {0, {87, 0}, 4, {87, 90.010}},                                     // 87 + 10 log10(2), to 5 digits
        {0, {87, 0}, 8, {87, 87}},     {0, {87, 91}, 4, {87, 91}},         // already filled
        {0, {87, 0}, 0, {87, 0}},                                          // no R(e)
        {0, {0, 0}, 4, {0, 0}},        {1, {0, 90.010}, 4, {87, 90.010}},  // 86.9997 to 5 digits
        {1, {85, 90}, 4, {85, 90}},
    };
    // The mode flips in every row. The other value is filled only when it is 0 and R(e) is not 0:
    // 2.83 V into 4 Ω is about 2 W, so 87 dB at 1 W gives 90.010 dB at 2.83 V, while into 8 Ω the
    // two are equal.
    for (const auto& c : cases) {
        int mode = c.mode;
        appstate::SplValues spl = c.before;
        appstate::ToggleSplMode(mode, spl, c.re);
        EXPECT_EQ(mode, 1 - c.mode);
        EXPECT_NEAR(spl.spl1W, c.after.spl1W, 1e-9);
        EXPECT_NEAR(spl.spl283V, c.after.spl283V, 1e-9);
    }
}

}  // namespace
