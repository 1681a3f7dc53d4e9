// The impedance plot's arithmetic: which records may be drawn, and the phase
// scale checked against its own label rows.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view/ImpedanceAxis.h"

namespace {

constexpr int kCapacity = 66000;

TEST(ImpedanceAxis, OnlyPowersOfTwoThatFitAndRealBinWidthsAreDrawn) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case {
        int fftSize;
        double binWidth;
        int bins;
    };
    for (Case c : {Case{65536, 0.73, 28509}, Case{4096, 10.8, 1782}, Case{131072, 0.37, 0}, Case{1 << 30, 1, 0},
                   Case{65537, 0.73, 0}, Case{0, 0.73, 0}, Case{-65536, 0.73, 0}, Case{65536, 0, 0}, Case{65536, -1, 0},
                   Case{65536, nan, 0}, Case{65536, inf, 0}}) {
        EXPECT_EQ(view::PlottableBins(c.fftSize, c.binWidth, kCapacity), c.bins) << c.fftSize << " " << c.binWidth;
    }
}

TEST(ImpedanceAxis, FullScaleAtOrBelowZeroDrawsAsOneOhm) {
    EXPECT_EQ(view::PlotFullScale(50), 50);
    EXPECT_EQ(view::PlotFullScale(0.5), 0.5);
    for (double bad : {0.0, -50.0, std::nan("")}) EXPECT_EQ(view::PlotFullScale(bad), 1) << bad;
}

// +180 degrees on the first labelled row, -180 on the last, 0 on the row labelled 0.
TEST(ImpedanceAxis, PhaseCurveMeetsItsLabelRows) {
    constexpr double kBottom = 585, kPi = 3.14159265358979;
    auto row = [&](int j, int n) { return kBottom * j / n + 1; };  // the label's division row, plus the curve's 1
    for (int mode : {1, 2}) {
        for (int n : {6, 10, 14, 15}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << n << " divisions");
            const view::PhaseScale scale = view::PhaseScaleFor(mode, n, kBottom);
            ASSERT_LT(scale.firstRow, scale.lastRow);
            EXPECT_NEAR(scale.Y(kPi, kBottom), row(scale.firstRow, n), 1.0);
            EXPECT_NEAR(scale.Y(-kPi, kBottom), row(scale.lastRow, n), 1.0);
            EXPECT_EQ(scale.DegreesAt(scale.lastRow), -180);
            const int zeroRow = (scale.firstRow + scale.lastRow) / 2;
            EXPECT_EQ(scale.DegreesAt(zeroRow), 0);
            EXPECT_NEAR(scale.Y(0, kBottom), row(zeroRow, n), 1.0);
        }
    }
    // The compact band of 10 divisions ends at 4/10 of the bottom coordinate.
    EXPECT_EQ(view::PhaseScaleFor(1, 10, kBottom).lastRow, 4);
    EXPECT_EQ(view::PhaseScaleFor(2, 10, kBottom).firstRow, 1);
}

TEST(ImpedanceAxis, DivisionCountsWithoutAPhaseScaleLeaveTheCurveOnTheBottomLine) {
    const view::PhaseScale scale = view::PhaseScaleFor(1, 20, 585);
    EXPECT_EQ(scale.Y(3.0, 585), 586);
    EXPECT_EQ(scale.Y(-3.0, 585), 586);
    EXPECT_LT(scale.lastRow, scale.firstRow);  // no labels
}

}  // namespace
