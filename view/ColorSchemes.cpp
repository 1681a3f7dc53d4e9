/*
 * Holds the colour tables of the five screen schemes and the two print sets, and turns one table
 * into the pens and brushes that drawing uses. Both builders go through MakeResources, which makes
 * a thin pen, a bold pen and a bar brush for each curve colour. The print builder then changes
 * widths, dots the minor grid and whites out the background. CurveIndexOfSlot maps a record's slot
 * to its index in those per-curve arrays.
 */
#include "view/ColorSchemes.h"

namespace view {

using platform::Brush;
using platform::Pen;
using platform::PenStyle;
using platform::Rgb;

// clang-format off
const std::array<ColourSet, kScreenSchemes> kScreenColours{{
    {{{{60, 60, 255}, {255, 50, 50}, {20, 235, 20}, {235, 0, 255}, {235, 255, 0}, {245, 180, 0}, {0, 200, 200}}},
     {80, 80, 80}, {65, 65, 65}, {38, 38, 38}, {0, 0, 0},
     {{{80, 80, 255}, {255, 70, 70}, {60, 235, 60}, {235, 70, 255}, {235, 255, 90}, {245, 180, 70}, {70, 200, 200}}},
     {200, 200, 200}},
    {{{{110, 110, 215}, {220, 90, 90}, {90, 200, 90}, {180, 60, 200}, {200, 200, 50}, {220, 165, 70}, {60, 210, 210}}},
     {170, 210, 210}, {175, 215, 215}, {200, 240, 240}, {255, 255, 255},
     {{{120, 120, 225}, {230, 100, 100}, {100, 210, 100}, {190, 70, 210}, {230, 230, 60}, {230, 175, 80}, {70, 220, 220}}},
     {100, 100, 100}},
    {{{{80, 80, 255}, {255, 80, 80}, {130, 220, 130}, {190, 70, 210}, {225, 225, 100}, {225, 180, 70}, {70, 220, 220}}},
     {100, 155, 155}, {70, 100, 100}, {50, 78, 78}, {20, 60, 60},
     {{{210, 190, 255}, {250, 130, 130}, {140, 230, 140}, {200, 80, 220}, {235, 235, 110}, {235, 190, 80}, {80, 230, 230}}},
     {150, 190, 190}},
    {{{{60, 60, 180}, {180, 60, 60}, {90, 200, 90}, {180, 60, 200}, {200, 205, 50}, {210, 155, 60}, {50, 200, 200}}},
     {160, 160, 160}, {170, 170, 170}, {200, 200, 200}, {220, 220, 220},
     {{{70, 70, 190}, {190, 70, 70}, {100, 210, 100}, {190, 70, 210}, {210, 215, 60}, {220, 165, 70}, {60, 210, 210}}},
     {80, 80, 80}},
    {{{{150, 150, 255}, {235, 115, 115}, {120, 225, 120}, {210, 120, 230}, {225, 225, 90}, {230, 180, 110}, {70, 220, 220}}},
     {30, 30, 30}, {30, 30, 30}, {60, 60, 60}, {90, 90, 90},
     {{{165, 165, 255}, {245, 125, 125}, {130, 235, 130}, {220, 130, 240}, {235, 235, 100}, {240, 190, 120}, {80, 230, 230}}},
     {210, 210, 210}},
}};

// Frame, grids and text are black on white, while the bars stay in distinct greys so they can
// still be told apart on a black-and-white page.
const ColourSet kPrintMonochrome{
    {},  // every curve black
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255},
    {{{160, 160, 160}, {160, 160, 160}, {140, 140, 140}, {150, 150, 150}, {160, 160, 160}, {170, 170, 170},
      {180, 180, 180}}},
    {0, 0, 0}};

const ColourSet kPrintColour{
    {{{30, 30, 255}, {255, 0, 0}, {0, 245, 0}, {195, 20, 255}, {225, 225, 0}, {225, 145, 0}, {35, 240, 240}}},
    {100, 100, 100}, {50, 50, 50}, {70, 70, 70}, {255, 255, 255},
    {{{70, 70, 255}, {255, 50, 50}, {50, 255, 50}, {195, 75, 255}, {230, 230, 50}, {235, 155, 65}, {65, 240, 240}}},
    {0, 0, 0}};
// clang-format on

namespace {

// Each of the seven curve colours gives a thin pen, a bold pen and a bar brush, and the frame and
// both grids get one-unit pens. The background colour feeds three resources: the back pen, the
// background brush and the plot-area brush, so on screen the plot area matches its surroundings.
SchemeResources MakeResources(const ColourSet& c, int thinWidth, int boldWidth) {
    SchemeResources r;
    for (int i = 0; i < kCurveColours; ++i) {
        r.thinCurves[i] = Pen{c.curves[i], thinWidth};
        r.boldCurves[i] = Pen{c.curves[i], boldWidth};
        r.bars[i] = Brush{c.bars[i]};
    }
    r.frame = Pen{c.frame, 1};
    r.majorGrid = Pen{c.majorGrid, 1};
    r.minorGrid = Pen{c.minorGrid, 1};
    r.back = Pen{c.background, 1};
    r.background = Brush{c.background};
    r.plotArea = Brush{c.background};
    r.text = c.text;
    return r;
}

}  // namespace

SchemeResources MakeScreenResources(const ColourSet& colours) { return MakeResources(colours, 1, 2); }

SchemeResources MakePrintResources(const ColourSet& colours, bool testSystem) {
    // The test-system edition draws curves 3 and 5 units wide instead of the screen's 1 and 2, and
    // its frame and back pen are 3 wide instead of 1.
    SchemeResources r = testSystem ? MakeResources(colours, 3, 5) : MakeResources(colours, 1, 2);
    const int frameWidth = testSystem ? 3 : 1;
    r.frame.width = frameWidth;
    // Unlike the screen, the major grid drops to width 0 and the minor grid turns dotted, keeping
    // the set's minor-grid colour.
    r.majorGrid.width = 0;
    r.minorGrid = Pen{colours.minorGrid, 0, PenStyle::Dotted};
    // Paper stays white whatever the set holds: the back pen, as wide as the frame, and both fill
    // brushes are reset to white.
    r.back = Pen{{255, 255, 255}, frameWidth};
    r.background = r.plotArea = Brush{{255, 255, 255}};
    return r;
}

// Slot 0 and any negative slot are the Workbench: index 1 on the right channel, otherwise 0.
// Memories cycle through 2..6: slot 1 gives 2, slot 5 gives 6, slot 6 wraps back to 2, and slot 12
// gives 2 + 11 % 5 = 3.
int CurveIndexOfSlot(int slot, bool rightChannel) {
    if (slot <= 0) return rightChannel ? 1 : 0;
    return 2 + (slot - 1) % 5;
}

}  // namespace view
