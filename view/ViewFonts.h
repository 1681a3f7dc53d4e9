#pragma once
// The fonts of the plots, by use. Heights are cell heights in logical units.

#include "platform/core/DrawingContext.h"

namespace view::fonts {

using platform::Font;
using platform::kFontBold;
using platform::kFontNormal;

inline const Font kMarkerText{"Arial", 9, kFontNormal};
inline const Font kAxisLabels{"Arial", 10, kFontNormal};
inline const Font kMarkerHeading{"Arial", 10, kFontBold};
inline const Font kAxisTitle{"Arial", 11, kFontBold};
inline const Font kPanelText{"Arial", 12, kFontNormal};
inline const Font kLargeAxis{"Arial", 14, kFontNormal};
inline const Font kMeterValue{"Arial", 30, kFontNormal};
inline const Font kPrintedImpedanceLandscape{"Arial", 48, kFontNormal};
inline const Font kPrintedImpedancePortrait{"Arial", 56, kFontNormal};

}  // namespace view::fonts
