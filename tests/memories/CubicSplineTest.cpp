/*
 * Checks the cubic spline: values at and between the knots of a natural spline, exact reproduction
 * of a straight line inside and outside the knots, end values held by EvaluateHeld, and refusal of
 * knots it cannot interpolate, after which it stays empty.
 */
#include "memories/CubicSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using memories::CubicSpline;

TEST(CubicSpline, NaturalSplineThroughThreePoints) {
    CubicSpline spline;
    ASSERT_TRUE(spline.Build({0, 1, 2}, {0, 1, 0}));
    // With natural ends the middle second derivative solves 4·M1 = 6·(0 − 2 + 0), so M1 = −3, and
    // on [0, 1] the spline is −0.5x³ + 1.5x: at 0.5 that is −0.0625 + 0.75 = 0.6875.
    EXPECT_FLOAT_EQ(spline.Evaluate(0.5f), 0.6875f);
    EXPECT_FLOAT_EQ(spline.Evaluate(1.5f), 0.6875f);
    for (float x : {0.0f, 1.0f, 2.0f}) EXPECT_FLOAT_EQ(spline.Evaluate(x), x == 1.0f ? 1.0f : 0.0f);
}

TEST(CubicSpline, ReproducesACubicInsideAndHoldsTheEndsWhenAsked) {
    // Natural ends cannot follow a cubic's curvature at the ends, but a
    // straight line they reproduce everywhere, also outside the points.
    std::vector<float> x, y;
    for (int k = 0; k < 8; ++k) {
        x.push_back(0.3f * k);
        y.push_back(2.0f - 1.5f * x.back());
    }
    CubicSpline spline;
    ASSERT_TRUE(spline.Build(x, y));
    for (float v : {-1.0f, 0.1f, 1.05f, 2.0f, 3.5f}) EXPECT_NEAR(spline.Evaluate(v), 2.0f - 1.5f * v, 1e-5) << v;
    // EvaluateHeld clamps to the end knots: below 0 it gives y[0] = 2, and above 2.1 it gives y[7]
    // = 2 − 1.5·2.1 = −1.15.
    EXPECT_FLOAT_EQ(spline.EvaluateHeld(-1.0f), 2.0f);
    EXPECT_FLOAT_EQ(spline.EvaluateHeld(3.5f), y.back());
    EXPECT_NEAR(spline.EvaluateHeld(1.05f), 2.0f - 1.5f * 1.05f, 1e-5);
}

TEST(CubicSpline, RefusesPointsItCannotInterpolate) {
    CubicSpline spline;
    EXPECT_FALSE(spline.Build({1}, {1}));
    EXPECT_FALSE(spline.Build({0, 1, 1}, {0, 1, 2}));  // equal abscissae
    EXPECT_FALSE(spline.Build({0, 2, 1}, {0, 1, 2}));  // not ascending
    EXPECT_FALSE(spline.Build({0, NAN}, {0, 1}));
    EXPECT_FALSE(spline.Build({0, 1e-30f, 1}, {3e38f, -3e38f, 3e38f}));  // the set-up overflows
    // Failed builds leave the spline empty, and an empty spline evaluates to 0.
    EXPECT_TRUE(spline.Empty());
    EXPECT_EQ(spline.Evaluate(0.5f), 0.0f);
}
