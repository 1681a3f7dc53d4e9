/*
 * Checks the functions that turn a calibration measurement into a factor; each returns an empty
 * optional when its inputs give no usable factor.
 */
#include "state/Calibrations.h"

#include "engine/audio/SignalGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Calibrations, LineOutSetsTheReadingAgainstThePlayedAmplitude) {
    // -10 dBu at the default calibration plays 0.2091629; a meter reading 0.25 V.
    const float amplitude = engine::GeneratorAmplitude(-10, 0.774597, 1.17109258, 1.17109258);
    // 0.2091629 equals 0.774597 × 10^(−10/20) = 0.244949 divided by 1.17109258, and the factor
    // 1.19524087 equals 0.25 / 0.2091629.
    EXPECT_NEAR(amplitude, 0.2091629, 5e-8);
    const auto factor = appstate::LineOutCalibration(0.25, amplitude);
    ASSERT_TRUE(factor);
    EXPECT_NEAR(*factor, 1.19524087, 5e-8);
    EXPECT_FALSE(appstate::LineOutCalibration(0, amplitude));
    EXPECT_FALSE(appstate::LineOutCalibration(1, 0));
}

TEST(Calibrations, LineInRefusesWhatMakesNoFactor) {
    // 3456 is 0.3456 / 0.1 × 1000. A zero, negative or NaN input gives no factor, and so does an
    // rms so small that the quotient overflows a double.
    EXPECT_DOUBLE_EQ(*appstate::LineInCalibration(0.3456, 0.1), 3456.0);
    for (const auto& [volts, rms] : {std::pair{0.3456, 0.0}, {0.0, 0.1}, {-1.0, 0.1}, {1.0, kNaN}, {1.0, 1e-320}})
        EXPECT_FALSE(appstate::LineInCalibration(volts, rms)) << volts << " V at rms " << rms;
}

TEST(Calibrations, SplIsTheOffsetFromTheMeasuredDbu) {
    // 124 is 94 − (−30); a zero SPL or a dBu of minus infinity gives no factor.
    EXPECT_DOUBLE_EQ(*appstate::SplCalibration(94, -30), 124);
    EXPECT_FALSE(appstate::SplCalibration(0, -30));
    EXPECT_FALSE(appstate::SplCalibration(94, -INFINITY));
}

TEST(Calibrations, ImpedanceFactorOnlyWithinItsRange) {
    // With a 1 k resistor, the expected factor for a measured m is 1000/1100 × (m + 100)/m. 1.3978
    // is accepted while 1.4005 and 0.55 are refused, and zero, negative or NaN readings give no
    // factor.
    const struct {
        double resistorK, measured;
        std::optional<double> factor;
    } cases[] = {
        {1.0, 1000, 1.0},
        {1.0, 900, 1000.0 / 1100 * 1000 / 900},  // 1.0101
        {1.0, 186, 1000.0 / 1100 * 286 / 186},   // 1.3978
        {1.0, 185, std::nullopt},                // 1.4005
        {0.1, 1000, std::nullopt},               // 0.55
        {1.0, 0, std::nullopt},                  // infinite
        {1.0, -5, std::nullopt},
        {1.0, kNaN, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto factor = appstate::ImpedanceCalibrationFactor(c.resistorK, c.measured);
        ASSERT_EQ(factor.has_value(), c.factor.has_value()) << c.resistorK << " k measured as " << c.measured;
        if (factor) {
            EXPECT_NEAR(*factor, *c.factor, 1e-15);
        }
    }
}

}  // namespace
