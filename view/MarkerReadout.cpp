/*
 * Implements the readout helpers shared by the marker readouts: pulling a box back inside the
 * plot, giving a frequency four significant digits in Hz or kHz, and rounding to thousandths.
 */
#include "view/MarkerReadout.h"

#include <cmath>

#include "platform/core/NumberText.h"

namespace view {

platform::DcRect KeepReadoutInPlot(platform::DcRect box, int movedWidth, const PlotRect& plot) {
    const int height = box.Height();
    if (box.left < TruncPixel(plot.left)) {
        box.left = TruncPixel(plot.left + 1);
        box.right = box.left + movedWidth;
    }
    // The right side is checked after the left, so a box wider than the plot ends up against the
    // right side.
    if (box.right > TruncPixel(plot.right)) {
        box.right = TruncPixel(plot.right - 1);
        box.left = box.right - movedWidth;
    }
    if (box.top < TruncPixel(plot.top)) box.top = TruncPixel(plot.top) + 1;
    box.bottom = box.top + height;
    return box;
}

std::string ReadoutFrequencyText(double hz) {
    return hz > 1000 ? platform::formatNumber("%1.4g kHz", hz / 1000) : platform::formatNumber("%1.4g Hz", hz);
}

double RoundToThousandths(double value) { return std::round(value * 1000) / 1000; }

}  // namespace view
