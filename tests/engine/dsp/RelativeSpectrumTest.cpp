/*
 * Checks that EnterRelativeMode flattens the averaged spectrum to the mean of a band of reference
 * bins chosen from the sample rate. It stores each bin's divisor in the reference array, and
 * LeaveRelativeMode multiplies those divisors back in. A zero bin gets divisor 1, a zero mean is
 * refused, and arrays shorter than half the FFT are not read past their end.
 */
#include "engine/dsp/RelativeSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(RelativeSpectrum, FlattensToTheMeanOfTheReferenceBinsAndComesBack) {
    constexpr int n = 65536;
    std::vector<double> averaged(n / 2), reference(n / 2, -7.0);
    for (int i = 0; i < n / 2; ++i) averaged[i] = i + 1;
    // 44100 / 512 = 86 and 44100 / 128 = 344: the mean of 87 .. 344.
    ASSERT_TRUE(engine::EnterRelativeMode(averaged, reference, n, 44100));
    // The mean of 87 … 344 is (87 + 344)/2 = 215.5, and every bin reads that after the division.
    for (int i = 0; i < n / 2; ++i) ASSERT_NEAR(averaged[i], 215.5, 1e-12) << i;
    engine::LeaveRelativeMode(averaged, reference, n);
    // The tolerance is relative, since values go up to 32768.
    for (int i = 0; i < n / 2; ++i) ASSERT_NEAR(averaged[i], i + 1, 1e-12 * (i + 1)) << i;  // relative
}

TEST(RelativeSpectrum, AZeroBinStaysFiniteAndAZeroMeanIsRefused) {
    std::vector<double> averaged(2048, 4.0), reference(2048, 0.0);
    averaged[3] = 0;
    ASSERT_TRUE(engine::EnterRelativeMode(averaged, reference, 4096, 48000));
    // A zero bin gets divisor 1, so it stays 0 instead of being divided by zero.
    EXPECT_EQ(reference[3], 1.0);
    EXPECT_EQ(averaged[3], 0.0);
    EXPECT_EQ(averaged[100], 4.0);

    std::vector<double> silent(2048, 0.0), untouched(2048, 2.5);
    EXPECT_FALSE(engine::EnterRelativeMode(silent, untouched, 4096, 48000));
    // When the mean is zero, nothing is entered and the reference array is left untouched.
    EXPECT_EQ(untouched[0], 2.5);
}

TEST(RelativeSpectrum, StaysWithinArraysShorterThanHalfTheFft) {
    // The reference bins of 96 kHz (187 .. 749) reach past these 300 values.
    std::vector<double> averaged(300, 9.0), reference(300, 0.0);
    ASSERT_TRUE(engine::EnterRelativeMode(averaged, reference, 65536, 96000));
    // All 300 values equal 9, so flattening them to their own level changes nothing.
    for (double v : averaged) EXPECT_EQ(v, 9.0);
    engine::LeaveRelativeMode(averaged, reference, 65536);
    EXPECT_EQ(averaged[299], 9.0);
}

}  // namespace
