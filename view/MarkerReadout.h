#pragma once
// What the marker readouts of the spectrum and impedance plots share: where
// the box may stand and how a frequency and a level read.

#include <string>

#include "platform/core/DrawingContext.h"
#include "view/SpectrumLayout.h"

namespace view {

// The box moved inside the plot: right of its left side or left of its right
// side (then `movedWidth` wide), and below its top; its height stays.
platform::DcRect KeepReadoutInPlot(platform::DcRect box, int movedWidth, const PlotRect& plot);

// "1.016 kHz" above 1000 Hz, else "440 Hz".
std::string ReadoutFrequencyText(double hz);

// Rounded to 0.001, halves away from zero.
double RoundToThousandths(double value);

}  // namespace view
