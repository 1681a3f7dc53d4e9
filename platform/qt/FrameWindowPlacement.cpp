#include "platform/qt/FrameWindowPlacement.h"

#include <algorithm>

namespace platform {

namespace {

// One axis: the extent is at least `minimum`, at most the area's (unless the minimum is
// larger), and the start keeps the whole extent inside the area where it fits.
void fitAxis(int& start, int& extent, int areaStart, int areaExtent, int minimum) {
    extent = std::max(std::min(extent, areaExtent), minimum);
    start = std::clamp(start, areaStart, std::max(areaStart, areaStart + areaExtent - extent));
}

}  // namespace

Rect fitPlacementToScreen(Rect wanted, const Rect& screenArea, const Size& minimum) {
    fitAxis(wanted.x, wanted.width, screenArea.x, screenArea.width, minimum.width);
    fitAxis(wanted.y, wanted.height, screenArea.y, screenArea.height, minimum.height);
    return wanted;
}

}  // namespace platform
