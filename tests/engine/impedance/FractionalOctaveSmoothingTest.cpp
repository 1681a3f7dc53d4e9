/*
 * Checks SmoothFractionalOctave, which replaces each bin of a curve in place with the rms over a
 * window a fraction of an octave wide around it. The values get 100 added before squaring, and 100
 * is taken off again afterwards. Smoothed runs the function with a work buffer sized by
 * SmoothingWorkSize. DirectlySmoothed is a slow reference that sums every window bin by bin, and
 * most tests compare the two. Other tests pin down spikes, constant curves, inputs of exactly
 * -100, counts past the array and a work buffer that is too short.
 */
#include "engine/impedance/FractionalOctaveSmoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using engine::SmoothFractionalOctave;

// The bin width cancels in DirectlySmoothed (f / kBinWidth is i again), so the windows there
// depend on the bin index alone.
constexpr double kBinWidth = 48000.0 / 65536;

std::vector<double> Smoothed(std::vector<double> values, double fraction, int count = -1) {
    if (count < 0) count = static_cast<int>(values.size());
    // Work is sized for min(count, array length): the count-beyond-the-array test passes 100000
    // with work for only 100 bins.
    std::vector<double> work(engine::SmoothingWorkSize(std::min<int>(count, values.size())));
    EXPECT_TRUE(SmoothFractionalOctave(values, count, fraction, kBinWidth, work));
    return values;
}

// The window rms summed bin by bin, as plainly as it can be written.
std::vector<double> DirectlySmoothed(const std::vector<double>& values, double fraction, int count) {
    // m is the half-window ratio. At fraction 0.1 it is 2^0.05 = 1.0353, so bin 10 spans floor(10
    // / 1.0353) = 9 to floor(10.353 + 1) = 11. Fractions above 1 act as 1, and those below 0 act
    // as 0, where m = 1 makes each window bins i and i + 1.
    const double m = std::pow(2.0, std::clamp(fraction, 0.0, 1.0) / 2.0);
    std::vector<double> working(values.begin(), values.begin() + count);
    for (double& w : working) w += 100.0;
    for (int i = 0; i < count; ++i) {
        const double f = i * kBinWidth;
        const int lo = static_cast<int>(f / m / kBinWidth);
        const int hi = std::min(static_cast<int>(m * f / kBinWidth + 1.0), count - 1);
        long double sum = 0;
        int divisor = 0;
        for (int j = lo; j <= hi; ++j) {
            sum += (values[j] + 100.0L) * (values[j] + 100.0L);
            // A bin whose working value is exactly zero (an input of -100) is left out of this
            // window's divisor but set to 1e-19, so any later window reaching it counts it; its
            // term in the sum is zero either way.
            if (working[j] != 0.0)
                ++divisor;
            else
                working[j] = 1e-19;
        }
        working[i] = divisor > 0 ? std::sqrt(static_cast<double>(sum / divisor)) : values[i] + 100.0;
    }
    std::vector<double> out = values;
    // Bins 0 and 1 always keep their input, as the curve-of-three case expects.
    for (int i = 2; i < count; ++i) out[i] = working[i] - 100.0;
    return out;
}

std::vector<double> RandomCurve(int count, double low, double high, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(low, high);
    std::vector<double> x(count);
    for (double& v : x) v = value(random);
    return x;
}

void ExpectClose(const std::vector<double>& actual, const std::vector<double>& expected, double relative,
                 const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    // The tolerance scales with |expected| + 100, the offset the smoothing squares, so values near
    // zero still get about 100 times relative.
    for (std::size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], relative * (std::abs(expected[i]) + 100.0)) << what << ", bin " << i;
}

TEST(FractionalOctaveSmoothing, SpikeSpreadsOverItsNeighbours) {
    std::vector<double> curve(100, 0.0);
    curve[10] = 10.0;
    const std::vector<double> smoothed = Smoothed(curve, 0.1);
    // At 0.1 octave bins 2 .. 28 see their two neighbours: sqrt((100^2 + 110^2 + 100^2) / 3) - 100.
    for (int i : {9, 10, 11}) EXPECT_NEAR(smoothed[i], 3.4408, 5e-5) << i;
    // At 0.1 octave bin 8's window is 7 .. 9 and bin 12's is 11 .. 13, so neither reaches the
    // spike.
    EXPECT_EQ(smoothed[8], 0.0);
    EXPECT_EQ(smoothed[12], 0.0);

    // In a curve of three the first two keep their input; the last bin's window is cut at the end.
    const std::vector<double> three = Smoothed({0.0, 10.0, 0.0}, 0.1);
    EXPECT_EQ(three[0], 0.0);
    EXPECT_EQ(three[1], 10.0);
    // Bin 2's window would run 1 .. floor(3.07) but is clamped to the last bin, 2, leaving two
    // bins.
    EXPECT_NEAR(three[2], std::sqrt((110.0 * 110.0 + 100.0 * 100.0) / 2.0) - 100.0, 1e-12);
}

TEST(FractionalOctaveSmoothing, ConstantCurveStaysConstant) {
    for (double level : {7.3, -2.1, 1000.0}) {
        const std::vector<double> smoothed = Smoothed(std::vector<double>(32768, level), 0.1);
        for (double v : smoothed) ASSERT_NEAR(v, level, 1e-9 * (std::abs(level) + 100)) << level;
    }
}

TEST(FractionalOctaveSmoothing, MatchesTheWindowRmsSummedBinByBin) {
    const std::vector<double> curve = RandomCurve(5000, -3.2, 40.0, 3);
    // Above 1 octave smooths like 1, below 0 like 0 (two bins a window).
    for (double fraction : {0.05, 0.1, 0.5, 1.0, 2.5, -1.0})
        ExpectClose(Smoothed(curve, fraction), DirectlySmoothed(curve, fraction, 5000), 1e-12,
                    "fraction " + std::to_string(fraction));
    ExpectClose(Smoothed(curve, 0.1, 1234), DirectlySmoothed(curve, 0.1, 1234), 1e-12, "count below the array");
}

// Running sums over a curve of mixed scale must not lose the small values
// after the large ones (an open device followed by a working range).
TEST(FractionalOctaveSmoothing, LargeValuesEarlierDoNotSpoilLaterWindows) {
    std::vector<double> curve = RandomCurve(32768, 2.0, 60.0, 5);
    std::fill(curve.begin(), curve.begin() + 2000, 1e6);
    ExpectClose(Smoothed(curve, 0.1), DirectlySmoothed(curve, 0.1, 32768), 1e-12, "mixed scale");
}

TEST(FractionalOctaveSmoothing, ValuesOfMinusOneHundredCountFromTheirSecondWindowOn) {
    std::vector<double> curve = RandomCurve(400, 0.0, 20.0, 8);
    curve[40] = curve[41] = curve[300] = -100.0;
    ExpectClose(Smoothed(curve, 0.1), DirectlySmoothed(curve, 0.1, 400), 1e-12, "some -100");

    // A window with nothing to count keeps the input instead of dividing by zero.
    const std::vector<double> floor = Smoothed(std::vector<double>(50, -100.0), 0.1);
    // Every window here sums only zeros, so each bin reads -100 whether it divides or keeps its
    // input.
    for (double v : floor) ASSERT_EQ(v, -100.0);
}

TEST(FractionalOctaveSmoothing, StaysInsideTheArrayAndItsWork) {
    std::vector<double> curve = RandomCurve(100, 0.0, 10.0, 9);
    ExpectClose(Smoothed(curve, 0.1, 100000), DirectlySmoothed(curve, 0.1, 100), 1e-12, "count beyond the array");

    std::vector<double> untouched = curve;
    // One slot short of SmoothingWorkSize(100): the call must return false and leave the curve
    // exactly as it was.
    std::vector<double> shortWork(engine::SmoothingWorkSize(100) - 1);
    EXPECT_FALSE(SmoothFractionalOctave(untouched, 100, 0.1, kBinWidth, shortWork));
    EXPECT_EQ(untouched, curve);
}

}  // namespace
