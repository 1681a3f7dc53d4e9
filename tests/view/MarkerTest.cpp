// The band marker: a click on a band places, moves or removes a record's
// marker, and the readout box shows the band as the plot arithmetic places it
// (see RtaImageTest.cpp: the 1015.9 Hz band spans x 453..478, -20 dBu is row 118).

#include <gtest/gtest.h>

#include "tests/support/RecordingDrawingContext.h"
#include "tests/view/ViewFixture.h"

using platform::DcPoint;
using platform::MouseButton;
using platform::RecordingDrawingContext;
using viewtest::kBand1016;

namespace {

class Marker : public ::testing::Test {
protected:
    void SetUp() override {
        world.app->m_barMode = 1;
        world.Workbench().m_level[kBand1016] = -20;
        world.Workbench().m_level[kBand1016 + 1] = -40;  // 1280 Hz band, x 478..503, top row 235
    }
    void Click(int x, int y) { world.view.OnMouseDown(MouseButton::Left, {x, y}, {}); }
    void Draw() {
        dc.Clear();
        world.view.DrawFrame(dc);
    }

    viewtest::ViewWorld world;
    RecordingDrawingContext dc;
};

TEST_F(Marker, ClickOnABarPlacesTheMarkerAndItsReadout) {
    Click(470, 300);
    Draw();
    const CDocRTA& wb = world.Workbench();
    ASSERT_EQ(wb.m_markerSet, 1);
    EXPECT_NEAR(wb.m_markerFreq, 1015.94, 0.01);
    EXPECT_EQ(wb.m_markerLevel, -20);
    // The marker point follows the band: its centre, and no lower than the bar's top.
    EXPECT_EQ(wb.m_markerX, (453 + 478) / 2);
    EXPECT_EQ(wb.m_markerY, 118);
    // The box hangs 100 pixels above the marker point, 71 wide.
    const auto* name = dc.FindText("Workbench");
    const auto* freq = dc.FindText("1.016 kHz");
    const auto* level = dc.FindText("-20 dBu");
    ASSERT_TRUE(name && freq && level);
    EXPECT_EQ(name->logical, (DcPoint{465 + 3, 18}));
    EXPECT_EQ(freq->logical, (DcPoint{465 + 3, 28}));
    EXPECT_EQ(level->logical, (DcPoint{465 + 3, 38}));
    EXPECT_EQ(name->font.height, 10);
    EXPECT_EQ(name->font.weight, platform::kFontBold);
}

TEST_F(Marker, ReadoutShowsSplAndStaysInsideThePlot) {
    world.app->m_splMode = 1;
    world.Workbench().m_splCal = 94;
    // The last band drawn below 20 kHz, centred on 20480 Hz: x 778..803, past the plot's right side at 788.
    world.Workbench().m_level[50 + 32] = -20;
    Click(780, 550);  // the bar, shown at -86 dB on the plot, starts at row 503
    Draw();
    ASSERT_EQ(world.Workbench().m_markerSet, 1);
    // -20 dBu shown with the record's 94 dB calibration: -20 + 94 - 160 + 160.
    const auto* level = dc.FindText("74 dB SPL");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->logical.x, 787 - 71 + 3);
}

TEST_F(Marker, ClickOnTheMarkedBandRemovesItAndAnotherBandMovesIt) {
    Click(470, 300);
    Draw();
    Click(490, 300);
    Draw();
    EXPECT_EQ(world.Workbench().m_markerSet, 1);
    EXPECT_NEAR(world.Workbench().m_markerFreq, 1280.0, 0.1);
    EXPECT_NE(dc.FindText("-40 dBu"), nullptr);
    Click(490, 300);
    Draw();
    EXPECT_EQ(world.Workbench().m_markerSet, 0);
}

TEST_F(Marker, ClickThatHitsNoBandClearsMarkersAtTheNextFrame) {
    Click(470, 300);
    Draw();
    ASSERT_EQ(world.Workbench().m_markerSet, 1);
    Click(470, 50);  // above the bar
    Draw();
    EXPECT_EQ(world.Workbench().m_markerSet, 1);
    Draw();
    EXPECT_EQ(world.Workbench().m_markerSet, 0);
}

TEST_F(Marker, LineModeNeedsTheClickNearTheCurve) {
    world.app->m_barMode = 0;
    Click(465, 118 + 12);
    Draw();
    EXPECT_EQ(world.Workbench().m_markerSet, 0);
    Draw();
    Click(465, 118 + 11);
    Draw();
    EXPECT_EQ(world.Workbench().m_markerSet, 1);
}

TEST_F(Marker, ClicksOutsideThePlotDisplaysAreIgnored) {
    world.app->m_displayMode = kScopeDisplay;
    Click(470, 300);
    EXPECT_EQ(world.view.m_repaintRequest, 0);
}

}  // namespace
