// 800 x 600 RTA frames drawn into an image, checked at the pixels the plot
// arithmetic gives for 20 Hz..20 kHz and 0..-100 dBu:
//   plot left 41, right 788, top 2, bottom 585; 20 dB divisions;
//   K = 747 / 3 = 249 px/decade, X0 = 788 - 249 log10 20000 = -282.956;
//   the 1 kHz grid column at trunc(X0 + 3 K + 0.5) = 464;
//   major dB rows at 2 + i * 583 / 20 (31, 60, 89, 118, ...), minor rows at 2 + i * 583 / 100;
//   the 1015.9 Hz band from x 453 (905.1 Hz) to 478 (1140.4 Hz); -20 dBu at row trunc(2 + 116.6 + 0.3) = 118.

#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/qt/ImageSurface.h"
#include "tests/support/RecordingDrawingContext.h"
#include "tests/view/PixelAt.h"
#include "tests/view/ViewFixture.h"
#include "view/ColorSchemes.h"

using platform::Rgb;
using viewtest::kBand1016;

namespace {

constexpr int kGrid1k = 464;
constexpr int kRow20 = 118;
constexpr int kBandLeft = 453, kBandRight = 478, kBandMid = 465;
constexpr int kFreeRow = 300;     // no dB row: minor rows at 299 and 305
constexpr int kFreeColumn = 300;  // no grid column: 200 Hz at 290, 300 Hz at 334

class RtaImage : public ::testing::Test {
protected:
    Rgb At(int x, int y) { return viewtest::PixelAt(surface.Image(), x, y); }
    void Draw() { world.view.DrawFrame(surface); }
    const view::ColourSet& Scheme(int s) { return view::kScreenColours[s - 1]; }

    viewtest::ViewWorld world;
    platform::ImageSurface surface{800, 600};
};

TEST_F(RtaImage, EachSchemePaintsItsBackgroundAndGrid) {
    for (int s = 1; s <= 5; ++s) {
        world.app->m_backgroundColor = s;
        Draw();
        SCOPED_TRACE(s);
        EXPECT_EQ(At(795, kFreeRow), Scheme(s).background);  // right margin
        EXPECT_EQ(At(kFreeColumn, kFreeRow), Scheme(s).background);
        EXPECT_EQ(At(kGrid1k, kFreeRow), Scheme(s).majorGrid);
        EXPECT_EQ(At(kFreeColumn, kRow20), Scheme(s).majorGrid);
        EXPECT_EQ(At(kFreeColumn, 2 + 583 / 100), Scheme(s).minorGrid);
        EXPECT_EQ(At(kFreeColumn, 585), Scheme(s).frame);  // frame over the bottom row
    }
}

TEST_F(RtaImage, BarTopSitsAtTheLevelsRow) {
    world.app->m_barMode = 1;
    world.Workbench().m_level[kBand1016] = -20;
    Draw();
    const view::ColourSet& black = Scheme(1);
    EXPECT_EQ(At(kBandMid, kRow20 - 1), black.background);
    EXPECT_EQ(At(kBandMid, kRow20), black.curves[0]);  // the bar's frame in the Workbench pen
    EXPECT_EQ(At(kBandMid + 3, kFreeRow), black.bars[0]);
    EXPECT_EQ(At(kBandLeft, kFreeRow), black.curves[0]);
    EXPECT_EQ(At(kBandRight - 1, kFreeRow), black.curves[0]);
    EXPECT_NE(At(kBandRight + 1, kFreeRow), black.bars[0]);
}

TEST_F(RtaImage, LinesRunThroughTheBandCentresInsteadOfBars) {
    world.Workbench().m_level[kBand1016] = -20;
    Draw();
    const view::ColourSet& black = Scheme(1);
    EXPECT_EQ(At(kBandMid, kRow20), black.curves[0]);
    EXPECT_EQ(At(kBandMid + 3, kFreeRow), black.background);  // no bar under the line
}

TEST_F(RtaImage, GridInFrontCoversTheBars) {
    world.app->m_barMode = 1;
    world.Workbench().m_level[kBand1016] = -20;
    Draw();
    EXPECT_EQ(At(kGrid1k, kFreeRow), Scheme(1).bars[0]);
    world.app->m_rtaGridInFront = 1;
    Draw();
    EXPECT_EQ(At(kGrid1k, kFreeRow), Scheme(1).majorGrid);
}

TEST_F(RtaImage, WorkbenchAndMemoriesDrawInTheirColours) {
    world.app->m_barMode = 1;
    world.app->m_backgroundColor = 2;
    world.Workbench().m_level[kBand1016] = -20;
    world.Memory(1).m_level[kBand1016 - 3] = -30;      // 508 Hz band, x 378..403
    world.Memory(7).m_level[kBand1016 + 3] = -30;      // 2032 Hz band, x 528..553
    world.app->m_analyzerInput = engine::kInputRight;  // the right channel draws the Workbench in colour 1
    Draw();
    const view::ColourSet& white = Scheme(2);
    EXPECT_EQ(At(kBandMid + 3, kFreeRow), white.bars[1]);
    EXPECT_EQ(At(390, kFreeRow), white.bars[2]);
    EXPECT_EQ(At(540, kFreeRow), white.bars[3]);  // Memory 7 shares Memory 2's colour
}

TEST_F(RtaImage, PeakHoldDrawsTheLiveLevelOverTheHeldBar) {
    CAppState& app = *world.app;
    app.m_barMode = app.m_peakHold = app.m_inputRunning = 1;
    app.m_dvmLevelCal = app.m_dvmLevelCalDefault / 1000;
    app.m_averages = 1;
    world.view.m_lastPeakHold = 1;
    const int n = app.m_analyzerFftSize;
    std::vector<double> sine(n);
    for (int i = 0; i < n; ++i) sine[i] = 0.01 * std::sin(2 * M_PI * 1000.0 * i / 48000);
    world.view.m_analysisFrame = sine;
    world.Workbench().m_level[kBand1016] = 0;  // held above anything the sine reaches
    Draw();
    const double live = world.Workbench().m_liveLevel[kBand1016];
    ASSERT_LT(live, -5);
    ASSERT_GT(live, -95);
    EXPECT_EQ(world.Workbench().m_level[kBand1016], 0);
    const int liveRow = static_cast<int>(live * -5.83 + 2 + 0.3);
    EXPECT_EQ(At(kBandMid, liveRow), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(kBandMid, liveRow + 2), Scheme(1).bars[0]);
}

TEST_F(RtaImage, SchemeOutsideTheRangeBecomesWhite) {
    for (int s : {0, 6}) {
        world.app->m_backgroundColor = s;
        Draw();
        EXPECT_EQ(world.app->m_backgroundColor, 2);
        EXPECT_EQ(At(795, kFreeRow), Scheme(2).background);
    }
}

TEST_F(RtaImage, DegenerateLimitsAndTinyWindowsDrawWithoutFault) {
    struct Case {
        double fLow, fHigh, lower, upper;
        int width, height;
    };
    for (Case c : {Case{20, 20, -100, -100, 800, 600}, Case{0, 20000, 0, 0, 800, 600}, Case{20, 20000, -100, 0, 1, 1},
                   Case{0, 0, 10, -10, 30, 20}}) {
        world.app->m_rtaMinFreq = c.fLow;
        world.app->m_rtaMaxFreq = c.fHigh;
        world.app->m_rtaMinDb = c.lower;
        world.app->m_rtaMaxDb = c.upper;
        world.view.SetClientSize({c.width, c.height});
        world.Workbench().m_level[kBand1016] = -20;
        Draw();
        EXPECT_GE(world.view.m_dbDivisions, 1);
        EXPECT_TRUE(std::isfinite(world.view.m_dbScale) && std::isfinite(world.Workbench().m_xScale));
    }
}

TEST_F(RtaImage, DamagedRecordsStayInsideTheirBandsAndThePicture) {
    world.app->m_barMode = 1;
    CDocRTA& damaged = world.Memory(1);
    damaged.m_fftSize = 1 << 30;  // far beyond any work array
    damaged.m_binWidth = 1e300;
    damaged.m_level.fill(std::nan(""));
    damaged.m_level[kBand1016] = std::numeric_limits<double>::infinity();
    damaged.m_markerSet = 1;
    damaged.m_markerFreq = std::nan("");
    platform::RecordingDrawingContext dc;
    world.view.DrawFrame(dc);
    // Only the 38 bands of 1/3 octave that the analyzer fills can be drawn, all inside x 41..803.
    EXPECT_LE(dc.Boxes().size(), 38u + 1u);  // and the marker readout
    for (const auto& box : dc.Boxes()) {
        EXPECT_GE(box.rect.left, 0);
        EXPECT_LE(box.rect.right, 900);
    }
    Draw();  // and into the image: no pixel written outside it
    EXPECT_EQ(At(795, kFreeRow), Scheme(1).background);
}

}  // namespace
