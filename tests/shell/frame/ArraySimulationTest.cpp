// The array-simulation display (no menu item leads there: tests send its
// command): its bar's values, and the simulated curve in the Workbench's 1/24-octave block.

#include "tests/shell/support/FrameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using resources::Bar;
using resources::Cmd;
using resources::Ctl;
using resources::Edition;

namespace {

constexpr int kFirstSlot = 530;  // the 1/24-octave block
constexpr int kBands = 500;

class ArraySimulation : public ::testing::TestWithParam<Edition> {
protected:
    FrameFixture f{GetParam()};

    void type(Ctl control, const std::string& text) { f.frame->BarOf(Bar::ArraySim).setText(f.ctl(control), text); }
    std::string shown(Ctl control) const { return f.frame->BarOf(Bar::ArraySim).text(f.ctl(control)); }
    double level(int band) const { return f.doc->m_rta[0].m_level[kFirstSlot + band]; }
    // The band value drawn at the centre nearest `hz`: value b is drawn at centre b + 1.
    int bandDrawnAt(double hz) const {
        int best = 0;
        for (int b = 0; b + 1 < kBands; ++b)
            if (std::abs(std::log(f.doc->m_bandCentreHz[kFirstSlot + b + 1] / hz)) <
                std::abs(std::log(f.doc->m_bandCentreHz[kFirstSlot + best + 1] / hz)))
                best = b;
        return best;
    }
    void calculate() { ASSERT_TRUE(f.run(Cmd::ArraySimCalculate)); }
};

TEST_P(ArraySimulation, TheBarShowsTheDefaultsAndOneDriverOnAxisGivesMinusTenEverywhere) {
    ASSERT_TRUE(f.run(Cmd::ArraySimMode));
    EXPECT_EQ(f.app->m_displayMode, 7);
    EXPECT_EQ(shown(Ctl::ArrayRadius), "0.0325");
    EXPECT_EQ(shown(Ctl::ArraySpacing), "0.0225");
    EXPECT_EQ(shown(Ctl::ArraySpl), "80");
    EXPECT_EQ(shown(Ctl::ArrayDriverCount), "1");
    EXPECT_EQ(shown(Ctl::ArrayDistance), "1");
    calculate();
    for (int b = 0; b < kBands; ++b) ASSERT_NEAR(level(b), -10.0, 5e-4) << b;
    EXPECT_NE(f.doc->m_rta[0].m_level[kFirstSlot - 1], -10.0) << "the 1/12-octave block is not touched";
}

TEST_P(ArraySimulation, CountsAndPositionsFromTheBar) {
    struct Case {
        const char* count;
        const char* spacing;
        double level;
    };
    for (const Case& c : {Case{"10", "0", 10.0}, Case{"0", "0.0225", -310.0}}) {
        type(Ctl::ArrayDriverCount, c.count);
        type(Ctl::ArraySpacing, c.spacing);
        calculate();
        EXPECT_NEAR(level(0), c.level, 0.05) << c.count;
        EXPECT_NEAR(level(kBands - 1), c.level, 0.05) << c.count;
    }
}

// Beside the driver in its baffle plane: each band value holds the level at
// the frequency it is drawn at, so the first zero of the piston's
// directivity (6473 Hz) lands on the band drawn at 6451 Hz.
TEST_P(ArraySimulation, EachBandHoldsTheLevelAtTheFrequencyItIsDrawnAt) {
    type(Ctl::ArrayHorizontalShift, "1");
    type(Ctl::ArrayDistance, "0");
    calculate();
    EXPECT_NEAR(level(bandDrawnAt(10.3)), -10.0, 0.05);
    EXPECT_NEAR(level(bandDrawnAt(3225.0)), -14.3, 0.05);
    const int upTo10k = bandDrawnAt(10000.0);
    const int deepest = static_cast<int>(
        std::min_element(&f.doc->m_rta[0].m_level[kFirstSlot], &f.doc->m_rta[0].m_level[kFirstSlot + upTo10k]) -
        &f.doc->m_rta[0].m_level[kFirstSlot]);
    EXPECT_EQ(deepest, bandDrawnAt(6450.8));
}

TEST_P(ArraySimulation, AValueOutOfRangeIsRefusedAndChangesNothing) {
    calculate();
    type(Ctl::ArrayDriverCount, "10");
    type(Ctl::ArrayRadius, "101");
    calculate();
    EXPECT_EQ(f.messages.lastText(), "Please enter a number between 0 and 100.");
    EXPECT_NEAR(level(100), -10.0, 5e-4) << "no simulation with a refused value";
    EXPECT_EQ(f.frame->ArraySim().m_driverCount, 1);
    EXPECT_DOUBLE_EQ(f.frame->ArraySim().m_radius, 0.0325);
}

// A large array runs off the UI thread behind a progress window and gives
// the same curve.
TEST_P(ArraySimulation, ALargeArrayGivesTheSameResultAsASmallOneWouldPerDriver) {
    const std::string many = std::to_string(CArraySimDlg::kDriversComputedInPlace + 1);
    type(Ctl::ArrayDriverCount, many);
    type(Ctl::ArraySpacing, "0");
    calculate();
    const double expected = -10.0 + 20 * std::log10(CArraySimDlg::kDriversComputedInPlace + 1.0);
    EXPECT_NEAR(level(0), expected, 1e-3);
    EXPECT_NEAR(level(kBands - 1), expected, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Editions, ArraySimulation, ::testing::Values(Edition::Quorvix, Edition::Kelb),
                         [](const auto& info) { return info.param == Edition::Kelb ? "Kelb" : "Quorvix"; });

}  // namespace
