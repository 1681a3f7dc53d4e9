/*
 * Computes the plot arithmetic that the header declares. Each mapping is a linear form in log10 f
 * or in dB, built from two pixel ends and two limits, with kTiny standing in for a zero span or a
 * zero frequency. The division counts and plot rectangles follow fixed rules of the range, the
 * height and the window size. TruncPixel turns mapped values into a bounded int, and the grid
 * frequencies and axis labels are constant tables.
 */
#include "view/SpectrumLayout.h"

#include <cmath>

namespace view {

namespace {

// Below this a range or extent counts as nothing at all.
constexpr double kTiny = 1e-9;

}  // namespace

// A frequency at or below 0 maps to log10 1e-9, nine decades below 1 Hz: far left, but finite.
double FrequencyMapping::X(double hz) const { return x0 + k * std::log10(hz > 0 ? hz : kTiny); }

FrequencyMapping MapFrequencies(double left, double right, double fLow, double fHigh) {
    // A limit at or below 0 Hz has no logarithm: it stands at 1 Hz.
    double lo = std::log10(fLow > 0 ? fLow : 1.0);
    double hi = std::log10(fHigh > 0 ? fHigh : 1.0);
    double decades = hi - lo;
    if (std::abs(decades) < kTiny) decades = 1.0;  // equal limits: one decade across
    // Example: left 41, right 1000, 20..20000 Hz gives 3 decades, k = 959 / 3 = 319.67 and x0 =
    // 1000 - 319.67 x 4.301 = -374.9; X(20) = -374.9 + 319.67 x 1.301 = 41.
    double k = (right - left) / decades;
    return {right - k * hi, k};
}

LevelMapping MapLevels(double top, double bottom, double lower, double upper) {
    double range = upper - lower;
    if (std::abs(range) < kTiny) range = 1.0;
    // Example: top 2, bottom 200, lower -100, upper 0 gives scale -1.98 and offset 2, so Y(-100) =
    // 200.
    double scale = (top - bottom) / range;
    return {top - scale * upper, scale};
}

LevelMapping MapImpedance(double top, double bottom, double fullScale) {
    // A negated test, so a NaN full scale also becomes 1.
    if (!(std::abs(fullScale) >= kTiny)) fullScale = 1.0;
    return {bottom, (top - bottom) / fullScale};
}

int ImpedanceDivisions(double fullScale) {
    struct Row {
        std::array<double, 4> scales;
        int divisions;
    };
    static constexpr std::array<Row, 3> kRows{
        {{{7000, 700, 70, 7}, 14}, {{3000, 300, 30, 3}, 6}, {{1500, 150, 15, 1.5}, 15}}};
    for (const Row& row : kRows)
        for (double s : row.scales)
            if (fullScale == s) return row.divisions;
    return 10;  // the decimal full scales (1, 2, 5 ... 10000 ohm) and every one off the list
}

int DbDivisions(double range, double heightForTests, bool exactRangeTable) {
    if (!(std::abs(range) >= kTiny)) return 1;
    // One division per 20 dB, truncated: 130 dB gives 6 unless the table sets 13.
    int n = static_cast<int>(range / 20);
    if (exactRangeTable) {
        if (range == 130)
            n = 13;
        else if (range == 150)
            n = 15;
        else if (range == 170)
            n = 17;
    }
    // More pixels per dB give finer steps: 400 pixels over 120 dB is 3.33 per dB, above 2.6, so 12
    // divisions of 10 dB; above 4.7 they become 5 dB.
    if (heightForTests / range > 2.6 && !(exactRangeTable && range == 150)) n = static_cast<int>(range / 10);
    if (heightForTests / range > 4.7) n = static_cast<int>(range / 5);
    return n >= 1 ? n : 1;  // the grid and the labels divide by it
}

PlotRect SpectrumPlotRect(int width, int height, bool keyboardStrip) {
    // Margins of 41 pixels left, 12 right, 2 top and 15 bottom, plus 50 more below for the
    // keyboard strip.
    return {41.0, width - 12.0, 2.0, height - 15.0 - (keyboardStrip ? 50.0 : 0.0)};
}

PlotRect ImpedancePlotRect(int width, int height, bool keyboardStrip, bool printing) {
    if (printing) return {164.0, 4.0 * width - 120, 8.0, 4.0 * height - 60};
    return {34.0, width - 36.0, 2.0, height - 15.0 - (keyboardStrip ? 50.0 : 0.0)};
}

int TruncPixel(double v) {
    constexpr double kLimit = 1e6;
    if (!(v > -kLimit)) return static_cast<int>(-kLimit);  // NaN lands here too
    if (v > kLimit) return static_cast<int>(kLimit);
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(v);
}

const std::array<int, 47> kGridFrequencies{
    0,    1,    2,    3,    4,    5,     6,     7,     8,     9,     10,    20,    30,    40,    50,    60,
    70,   80,   90,   100,  200,  300,   400,   500,   600,   700,   800,   900,   1000,  2000,  3000,  4000,
    5000, 6000, 7000, 8000, 9000, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000, 100000};

const std::array<FrequencyLabel, 16> kFrequencyLabels{{{1, "1"},
                                                       {2, "2"},
                                                       {5, "5"},
                                                       {10, "10"},
                                                       {20, "20"},
                                                       {50, "50"},
                                                       {100, "100"},
                                                       {200, "200"},
                                                       {500, "500"},
                                                       {1000, "1kHz"},
                                                       {2000, "2k"},
                                                       {5000, "5k"},
                                                       {10000, "10k"},
                                                       {20000, "20k"},
                                                       {50000, "50k"},
                                                       {100000, "100k"}}};

}  // namespace view
