/*
 * Builds the band-centre, band-edge, quarter-tone grid and keyboard tables through BuildBandTables
 * and checks them against worked values. Each bands-per-octave resolution has its own block in the
 * centre and upper arrays, and BandBlockFor gives where that block starts. So every index here is
 * the block's first slot plus an offset. The checks cover single band values, the ratio between
 * each edge and its neighbouring centres, exact octave centres and the ends of the grid and
 * keyboard tables.
 */
#include "engine/dsp/BandTables.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using engine::kBandBlocks;

// One set of output arrays sized by the engine's constants. The constructor fills all five, so a
// test only needs a const instance.
struct Tables {
    std::array<double, engine::kBandSlots> centre{};
    std::array<double, engine::kQuarterToneGridSize> grid{};
    std::array<double, engine::kBandSlots> upper{};
    std::array<double, engine::kQuarterToneGridSize> gridEdge{};
    std::array<double, engine::kKeyboardKeys> keys{};

    Tables() { engine::BuildBandTables(centre, grid, upper, gridEdge, keys); }
};

TEST(BandTables, BandValuesMatchTheTable) {
    // Band value j covers upper edge j .. upper edge j + 1, centred on centre j + 1.
    struct Row {
        int bandsPerOctave;
        int j;
        double lower, centre, upper, tolerance;
    };
    // Take the 1/1-octave row with j = 6: upper[first + 6] ≈ 707.1 and upper[first + 7] ≈ 1414.2,
    // which are 1000/√2 and 1000·√2 around centre[first + 7] = 1000.
    const Row rows[] = {
        {1, 0, 11.05, 15.625, 22.10, 0.005}, {1, 6, 707.1, 1000, 1414.2, 0.05},    {1, 13, 90510, 128000, 181019, 0.5},
        {3, 2, 17.82, 20, 22.45, 0.005},     {3, 19, 905.1, 1015.9, 1140.4, 0.05}, {24, 0, 10.15, 10.29, 10.44, 0.005},
        {24, 294, 49418, 50137, 50866, 0.5},
    };
    const Tables t;
    for (const Row& row : rows) {
        const int first = engine::BandBlockFor(row.bandsPerOctave)->first;
        EXPECT_NEAR(t.upper[first + row.j], row.lower, row.tolerance) << row.bandsPerOctave << "/" << row.j;
        EXPECT_NEAR(t.centre[first + row.j + 1], row.centre, row.tolerance) << row.bandsPerOctave << "/" << row.j;
        EXPECT_NEAR(t.upper[first + row.j + 1], row.upper, row.tolerance) << row.bandsPerOctave << "/" << row.j;
    }
}

TEST(BandTables, EdgesTileEachBlockBetweenNeighbouringCentres) {
    const Tables t;
    for (const auto& block : kBandBlocks) {
        // Half a band as a frequency ratio. For 3 bands per octave this is 2^(1/6) ≈ 1.1225.
        const double halfBand = std::pow(2.0, 1.0 / (2.0 * block.bandsPerOctave));
        // The loop stops one slot before the block's end because each step reads slot i + 1, and
        // that slot must stay inside the same block.
        for (int i = block.first; i + 1 < block.first + block.count; ++i) {
            // The upper edge of one band is the lower edge of the next: half a band above
            // this centre and half a band below the next.
            EXPECT_NEAR(t.upper[i] / t.centre[i], halfBand, 1e-14);
            EXPECT_NEAR(t.centre[i + 1] / t.upper[i], halfBand, 1e-12) << i;
            EXPECT_LT(t.upper[i], t.upper[i + 1]);
        }
    }
}

TEST(BandTables, CentresFollowOctavesExactly) {
    const Tables t;
    EXPECT_EQ(t.centre[7], 1000.0);
    EXPECT_EQ(t.centre[11], 16000.0);
    // These three indices hold centres of the form 7.8125·2^i: 7.8125·128 = 1000 and 7.8125·2048 =
    // 16000. Scaling by a power of two is exact, so EXPECT_EQ can compare them.
    EXPECT_EQ(t.centre[49], 7.8125 * std::ldexp(1.0, 49));
    const int third = engine::BandBlockFor(3)->first;
    // Every third slot of the third-octave block doubles from 20 Hz: offset 3 is 20, offset 6 is
    // 40, up to offset 27 at 5120. Each must match exactly.
    for (int i = 3, hz = 20; i < 30; i += 3, hz *= 2) EXPECT_EQ(t.centre[third + i], hz) << i;
    // None of the first 100 third-octave centres is exactly 1000 Hz; band 19 sits at 1015.9
    // instead.
    for (int i = 0; i < 100; ++i) EXPECT_NE(t.centre[third + i], 1000.0);
}

TEST(BandTables, GridAndKeyboard) {
    const Tables t;
    // The grid runs in quarter tones, 2^(k/24): grid[24] is one octave above grid[0]. Entries 0 to
    // 479 are filled and grid[480] stays 0.
    EXPECT_EQ(t.grid[0], 1.0);
    EXPECT_EQ(t.grid[24], 2.0);
    EXPECT_NEAR(t.grid[479], std::pow(2.0, 479 / 24.0), 1e-9);
    EXPECT_EQ(t.grid[480], 0.0);
    // gridEdge[24] is half a quarter tone, 2^(1/48), above grid[24].
    EXPECT_NEAR(t.gridEdge[24], 2.0 * std::pow(2.0, 1.0 / 48.0), 1e-15);
    EXPECT_EQ(t.keys[0], 8.8152);
    // Seven keys above keys[0] the frequency doubles. BandBlockFor returns nullptr for a
    // resolution such as 5 that has no block.
    EXPECT_NEAR(t.keys[7], 2 * 8.8152, 1e-12);
    EXPECT_EQ(engine::BandBlockFor(5), nullptr);
}

}  // namespace
