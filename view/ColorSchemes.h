#pragma once
// The colours of the five screen schemes and of the two print sets, and the
// pens and brushes made from them once when the view is built.

#include <array>

#include "platform/core/DrawingContext.h"

namespace view {

constexpr int kCurveColours = 7;   // 0 Workbench, 1 Workbench on the right channel, 2..6 memories
constexpr int kScreenSchemes = 5;  // Black, White, Green, Light Gray, Dark Gray (settings values 1..5)

struct ColourSet {
    std::array<platform::Rgb, kCurveColours> curves;
    platform::Rgb frame, majorGrid, minorGrid, background;
    std::array<platform::Rgb, kCurveColours> bars;
    platform::Rgb text;
};

// Index 0 is scheme 1 (Black).
extern const std::array<ColourSet, kScreenSchemes> kScreenColours;
extern const ColourSet kPrintMonochrome;
extern const ColourSet kPrintColour;

// Pens and brushes of one scheme or print set.
struct SchemeResources {
    std::array<platform::Pen, kCurveColours> thinCurves, boldCurves;
    platform::Pen frame, majorGrid, minorGrid, back;
    platform::Brush background, plotArea;
    std::array<platform::Brush, kCurveColours> bars;
    platform::Rgb text;
};

SchemeResources MakeScreenResources(const ColourSet& colours);
// Print pens are wider in the test-system edition.
SchemeResources MakePrintResources(const ColourSet& colours, bool testSystem);

// The curve and bar colour index of a record: the Workbench 0 (1 while the
// analyzer listens to the right channel), Memory n cycles through 2..6.
int CurveIndexOfSlot(int slot, bool rightChannel);

}  // namespace view
