// Which pens and brushes a frame draws with.

#include <gtest/gtest.h>

#include "tests/support/RecordingDrawingContext.h"
#include "tests/view/ViewFixture.h"

namespace {

// Expected values: slot 0 gives 0 left and 1 right, and later slots cycle through 2 to 6, so slot
// 20 gives (20-1) mod 5 + 2 = 6, like slot 5.
TEST(ColourIndex, WorkbenchByChannelAndMemoriesInCyclesOfFive) {
    struct Case {
        int slot;
        bool right;
        int index;
    };
    for (Case c : {Case{0, false, 0}, Case{0, true, 1}, Case{1, false, 2}, Case{2, true, 3}, Case{5, false, 6},
                   Case{6, false, 2}, Case{7, false, 3}, Case{20, false, 6}}) {
        EXPECT_EQ(view::CurveIndexOfSlot(c.slot, c.right), c.index) << c.slot;
    }
}

TEST(SchemeSelection, BoldLinesOnlyWithoutBarsAndPrintSetsByColourSetting) {
    viewtest::ViewWorld world;
    CAppState& app = *world.app;
    platform::RecordingDrawingContext screen, paper(true);
    struct Case {
        bool printing;
        int barMode, displayBold, printBold, printInColour;
        int curveWidth;
        platform::Rgb curve0, background;
    };
    const platform::Rgb black{0, 0, 0}, white{255, 255, 255};
    // Screen curves are width 2 only when bold and without bars; monochrome print gives black
    // curves, and colour print uses kPrintColour, each on a white background.
    for (Case c :
         {Case{false, 0, 1, 0, 0, 2, view::kScreenColours[0].curves[0], black},
          Case{false, 1, 1, 0, 0, 1, view::kScreenColours[0].curves[0], black}, Case{true, 0, 0, 1, 0, 2, black, white},
          Case{true, 1, 0, 1, 1, 1, view::kPrintColour.curves[0], white}}) {
        // Colour 1 on each run matches kScreenColours[0], the first colour set of the expected
        // screen values.
        app.m_backgroundColor = 1;
        app.m_barMode = c.barMode;
        app.m_displayBoldLines = c.displayBold;
        app.m_printBoldLines = c.printBold;
        app.m_printInColor = c.printInColour;
        // Raised before each selection; the check for 0 below shows that SelectColorScheme clears
        // it.
        world.view.m_recreateGdi = 1;
        world.view.SelectColorScheme(c.printing ? paper : screen);
        SCOPED_TRACE(::testing::Message() << c.printing << c.barMode << c.displayBold << c.printBold);
        EXPECT_EQ((*world.view.m_curPens)[0].width, c.curveWidth);
        EXPECT_EQ((*world.view.m_curPens)[0].color, c.curve0);
        EXPECT_EQ(world.view.m_curBackBrush.color, c.background);
        EXPECT_EQ(world.view.m_recreateGdi, 0);
    }
    // Checked after the loop, whose last case drew on paper.
    EXPECT_EQ(world.view.m_curMinorGridPen.style, platform::PenStyle::Dotted);  // on paper
}

TEST(SchemeSelection, TestSystemPrintPensAreWider) {
    // The flag set to true gives wider print pens: the expected thin and bold widths are 3 and 5
    // rather than 1 and 2.
    view::SchemeResources analyzer = view::MakePrintResources(view::kPrintColour, false);
    view::SchemeResources testSystem = view::MakePrintResources(view::kPrintColour, true);
    EXPECT_EQ(analyzer.thinCurves[3].width, 1);
    EXPECT_EQ(analyzer.boldCurves[3].width, 2);
    EXPECT_EQ(testSystem.thinCurves[3].width, 3);
    EXPECT_EQ(testSystem.boldCurves[3].width, 5);
    EXPECT_EQ(testSystem.frame.width, 3);
    EXPECT_EQ(testSystem.majorGrid.width, 0);
    EXPECT_EQ(view::MakeScreenResources(view::kScreenColours[0]).thinCurves[0].width, 1);
}

}  // namespace
