/*
 * Tests the impedance auto-range. LargestImpedanceForAutoRange takes the largest magnitude within
 * a band of bins, and AutoRangeFullScale turns it into a full scale, one item coarser for a
 * rub-and-buzz reference. ZRangeItem finds a full scale's index in kZRangeSteps, whose items run
 * from 10000 at index 0 down to 1 at index 24.
 */
#include "engine/impedance/ImpedanceRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::AutoRangeFullScale;

TEST(ImpedanceRange, FullScaleLeavesRoomAboveTheLargestValue) {
    struct Row {
        double largest, fullScale, rubAndBuzzFullScale;
    };
    // NaN gives the smallest full scale, 10; 1e9 stays at 10000, the coarsest.
    const Row rows[] = {
        {0, 10, 10},           {8.99, 10, 10},
        {9.0, 15, 20},         {13.99, 15, 20},
        {14, 20, 30},          {47.9, 50, 70},
        {48, 70, 100},         {88, 150, 200},
        {479, 500, 700},       {4800, 7000, 10000},
        {6799.9, 7000, 10000}, {6800, 10000, 10000},
        {1e9, 10000, 10000},   {std::numeric_limits<double>::quiet_NaN(), 10, 10},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AutoRangeFullScale(row.largest, false), row.fullScale) << row.largest;
        EXPECT_EQ(AutoRangeFullScale(row.largest, true), row.rubAndBuzzFullScale) << row.largest;
    }
}

// Every full scale the rule can give is an item of the range list, and the
// rub-and-buzz reference's is one item coarser (never past the first item).
TEST(ImpedanceRange, FullScalesAreItemsOfTheRangeList) {
    // Below 9 both columns read 10, so the walk starts at 9 and rises 1 % a step to 20000.
    for (double largest = 9.0; largest < 20000; largest *= 1.01) {
        const int item = engine::ZRangeItem(AutoRangeFullScale(largest, false));
        const int coarser = engine::ZRangeItem(AutoRangeFullScale(largest, true));
        ASSERT_EQ(engine::kZRangeSteps[item], AutoRangeFullScale(largest, false)) << largest;
        ASSERT_EQ(coarser, std::max(item - 1, 0)) << largest;
    }
}

TEST(ImpedanceRange, ItemOfAFullScale) {
    EXPECT_EQ(engine::ZRangeItem(10000), 0);
    EXPECT_EQ(engine::ZRangeItem(50), 14);
    EXPECT_EQ(engine::ZRangeItem(15), 17);
    EXPECT_EQ(engine::ZRangeItem(1), 24);
    EXPECT_EQ(engine::ZRangeItem(12), engine::kZRangeDefaultItem);
}

// Only bins above trunc(220500 / rate) and below 0.375 N count.
TEST(ImpedanceRange, LargestValueSkipsTheLowestBinsAndTheTop) {
    struct Row {
        double rate;
        int bin;
        bool counts;
    };
    // 220500 / 44100 = 5, so bin 6 is the first counted; 220500 / 96000 = 2.30 truncates to 2, so
    // bin 3 counts; 0.375 × 65536 = 24576 is the first bin left out at the top.
    const Row rows[] = {
        {44100, 5, false}, {44100, 6, true},     {96000, 2, false},
        {96000, 3, true},  {48000, 24575, true}, {48000, 24576, false},
    };
    for (const Row& row : rows) {
        std::vector<double> magnitude(32768, 4.0);
        magnitude[row.bin] = 500.0;
        EXPECT_EQ(engine::LargestImpedanceForAutoRange(magnitude, 65536, row.rate), row.counts ? 500.0 : 4.0)
            << row.rate << " Hz, bin " << row.bin;
    }
    // A 100-bin array at 48000 still has bins above trunc(4.59) = 4 to count.
    EXPECT_EQ(engine::LargestImpedanceForAutoRange(std::vector<double>(100, 4.0), 65536, 48000), 4.0);
    // A rate of 0 gives 0.0 instead of a maximum.
    EXPECT_EQ(engine::LargestImpedanceForAutoRange(std::vector<double>(100, 4.0), 65536, 0), 0.0);
}

}  // namespace
