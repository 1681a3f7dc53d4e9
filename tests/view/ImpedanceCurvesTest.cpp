// The impedance plot's labels, curves and cursor, recorded (positions from
// ImpedanceFixture.h).

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/RecordingDrawingContext.h"
#include "tests/view/ImpedanceFixture.h"
#include "view/ColorSchemes.h"

using platform::DcPoint;
using platform::RecordingDrawingContext;
using platform::Rgb;
using namespace viewtest;

namespace {

const view::ColourSet& kBlack = view::kScreenColours[0];

class ImpedancePlot : public ::testing::Test {
protected:
    void Draw() {
        dc.Clear();
        world.view.DrawFrame(dc);
    }
    // Lines drawn in a colour, and those of them on one row.
    int LinesIn(Rgb colour, int row = -1) const {
        int n = 0;
        for (const auto& line : dc.Lines())
            n += line.pen.color == colour && (row < 0 || (line.from.y == row && line.to.y == row));
        return n;
    }
    DcPoint TextAt(const std::string& text) const {
        const auto* t = dc.FindText(text);
        return t ? t->logical : DcPoint{-9999, -9999};
    }

    ImpedanceWorld world;
    RecordingDrawingContext dc;
};

TEST_F(ImpedancePlot, OhmsLabelsFollowTheFullScale) {
    Draw();
    // 50 ohm: 10 divisions of 58.3 pixels, "%5.0f", the first raised by 3 and the last lowered by 3.
    EXPECT_EQ(TextAt("   50"), (DcPoint{33, -1}));
    EXPECT_EQ(TextAt("   45"), (DcPoint{33, 54}));
    EXPECT_EQ(TextAt("   20"), (DcPoint{33, 345}));
    EXPECT_EQ(TextAt("    0"), (DcPoint{33, 576}));
    const auto* unit = dc.FindText("Ohms");
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->logical, (DcPoint{33, 8}));
    EXPECT_EQ(unit->color, kBlack.bars[0]);
    EXPECT_EQ(unit->align, platform::TextAlign::Right);

    // 7 ohm: 14 divisions, "%5.1f".
    world.app->m_maxZ = 7;
    Draw();
    EXPECT_EQ(TextAt("  7.0"), (DcPoint{33, -1}));
    EXPECT_EQ(TextAt("  6.5"), (DcPoint{33, 37}));
    EXPECT_EQ(TextAt("  0.0"), (DcPoint{33, 576}));
    EXPECT_EQ(dc.FindText("  7.5"), nullptr);
}

TEST_F(ImpedancePlot, PhaseLabelsStandAtTheRightOnTheDivisionRows) {
    world.app->m_showPhase = 1;
    Draw();
    // Compact band, 10 divisions: 90 degrees each from the top edge down to 4/10 of the bottom.
    EXPECT_EQ(TextAt("180\u00B0"), (DcPoint{797, 1}));
    EXPECT_EQ(TextAt("90\u00B0"), (DcPoint{797, 52}));
    EXPECT_EQ(TextAt("0"), (DcPoint{773, 111}));
    EXPECT_EQ(TextAt("-90\u00B0"), (DcPoint{797, 169}));
    EXPECT_EQ(TextAt("-180\u00B0"), (DcPoint{797, 228}));
    const auto* deg = dc.FindText("deg");
    ASSERT_TRUE(deg);
    EXPECT_EQ(deg->logical, (DcPoint{797, 111}));
    EXPECT_EQ(deg->color, kBlack.bars[1]);
    EXPECT_EQ(dc.FindText("0")->color, kBlack.text);

    // Full height, 6 divisions (30 ohm): 60 degrees each; the bottom label is raised into the plot.
    world.app->m_maxZ = 30;
    world.app->m_zPhasePlotMode = 2;
    Draw();
    EXPECT_EQ(TextAt("180\u00B0"), (DcPoint{797, -2}));
    EXPECT_EQ(TextAt("60\u00B0"), (DcPoint{797, 189}));
    EXPECT_EQ(TextAt("-180\u00B0"), (DcPoint{797, 577}));
}

TEST_F(ImpedancePlot, OneFullScaleGivesOnePhaseAxisWhateverCameBefore) {
    // The phase labels as drawn, with their places.
    const auto phaseAxis = [&] {
        std::vector<std::pair<std::string, DcPoint>> labels;
        for (const auto& t : dc.Texts())
            if (t.text == "0" || t.text == "deg" || t.text.ends_with("\u00B0")) labels.emplace_back(t.text, t.logical);
        return labels;
    };
    // The RTA limits as a project left them, as a microphone calibration file sets them, and the defaults.
    struct History {
        const char* name;
        double topDb, bottomDb;
    };
    const History histories[] = {{"project", 0, -100}, {"mic calibration", 10, -10}, {"defaults", 10, -140}};
    world.app->m_showPhase = 1;
    for (int mode : {1, 2}) {
        world.app->m_zPhasePlotMode = mode;
        // 25 and 4 ohm (a hand-edited setting) are not ranges of the list: cut in ten like 50 ohm.
        world.app->m_maxZ = 50;
        Draw();
        const auto decimal = phaseAxis();
        ASSERT_EQ(decimal.size(), mode == 1 ? 6u : 10u);
        for (double fullScale : {25.0, 4.0, 50.0, 7.0}) {
            world.app->m_maxZ = fullScale;
            std::optional<std::vector<std::pair<std::string, DcPoint>>> first;
            for (const History& h : histories) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << fullScale << " ohm after " << h.name);
                world.app->m_rtaMaxDb = h.topDb;
                world.app->m_rtaMinDb = h.bottomDb;
                Draw();
                if (!first) first = phaseAxis();
                EXPECT_EQ(phaseAxis(), *first);
                if (fullScale != 7) {
                    EXPECT_EQ(phaseAxis(), decimal);
                }
            }
        }
    }
}

TEST_F(ImpedancePlot, ClickPlacesTheCursorAndItsReadout) {
    world.Fill(world.Z(0), 20, -0.5);
    world.Click(kZFreeColumn, kRow20Ohm);
    Draw();
    const CDocZ& wb = world.Z(0);
    ASSERT_EQ(wb.m_markerSet, 1);
    EXPECT_NEAR(wb.m_markerFreq, 36.9, 0.8);  // the last bin of column 299
    EXPECT_NEAR(wb.m_markerMagnitude, 20, 1e-9);
    EXPECT_NEAR(wb.m_markerPhase, -0.5, 1e-9);
    EXPECT_EQ(wb.m_markerY, kRow20Ohm);
    // The readout hangs 119 above the cursor, centred on it.
    EXPECT_EQ(TextAt("Workbench"), (DcPoint{wb.m_markerX - 35 + 3, kRow20Ohm - 119}));
    EXPECT_NE(dc.FindText("20 Ohms"), nullptr);
    EXPECT_NE(dc.FindText("-28.65 Deg"), nullptr);

    // With the phase shown it stands 64 above the cursor's phase point: -0.5 rad lies 18.6 below row 118.
    world.app->m_showPhase = 1;
    Draw();
    EXPECT_EQ(TextAt("Workbench").y, 137 - 64);
}

TEST_F(ImpedancePlot, AClickTakesTheCurveOnlyFromAtMostTenPixelsAbove) {
    struct Case {
        DcPoint click;
        bool placed;
    };
    // The 20 ohm curve lies at y 351.8; its last column, near 20.9 kHz, at x 767.
    for (Case c : {Case{{kZFreeColumn, 341}, false}, Case{{kZFreeColumn, 342}, true}, Case{{kZFreeColumn, 590}, true},
                   Case{{760, kRow20Ohm}, true}, Case{{790, kRow20Ohm}, false}}) {
        ImpedanceWorld fresh;
        fresh.Click(c.click.x, c.click.y);
        fresh.view.DrawFrame(dc);
        EXPECT_EQ(fresh.Z(0).m_markerSet, c.placed ? 1 : 0) << c.click.x << "," << c.click.y;
    }
}

TEST_F(ImpedancePlot, AClickOffEveryCurveRemovesTheDrawnCursorsAtTheNextFrame) {
    world.Click(kZFreeColumn, kRow20Ohm);
    Draw();
    CDocZ& hidden = world.Z(3);
    hidden.m_visible = 0;
    hidden.m_markerSet = 1;
    world.Click(kZFreeColumn, 100);
    Draw();
    EXPECT_EQ(world.Z(0).m_markerSet, 1);
    Draw();
    EXPECT_EQ(world.Z(0).m_markerSet, 0);
    EXPECT_EQ(hidden.m_markerSet, 1);
    EXPECT_EQ(dc.FindText("Workbench"), nullptr);
}

TEST_F(ImpedancePlot, CtrlDragsTheCursorAlongTheCurve) {
    world.Click(kZFreeColumn, kRow20Ohm);
    Draw();
    const double firstHz = world.Z(0).m_markerFreq;
    world.view.OnMouseMove({450, kRow20Ohm}, {});
    EXPECT_EQ(world.view.m_repaintRequest, 0);  // no Ctrl, no drag
    for (int pass = 0; pass < 2; ++pass) {      // the second move lands on the cursor's own column
        world.view.OnMouseMove({450, kRow20Ohm}, {.ctrl = true});
        Draw();
        EXPECT_EQ(world.Z(0).m_markerSet, 1);
        EXPECT_NEAR(world.Z(0).m_markerX, 450, 1);
        EXPECT_GT(world.Z(0).m_markerFreq, firstHz);
    }
}

TEST_F(ImpedancePlot, TheFirstCurveDrawnTakesTheClick) {
    world.Fill(world.Z(1), 20, 0);  // under the Workbench
    world.Click(kZFreeColumn, kRow20Ohm);
    Draw();
    EXPECT_EQ(world.Z(1).m_markerSet, 1);
    EXPECT_EQ(world.Z(0).m_markerSet, 0);
    EXPECT_NE(dc.FindText("Memory 1"), nullptr);
}

TEST_F(ImpedancePlot, WhileTheAnalyzerRunsOnlyMemoriesOneAndTwoJoinTheWorkbench) {
    world.Fill(world.Z(1), 30, 0);
    world.Fill(world.Z(2), 35, 0);
    world.Fill(world.Z(3), 40, 0);
    world.app->m_inputRunning = 1;
    Draw();
    EXPECT_GT(LinesIn(kBlack.curves[2], 235), 0);
    EXPECT_GT(LinesIn(kBlack.curves[3]), 0);
    EXPECT_EQ(LinesIn(kBlack.curves[4]), 0);
    world.app->m_inputRunning = 0;
    Draw();
    EXPECT_GT(LinesIn(kBlack.curves[4], 118), 0);
}

TEST_F(ImpedancePlot, NotesBarShowsTheLastRecordDrawn) {
    world.Z(0).m_visible = 0;
    world.Fill(world.Z(4), 30, 0);
    world.Z(4).m_notes = "four";
    world.Z(5).m_notes = "five";
    world.Z(5).m_visible = 0;
    Draw();
    EXPECT_EQ(world.host.notesShown.back(), "four");
    EXPECT_EQ(world.view.m_pCurrentZ, &world.Z(4));
    world.Z(4).m_visible = 0;
    Draw();
    EXPECT_EQ(world.host.notesShown.back(), " ");
}

TEST_F(ImpedancePlot, ResistanceAndReactanceOfTheWorkbench) {
    constexpr double kPi = 3.14159265358979;
    world.Fill(world.Z(0), 20, kPi / 6);
    world.app->m_plotRealImaginary = 1;
    Draw();
    // R = 17.32 ohm on row 383; X = 10 ohm, offset by half the full scale to 35 ohm, on row 177.
    EXPECT_GT(LinesIn(kBlack.curves[2], 383), 0);
    EXPECT_GT(LinesIn(kBlack.curves[3], 177), 0);
    EXPECT_GT(LinesIn(kBlack.curves[0], kRow20Ohm), 0);
    // A negative part is drawn as 0, on the bottom line (X one row below it).
    world.Fill(world.Z(0), 40, -kPi / 2);
    Draw();
    EXPECT_GT(LinesIn(kBlack.curves[2], 585), 0);
    EXPECT_GT(LinesIn(kBlack.curves[3], 586), 0);
}

TEST_F(ImpedancePlot, BarModeDrawsAColumnUpFromTheBottomPerPixel) {
    world.app->m_barMode = 1;
    Draw();
    int columns = 0;
    for (const auto& line : dc.Lines())
        if (line.pen.color == kBlack.curves[0]) {
            EXPECT_EQ(line.from.y, 585);
            EXPECT_EQ(line.to.y, kRow20Ohm + 1);  // the end pixel is left out
            EXPECT_EQ(line.from.x, line.to.x);
            ++columns;
        }
    EXPECT_GT(columns, 400);
}

TEST_F(ImpedancePlot, DamagedRecordsAndFullScalesDrawNothingWrong) {
    const double nan = std::nan("");
    world.Fill(world.Z(3), 30, 0);  // a sound memory beside the damaged Workbench
    world.app->m_showPhase = world.app->m_plotRealImaginary = 1;
    struct Case {
        int fftSize;
        double binWidth;
    };
    for (Case c : {Case{1 << 20, 0.73}, Case{65537, 0.73}, Case{-2, 0.73}, Case{65536, 0}, Case{65536, nan},
                   Case{65536, -0.73}}) {
        SCOPED_TRACE(testing::Message() << c.fftSize << " " << c.binWidth);
        CDocZ& damaged = world.Z(0);
        damaged.m_fftSize = c.fftSize;
        damaged.m_binWidth = c.binWidth;
        damaged.m_markerSet = 1;
        Draw();
        for (int pen = 0; pen < 4; ++pen) EXPECT_EQ(LinesIn(kBlack.curves[pen]), 0) << pen;
        EXPECT_TRUE(dc.Boxes().empty());
        EXPECT_GT(LinesIn(kBlack.curves[4], 235), 0);
    }
    for (double fullScale : {0.0, -50.0, nan}) {
        world.app->m_maxZ = fullScale;
        Draw();
        EXPECT_TRUE(std::isfinite(world.view.m_dbScale)) << fullScale;
        EXPECT_LT(world.view.m_dbScale, 0) << fullScale;
        EXPECT_NE(dc.FindText("  1.0"), nullptr) << fullScale;
    }
}

TEST_F(ImpedancePlot, PrintedPlotHasNoCursorBoxOrReadout) {
    world.Z(0).m_markerSet = 1;
    world.Z(0).m_markerFreq = 1000;
    RecordingDrawingContext paper(true);
    world.view.DrawFrame(paper);
    EXPECT_TRUE(paper.Boxes().empty());
    EXPECT_EQ(paper.FindText("Workbench"), nullptr);
    const auto* top = paper.FindText("   50");
    ASSERT_TRUE(top);
    // Portrait page: Arial 56, 12 units left of the plot, 32 above the row and the first label 20 lower.
    EXPECT_EQ(top->font.height, 56);
    EXPECT_EQ(top->logical, (DcPoint{164 - 12, 8 - 32 + 20}));
}

}  // namespace
