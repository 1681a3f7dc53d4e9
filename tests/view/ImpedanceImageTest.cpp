// 800 x 600 impedance frames drawn into an image and checked at the pixels
// the plot arithmetic gives (see ImpedanceFixture.h).

#include <gtest/gtest.h>

#include "platform/qt/ImageSurface.h"
#include "tests/view/ImpedanceFixture.h"
#include "tests/view/PixelAt.h"
#include "view/ColorSchemes.h"

using platform::Rgb;
using namespace viewtest;

namespace {

// Pure white, the colour the test expects inside the cursor's readout box.
constexpr Rgb kWhite{255, 255, 255};

// Each test gets a fresh ImpedanceWorld (Workbench at 20 ohm and 0 rad, phase mode 1, scheme
// Black) and its own 800 x 600 image; Draw renders one frame into the image and At reads one pixel
// back from it.
class ImpedanceImage : public ::testing::Test {
protected:
    Rgb At(int x, int y) { return PixelAt(surface.Image(), x, y); }
    void Draw() { world.view.DrawFrame(surface); }
    const view::ColourSet& black = view::kScreenColours[0];

    ImpedanceWorld world;
    platform::ImageSurface surface{800, 600};
};

TEST_F(ImpedanceImage, GridHasItsDecadeColumnsAndOhmRows) {
    // Hiding the Workbench leaves only the grid and the frame to check.
    world.Z(0).m_visible = 0;
    Draw();
    for (int x : {204, 373, 543, 713}) {
        EXPECT_EQ(At(x, kZFreeRow), black.majorGrid) << x;
        // The column one pixel to the right must differ, so each decade line is one pixel wide.
        EXPECT_NE(At(x + 1, kZFreeRow), black.majorGrid) << x;
    }
    // 20 Hz is trunc(34 + 169.73 * 1.301 + 0.5) = trunc(255.3) = 255.
    EXPECT_EQ(At(255, kZFreeRow), black.minorGrid);  // 20 Hz
    EXPECT_EQ(At(kZFreeColumn, kZFreeRow), black.background);
    EXPECT_EQ(At(kZFreeColumn, kRow20Ohm), black.majorGrid);
    // Minor row 26 is 2 + 26 * 583 / 50 = 305.2, drawn on row 305.
    EXPECT_EQ(At(kZFreeColumn, 305), black.minorGrid);
    EXPECT_EQ(At(764, kZFreeRow), black.frame);  // the right edge
    EXPECT_EQ(At(780, kZFreeRow), black.background);
}

TEST_F(ImpedanceImage, ConstantTwentyOhmsRunsAlongItsRow) {
    Draw();
    for (int x : {kZFreeColumn, 450, 700}) {
        EXPECT_EQ(At(x, kRow20Ohm), black.curves[0]) << x;
        // The rows just above and below must differ, so the 351.8 of 20 ohm is drawn as a single
        // row.
        EXPECT_NE(At(x, kRow20Ohm - 1), black.curves[0]) << x;
        EXPECT_NE(At(x, kRow20Ohm + 1), black.curves[0]) << x;
    }
    // The curve goes on past 20 kHz under the margin fill.
    EXPECT_EQ(At(770, kRow20Ohm), black.background);
}

TEST_F(ImpedanceImage, GridInFrontCoversTheCurve) {
    // With the grid drawn after the curve, the major row 351 hides the curve along its whole
    // length.
    world.app->m_impedanceGridInFront = 1;
    Draw();
    EXPECT_EQ(At(kZFreeColumn, kRow20Ohm), black.majorGrid);
}

TEST_F(ImpedanceImage, PhaseInTheCompactBandSitsOnItsRows) {
    world.app->m_showPhase = 1;
    Draw();
    EXPECT_EQ(At(kZFreeColumn, kPhaseRowZero), black.curves[1]);
    world.Fill(world.Z(0), 20, -1.0);
    Draw();
    EXPECT_EQ(At(kZFreeColumn, kPhaseRowMinusOne), black.curves[1]);
    // Once the phase has moved to -1 rad, row 118 shows the major grid line again.
    EXPECT_EQ(At(kZFreeColumn, kPhaseRowZero), black.majorGrid);
    EXPECT_EQ(At(kZFreeColumn, kRow20Ohm), black.curves[0]);  // |Z| still in its own pen
}

TEST_F(ImpedanceImage, MemoriesDrawInTheirColoursUnderTheWorkbench) {
    // A setting of 2 reads kScreenColours[1].
    world.app->m_backgroundColor = 2;
    world.Fill(world.Z(1), 30, 0);
    world.Fill(world.Z(7), 40, 0);
    world.Fill(world.Z(2), 20, 0);  // hidden under the Workbench's 20 ohm
    Draw();
    const view::ColourSet& white = view::kScreenColours[1];
    // 30 ohm maps to 585 - 11.66 * 30 = 235.2, so row 235; Memory 1 draws in curves[2].
    EXPECT_EQ(At(kZFreeColumn, 235), white.curves[2]);  // 30 ohm
    // 40 ohm maps to 585 - 466.4 = 118.6, so row 118.
    EXPECT_EQ(At(kZFreeColumn, 118), white.curves[3]);  // 40 ohm: Memory 7 shares Memory 2's colour
    // The Workbench is drawn after Memory 2 on the same row, so only its pen shows.
    EXPECT_EQ(At(kZFreeColumn, kRow20Ohm), white.curves[0]);
}

TEST_F(ImpedanceImage, ClickingTwiceOnOnePixelRemovesTheCursor) {
    world.Click(kZFreeColumn, kRow20Ohm);
    Draw();
    const CDocZ& wb = world.Z(0);
    ASSERT_EQ(wb.m_markerSet, 1);
    const int x = wb.m_markerX;
    // The marker need not land on the clicked column, but it must stay within one pixel of it.
    EXPECT_GE(x, kZFreeColumn - 1);
    EXPECT_LE(x, kZFreeColumn + 1);
    EXPECT_EQ(At(x + 1, kRow20Ohm - 2), kWhite);  // inside the cursor box
    EXPECT_EQ(At(x - 3, kRow20Ohm - 2), (Rgb{0, 0, 0}));

    world.Click(kZFreeColumn, kRow20Ohm);
    Draw();
    // The second click on the same spot clears the marker; a further frame must neither bring it
    // back nor still show the box.
    EXPECT_EQ(wb.m_markerSet, 0);
    Draw();  // the frame the removal asked for
    EXPECT_EQ(wb.m_markerSet, 0);
    EXPECT_EQ(At(x + 1, kRow20Ohm - 2), black.background);
}

}  // namespace
