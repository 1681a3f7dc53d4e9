#include "view/ImpedanceAxis.h"

#include <array>
#include <cmath>

#include "engine/impedance/ImpedanceRange.h"
#include "platform/core/NumberText.h"
#include "view/SpectrumLayout.h"

namespace view {

namespace {

constexpr double kPlottedShare = 0.87;  // of the bins below N/2: the top is the sweep's fade-out
constexpr double kTwoPi = 6.28318;      // as the phase scale has always been drawn

// Per mode and division count: a = -aShare B / 2 pi, g = -gShare B, and the labelled rows.
struct PhaseRow {
    int mode, divisions;
    double aShare, gShare;
    int firstRow, lastRow, degreesPerDivision;
};
constexpr std::array<PhaseRow, 8> kPhaseRows{{
    {1, 6, 1.0 / 3, 5.0 / 6, 0, 2, 180},
    {1, 10, 0.4, 8.0 / 10, 0, 4, 90},
    {1, 14, 3.0 / 7, 11.0 / 14, 0, 6, 60},
    {1, 15, 0.4, 12.0 / 15, 0, 6, 60},
    {2, 6, 1.0, 0.5, 0, 6, 60},
    {2, 10, 0.8, 0.5, 1, 9, 45},
    {2, 14, 6.0 / 7, 0.5, 1, 13, 30},
    {2, 15, 0.8, 8.0 / 15, 1, 13, 30},
}};

}  // namespace

int PlottableBins(int fftSize, double binWidth, int capacity) {
    const bool powerOfTwo = fftSize >= 2 && (fftSize & (fftSize - 1)) == 0;
    if (!powerOfTwo || fftSize > capacity) return 0;
    if (!(binWidth > 0) || !std::isfinite(binWidth)) return 0;
    // The bins i with i < 0.87 (N / 2).
    return static_cast<int>(std::ceil(kPlottedShare * (fftSize / 2)));
}

double PlotFullScale(double maxOhms) {
    const double smallest = engine::kZRangeSteps.back();
    return maxOhms > 0 && std::isfinite(maxOhms) ? maxOhms : smallest;
}

std::string OhmsLabel(double fullScale, int k, int divisions) {
    const double step = fullScale / divisions;
    return platform::formatNumber(fullScale < 10 ? "%5.1f" : "%5.0f", fullScale - k * step);
}

int PhaseScale::Y(double radians, double bottom) const { return TruncPixel(radians * a + g + 1 + bottom + 0.5); }

PhaseScale PhaseScaleFor(int plotMode, int divisions, double plotBottom) {
    const int mode = plotMode == 2 ? 2 : 1;
    for (const PhaseRow& row : kPhaseRows) {
        if (row.mode != mode || row.divisions != divisions) continue;
        return {-row.aShare * plotBottom / kTwoPi, -row.gShare * plotBottom, row.firstRow, row.lastRow,
                row.degreesPerDivision};
    }
    return {};
}

}  // namespace view
