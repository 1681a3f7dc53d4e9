#pragma once
// The arithmetic of the spectrum plots: the plot rectangle in a drawing area,
// the number of dB divisions, and the two mappings x = X0 + K log10 f and
// y = offset + scale x dB. Degenerate input (a tiny window, equal limits, a
// limit at or below 0 Hz) gives finite mappings, never a division by zero.

#include <array>
#include <string_view>

namespace view {

struct PlotRect {
    double left = 0, right = 0, top = 0, bottom = 0;
};

struct FrequencyMapping {
    double x0 = 0;  // X0
    double k = 0;   // pixels per decade
    double X(double hz) const;
};

struct LevelMapping {
    double offset = 0;
    double scale = 0;  // pixels per dB, negative (dB grow upwards)
    double Y(double db) const { return offset + scale * db; }
};

// fLow maps to left and fHigh to right.
FrequencyMapping MapFrequencies(double left, double right, double fLow, double fHigh);
// upper maps to top and lower to bottom.
LevelMapping MapLevels(double top, double bottom, double lower, double upper);

// Divisions of the dB axis for a range, tested against a height in pixels.
// The exact-range table (130, 150 and 170 dB) serves the spectrum plots only.
int DbDivisions(double range, double heightForTests, bool exactRangeTable);

// The impedance axis: y = bottom + Z (top - bottom) / fullScale.
LevelMapping MapImpedance(double top, double bottom, double fullScale);
// Divisions of the impedance axis for the full scales of the menu (10, 14, 6
// or 15). Any other full scale (a hand-edited setting) is cut in ten like the
// decimal ones: the axis and the phase scale that follows it depend on the
// full scale alone, never on the dB limits or the window left from before.
int ImpedanceDivisions(double fullScale);

// Plot rectangle of the spectrum plots in a W x H area.
PlotRect SpectrumPlotRect(int width, int height, bool keyboardStrip);
// Plot rectangle of the impedance plot: on screen in a W x H area; printed
// in a page of 4W x 4H units.
PlotRect ImpedancePlotRect(int width, int height, bool keyboardStrip, bool printing);

// Truncates a pixel coordinate toward zero, as the plots do; values far
// outside any picture (a level of -300 dB, a corrupt record) are clamped first.
int TruncPixel(double v);

// Frequencies of the grid lines: element 0 unused, 1..46 hold 1..9, 10..90, ... 90000 and 100000 Hz.
extern const std::array<int, 47> kGridFrequencies;
struct FrequencyLabel {
    int hz;
    std::string_view text;
};
// The 16 labels of the frequency axis.
extern const std::array<FrequencyLabel, 16> kFrequencyLabels;

}  // namespace view
