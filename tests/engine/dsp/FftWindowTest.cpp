/*
 * Checks the precomputed window tables in WindowTables and the direct WindowValue against their
 * formulas. Each window is scaled so its mean over the frame is about one. All tests share one
 * lazily built WindowTables through the fixture. Apply multiplies a frame by the table for its
 * window code and size. It leaves the frame as it was when Table has no entry for that pair.
 */
#include "engine/dsp/FftWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

using engine::WindowTables;

class WindowTablesTest : public ::testing::Test {
protected:
    // A function-local static builds the tables on the first call and hands every test the same
    // instance.
    static const WindowTables& Tables() {
        static const WindowTables tables;
        return tables;
    }
};

TEST_F(WindowTablesTest, EveryTableHasMeanNearOneAndSymmetricEnds) {
    // Window codes 1 to 6 each need a table at every size in kSizes.
    for (int window = 1; window <= 6; ++window) {
        for (int n : WindowTables::kSizes) {
            const double* w = Tables().Table(window, n);
            ASSERT_NE(w, nullptr) << window << " " << n;
            const double mean = std::accumulate(w, w + n, 0.0) / n;
            EXPECT_NEAR(mean, 1.0, 1e-3) << "window " << window << ", n " << n;
            // Stepping by 97 samples indices across the first half instead of reading every one.
            for (int i = 0; i < n / 2; i += 97)
                EXPECT_NEAR(w[i], w[n - 1 - i], 1e-12) << "window " << window << ", n " << n << ", i " << i;
            EXPECT_EQ(w[0], w[n - 1]);
        }
    }
}

TEST_F(WindowTablesTest, CubedHannIsSinToTheSixth) {
    for (int n : WindowTables::kSizes) {
        const double* w = Tables().Table(engine::kWindowBlackHarris2, n);
        for (int i = 0; i < n; ++i) {
            // theta divides by n - 1, so both i = 0 and i = n - 1 give sin 0 and the window is
            // symmetric. Hann is sin²(θ/2), so its cube is sin⁶(θ/2). The mean of sin⁶ over a
            // period is 5/16, and 3.2 = 16/5 brings the mean to one.
            const double theta = 2.0 * std::numbers::pi * i / (n - 1);
            ASSERT_NEAR(w[i], 3.2 * std::pow(std::sin(theta / 2.0), 6), 1e-14) << "n " << n << ", i " << i;
        }
    }
}

TEST_F(WindowTablesTest, TablesMatchTheirFormulas) {
    struct Case {
        int window;
        int i;
        double expected;
    };
    // n = 4096: theta = 2 pi i / 4095; the centre sample i = 2047.5 lies between two points.
    const double quarter = 2.0 * std::numbers::pi * 1024 / 4095;
    // Each factor is one over the window's raw mean. Hann's 0.5 gives 2. Blackman's 0.42 gives
    // 2.380952…. Hamming's 0.54 gives 1.851851…. BlackHarris1's 0.3558 gives 2.810567….
    const Case cases[] = {
        {engine::kWindowHamming, 0, 0.08 * 1.8518518518518516},
        {engine::kWindowHann, 0, 0.0},
        {engine::kWindowHann, 1024, (0.5 - 0.5 * std::cos(quarter)) * 2.0},
        {engine::kWindowBlackman, 1024,
         (0.42 - 0.5 * std::cos(quarter) + 0.08 * std::cos(2 * quarter)) * 2.380952380952381},
        {engine::kWindowBlackHarris1, 0, (0.3558 - 0.4874 + 0.1442 - 0.0126) * 2.810567734682406},
        {engine::kWindowBlackHarris3, 0, (0.35875 - 0.48829 + 0.14128 - 0.01168) * 2.787456445993031},
    };
    for (const Case& c : cases) {
        // The stored table and the direct WindowValue must agree at the same point.
        EXPECT_NEAR(Tables().Table(c.window, 4096)[c.i], c.expected, 1e-15) << c.window << " " << c.i;
        EXPECT_NEAR(engine::WindowValue(c.window, c.i, 4096), c.expected, 1e-15) << c.window << " " << c.i;
    }
}

TEST_F(WindowTablesTest, ApplyWindowsOnlyKnownCodesAndSizes) {
    std::vector<double> frame(4096, 1.0);
    Tables().Apply(engine::kWindowHann, frame.data(), 4096);
    EXPECT_EQ(frame[0], 0.0);
    EXPECT_EQ(frame[4095], 0.0);
    // 2048 is half a sample past the true centre at 2047.5, so the value is only close to the peak
    // of 2.
    EXPECT_NEAR(frame[2048], 2.0, 1e-6);
    EXPECT_NEAR(frame[100], 2.0 * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * 100 / 4095)), 1e-15);

    // None of these pairs has a table: Blackman at 1024, the rectangular window, and the code 7.
    const std::pair<int, int> unwindowed[] = {
        {engine::kWindowBlackman, 1024}, {engine::kWindowRectangular, 4096}, {7, 4096}};
    for (const auto& [window, n] : unwindowed) {
        std::vector<double> untouched(n, 0.75);
        Tables().Apply(window, untouched.data(), n);
        EXPECT_EQ(untouched, std::vector<double>(n, 0.75)) << window << " " << n;
        EXPECT_EQ(Tables().Table(window, n), nullptr);
    }
}

}  // namespace
