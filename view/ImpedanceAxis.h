#pragma once
// The arithmetic of the impedance plot beside the layout: which bins of a
// record may be drawn, the full scale the ohms axis is drawn with, the ohms
// label texts, and the phase scale with its labels in the compact band
// (mode 1) or over the full height (mode 2).

#include <string>

namespace view {

// The bins a curve pass reads, 0.87 of the half spectrum: 0 when the FFT
// size is not a power of two whose bins fit the record's arrays or the bin
// width is not a positive finite number (a damaged file draws nothing).
int PlottableBins(int fftSize, double binWidth, int capacity);

// A full scale at or below 0 ohm (or not a number) draws as the smallest
// full scale of the range list.
double PlotFullScale(double maxOhms);

// Label k (0 at the top) of an axis of n divisions: "%5.1f" below 10 ohms full scale, else "%5.0f".
std::string OhmsLabel(double fullScale, int k, int divisions);

// The phase curve in a plot of n ohms divisions: y = trunc(phase a + g + 1 +
// bottom + 0.5) for a phase in radians, +180 degrees on the band's first row
// and -180 on its last. Division counts without a phase scale (other than 6,
// 10, 14 and 15) leave a = g = 0, the curve on the bottom line and no labels.
struct PhaseScale {
    double a = 0, g = 0;
    int firstRow = 0, lastRow = -1;  // the labelled division rows; none when last < first
    int degreesPerDivision = 0;
    int Y(double radians, double bottom) const;
    // The label of a division row: 180 at the first row, falling by degreesPerDivision.
    int DegreesAt(int row) const { return 180 - (row - firstRow) * degreesPerDivision; }
};
// plotMode 2 spans the full height, any other the compact band at the top.
PhaseScale PhaseScaleFor(int plotMode, int divisions, double plotBottom);

}  // namespace view
