#include "state/DriverSensitivity.h"

#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using appstate::Sensitivity;

namespace {

// As the editor's boxes show a recomputed value.
std::string Shown(double value) { return platform::formatNumber("%1.3f", value); }

TEST(DriverSensitivity, EachTypedValueBringsTheOthersInStep) {
    Sensitivity fromEfficiency{0.5, 0, 0};
    appstate::EfficiencyTyped(fromEfficiency, 6.2);
    EXPECT_EQ(Shown(fromEfficiency.spl1W), "89.090");
    EXPECT_EQ(Shown(fromEfficiency.spl283V), "90.197");

    Sensitivity from283V{0, 0, 90};
    appstate::Spl283VTyped(from283V, 8.0);
    EXPECT_EQ(Shown(from283V.spl1W), "90.000");
    EXPECT_EQ(Shown(from283V.n0), "0.617");

    Sensitivity above100{150, 0, 0};  // held at 100 %
    appstate::EfficiencyTyped(above100, 8.0);
    EXPECT_EQ(above100.n0, 100.0);
    EXPECT_EQ(Shown(above100.spl1W), "112.100");

    Sensitivity fromSpl{0, 115, 0};  // above what 100 % efficiency gives
    appstate::Spl1WTyped(fromSpl, 8.0);
    EXPECT_EQ(fromSpl.n0, 100.0);
    EXPECT_EQ(Shown(fromSpl.spl283V), "112.100");
}

TEST(DriverSensitivity, NoRecomputationWithoutItsInputs) {
    // R(e) 0: the 2.83 V value keeps what it was.
    Sensitivity noRe{1.0, 0, 77};
    appstate::EfficiencyTyped(noRe, 0.0);
    EXPECT_EQ(Shown(noRe.spl1W), "92.100");
    EXPECT_EQ(noRe.spl283V, 77);
    Sensitivity typed283{3, 90, 95};
    appstate::Spl283VTyped(typed283, 0.0);
    EXPECT_EQ(typed283.n0, 3);
    EXPECT_EQ(typed283.spl1W, 90);

    // An efficiency at or below 0 has no logarithm: the SPLs stay.
    for (double n0 : {0.0, -2.0}) {
        Sensitivity s{n0, 88, 91};
        appstate::EfficiencyTyped(s, 8.0);
        EXPECT_EQ(s.spl1W, 88) << n0;
        EXPECT_EQ(s.spl283V, 91) << n0;
        EXPECT_TRUE(std::isfinite(s.n0));
    }
}

}  // namespace
