#pragma once
// Where the main window opens: the stored placement, made to fit the screen.

#include "platform/qt/Geometry.h"

namespace platform {

// The stored outer placement made at least `minimum` large and moved (then, if it is still
// too large, shrunk) so that it lies on `screenArea`. A screen smaller than the minimum
// gets the minimum at the screen's corner: the minimum wins.
Rect fitPlacementToScreen(Rect wanted, const Rect& screenArea, const Size& minimum);

}  // namespace platform
