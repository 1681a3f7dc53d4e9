// The spectrum plot's arithmetic and the texts of its axes.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/RecordingDrawingContext.h"
#include "tests/view/ViewFixture.h"
#include "view/SpectrumLayout.h"

namespace {

TEST(DbDivisions, FollowTheRangeAndTheHeight) {
    struct Case {
        double range;
        int height;
        int divisions;
    };
    // Each case is range in dB, plot height in rows and expected divisions: 150 dB gives 15
    // divisions over 400 rows and 30 over 710, and a range of 0 still gives 1.
    for (Case c : {Case{150, 400, 15}, Case{150, 710, 30}, Case{110, 200, 5}, Case{130, 200, 13}, Case{170, 200, 17},
                   Case{100, 583, 20}, Case{100, 300, 10}, Case{0, 583, 1}, Case{10, 20, 1}}) {
        EXPECT_EQ(view::DbDivisions(c.range, c.height, true), c.divisions) << c.range << " " << c.height;
    }
    // With the flag false, the same 130 dB over 200 rows gives 6 divisions instead of 13.
    EXPECT_EQ(view::DbDivisions(130, 200, false), 6);
}

TEST(ImpedanceAxis, DivisionsFollowTheFullScale) {
    struct Case {
        double fullScale;
        int divisions;
    };
    // A full scale off the list (a hand-edited setting) is cut in ten, whatever the dB limits.
    for (Case c : {Case{10000, 10}, Case{2, 10}, Case{7, 14}, Case{700, 14}, Case{3, 6}, Case{1.5, 15}, Case{150, 15},
                   Case{4, 10}, Case{25, 10}, Case{0, 10}}) {
        // Full scales of 7 or 700 give 14, 3 gives 6, 1.5 or 150 give 15, and every other value
        // here, 0 included, gives 10.
        EXPECT_EQ(view::ImpedanceDivisions(c.fullScale), c.divisions) << c.fullScale;
    }
    view::LevelMapping lm = view::MapImpedance(2, 585, 0);  // no full scale: still finite
    EXPECT_TRUE(std::isfinite(lm.scale));
    // The full scale maps onto the plot's top row, 2.
    EXPECT_NEAR(view::MapImpedance(2, 585, 50).Y(50), 2, 1e-9);
}

TEST(Mappings, PutTheLimitsOnThePlotSides) {
    view::FrequencyMapping fm = view::MapFrequencies(41, 788, 20, 20000);
    EXPECT_NEAR(fm.X(20), 41, 1e-9);
    EXPECT_NEAR(fm.X(20000), 788, 1e-9);
    view::LevelMapping lm = view::MapLevels(2, 585, -100, 0);  // an upper limit of 0 dB
    EXPECT_NEAR(lm.Y(0), 2, 1e-9);
    EXPECT_NEAR(lm.Y(-100), 585, 1e-9);
}

TEST(Mappings, DegenerateLimitsStayFinite) {
    // Each pair is a lower and upper frequency limit: a lower limit of 0, equal limits, a negative
    // lower limit and 1..1 must still give a finite origin and slope.
    for (auto [lo, hi] : {std::pair{0.0, 20000.0}, {20.0, 20.0}, {-5.0, 0.0}, {1.0, 1.0}}) {
        view::FrequencyMapping fm = view::MapFrequencies(41, 788, lo, hi);
        EXPECT_TRUE(std::isfinite(fm.x0) && std::isfinite(fm.k)) << lo << " " << hi;
        EXPECT_TRUE(std::isfinite(fm.X(0)));
    }
    view::LevelMapping lm = view::MapLevels(2, 585, -20, -20);
    EXPECT_TRUE(std::isfinite(lm.offset) && std::isfinite(lm.scale));
    // TruncPixel clamps a NaN to -1000000 and a huge value to 1000000.
    EXPECT_EQ(view::TruncPixel(std::nan("")), -1000000);
    EXPECT_EQ(view::TruncPixel(1e300), 1000000);
}

class Axes : public ::testing::Test {
protected:
    // Clearing the recording first makes FindText see only the texts of this frame.
    void Draw(int width, int height) {
        world.view.SetClientSize({width, height});
        dc.Clear();
        world.view.DrawFrame(dc);
    }
    viewtest::ViewWorld world;
    platform::RecordingDrawingContext dc;
};

TEST_F(Axes, LabelTheDbRowsAndTheFrequencies) {
    Draw(800, 600);
    // 20 divisions of 5 dB over 583 pixels.
    const auto* top = dc.FindText("    0");
    const auto* row = dc.FindText("  -20");
    const auto* last = dc.FindText(" -100");
    ASSERT_TRUE(top && row && last);
    // The labels are right-aligned at x 40; the top one sits 3 rows below the common -6 offset and
    // the last one 3 rows above it.
    EXPECT_EQ(top->logical, (platform::DcPoint{40, 2 - 6 + 3}));
    // 583 rows / 20 divisions = 29.15 rows each; -20 dB is 4 divisions down.
    EXPECT_EQ(row->logical.y, static_cast<int>(2 + 4 * 29.15 - 6));
    EXPECT_EQ(last->logical.y, static_cast<int>(2 + 20 * 29.15 - 6) - 3);
    EXPECT_EQ(top->align, platform::TextAlign::Right);
    ASSERT_TRUE(dc.FindText("dBu"));
    const auto* kHz = dc.FindText("1kHz");
    ASSERT_TRUE(kHz);
    // The 1 kHz label is centred on its column, on row 587, just below the plot bottom at 585.
    EXPECT_EQ(kHz->logical, (platform::DcPoint{464, 587}));
    EXPECT_EQ(kHz->align, platform::TextAlign::Center);
    EXPECT_TRUE(dc.FindText("20") && dc.FindText("20k"));
    EXPECT_FALSE(dc.FindText("10"));
}

TEST_F(Axes, SplModeShiftsTheLabels) {
    world.app->m_splMode = 1;
    Draw(800, 600);
    // In SPL mode the labels run from 160 down to 60 instead of 0 to -100.
    EXPECT_TRUE(dc.FindText("  160") && dc.FindText("   60") && dc.FindText("dB SPL"));
}

TEST_F(Axes, NarrowWindowHasNoFrequencyLabels) {
    // A width of 280 draws no frequency labels and 281 draws them.
    Draw(280, 300);
    EXPECT_FALSE(dc.FindText("1kHz"));
    Draw(281, 300);
    EXPECT_TRUE(dc.FindText("1kHz"));
}

TEST_F(Axes, KeyboardStripRaisesThePlotBottom) {
    Draw(800, 600);
    EXPECT_EQ(world.view.m_plotBottom, 585);
    world.app->m_keyboardStrip = 1;
    Draw(800, 600);
    // The keyboard strip takes 50 rows off the plot.
    EXPECT_EQ(world.view.m_plotBottom, 535);
}

TEST_F(Axes, ImpedanceLayoutMapsOhmsAndStoresItsFrequencyMapping) {
    world.app->m_displayMode = kImpedanceDisplay;
    world.app->m_zMinFreq = 10;
    world.app->m_zMaxFreq = 10000;
    world.app->m_maxZ = 7;
    world.view.SetClientSize({800, 600});
    world.view.ComputeImpedanceLayout(dc);
    EXPECT_EQ(world.view.m_plotLeft, 34);
    EXPECT_EQ(world.view.m_plotRight, 764);
    // A full scale of 7 gives 14 divisions, as in ImpedanceDivisions.
    EXPECT_EQ(world.view.m_dbDivisions, 14);
    EXPECT_NEAR(world.view.m_dbOffset + 7 * world.view.m_dbScale, 2, 1e-9);
    const CDocZ& z = world.doc->m_z[0];
    // The stored mapping works in decades: log10 10 = 1 lands on the left side at 34, log10 10000
    // = 4 on the right at 764.
    EXPECT_NEAR(z.m_xOrigin + z.m_xScale * 1, 34, 1e-9);
    EXPECT_NEAR(z.m_xOrigin + z.m_xScale * 4, 764, 1e-9);
}

TEST_F(Axes, LimitsOffTheGridKeepThePreviousGridRange) {
    Draw(800, 600);
    world.app->m_rtaMinFreq = 25;  // no grid line or label at 25 Hz
    Draw(800, 600);
    // Grid index 11 is still the 20 Hz of the frame before.
    EXPECT_EQ(world.view.m_gridFirst, 11);  // still 20 Hz
    EXPECT_TRUE(dc.FindText("20"));
}

}  // namespace
