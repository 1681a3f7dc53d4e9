#include "engine/loudspeaker/LineArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using engine::LineArray;
using engine::SimulateLineArray;

namespace {

constexpr double kOffset = 80.0 - 90.0;  // the default SPL 1 W/1 m against the default SPL calibration

// The 500 centres of the 1/24-octave bands.
std::vector<double> TwentyFourthOctaves() {
    std::vector<double> f(500);
    for (int i = 0; i < 500; ++i) f[i] = 10.0 * std::pow(2.0, i / 24.0);
    return f;
}

std::vector<double> Levels(const LineArray& array, const std::vector<double>& frequencies) {
    std::vector<double> levels(frequencies.size(), 12345.0);
    EXPECT_TRUE(SimulateLineArray(array, frequencies, kOffset, levels));
    return levels;
}

double LevelAt(const LineArray& array, double hz) { return Levels(array, {hz})[0]; }

TEST(LineArray, OnAxisLevelsDoNotDependOnFrequency) {
    struct Case {
        const char* what;
        LineArray array;
        double level;
    };
    LineArray ten;
    ten.driverCount = 10;
    ten.spacing = 0;
    LineArray none;
    none.driverCount = 0;
    LineArray behind;  // the listener behind the baffle plane hears the mirrored position
    behind.distance = -1.0;
    const Case cases[] = {
        {"one driver", LineArray{}, -10.0},
        {"ten drivers in one place", ten, 10.0},
        {"no drivers", none, -310.0},
        {"behind the baffle", behind, -10.0},
    };
    const std::vector<double> bands = TwentyFourthOctaves();
    for (const Case& c : cases) {
        const std::vector<double> levels = Levels(c.array, bands);
        for (double level : levels) ASSERT_NEAR(level, c.level, 5e-4) << c.what;
    }
}

TEST(LineArray, SideOnTheLevelFollowsThePistonsDirectivity) {
    LineArray side;  // the listener 1 m beside the driver, in its baffle plane: 90 degrees off axis
    side.horizontalShift = 1.0;
    side.distance = 0.0;
    EXPECT_NEAR(LevelAt(side, 10.0), -10.0, 0.05);
    EXPECT_NEAR(LevelAt(side, 10.0 * std::pow(2.0, 200 / 24.0)), -14.3, 0.05);  // 3225 Hz

    // The first zero of J1 (u = 3.8317) falls at 6473 Hz: the deepest 1/24-octave
    // band up to 10 kHz is the one centred at 6451 Hz.
    const std::vector<double> bands = TwentyFourthOctaves();
    const std::vector<double> levels = Levels(side, bands);
    const auto upTo10k = std::find_if(bands.begin(), bands.end(), [](double f) { return f > 10000; }) - bands.begin();
    const auto deepest = std::min_element(levels.begin(), levels.begin() + upTo10k) - levels.begin();
    EXPECT_NEAR(bands[deepest], 6450.8, 0.1);
    EXPECT_LT(levels[deepest], -50.0);
}

TEST(LineArray, TwoDriversCancelWhereTheirPathsDifferByHalfAWavelength) {
    LineArray pair;  // drivers at 0 and 1 m height, listener level with the first, 1 m away
    pair.driverCount = 2;
    pair.spacing = 1.0;
    pair.radius = 0.001;                                         // nearly omnidirectional
    const double halfWave = 345.0 / (2 * (std::sqrt(2.0) - 1));  // 416.4 Hz
    std::vector<double> grid;
    for (double f = 300; f < 550; f += 0.5) grid.push_back(f);
    const std::vector<double> levels = Levels(pair, grid);
    const auto deepest = std::min_element(levels.begin(), levels.end()) - levels.begin();
    EXPECT_NEAR(grid[deepest], halfWave, 0.5);
    EXPECT_LT(levels[deepest], LevelAt(pair, 2 * halfWave) - 15.0);
}

TEST(LineArray, AListenerAtADriverGetsAFiniteLevel) {
    LineArray touching;
    touching.distance = 0.0;
    for (double level : Levels(touching, TwentyFourthOctaves())) ASSERT_TRUE(std::isfinite(level));
}

TEST(LineArray, ProgressCountsTheBandsAndCanStopTheRun) {
    const std::vector<double> bands = TwentyFourthOctaves();
    std::vector<double> levels(bands.size(), 7.0);
    std::vector<int> told;
    const bool finished = SimulateLineArray(LineArray{}, bands, kOffset, levels, [&told](int done) {
        told.push_back(done);
        return done < 3;
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
    EXPECT_NEAR(levels[2], -10.0, 1e-3);
    EXPECT_EQ(levels[3], 7.0);
}

}  // namespace
