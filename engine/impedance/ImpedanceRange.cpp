/*
 * Picks the full scale of the impedance plot's ohms axis after a sweep.
 * LargestImpedanceForAutoRange finds the peak |Z| inside a window of FFT bins. AutoRangeFullScale
 * maps that peak through a descending threshold table to a full scale. ZRangeItem turns a full
 * scale into its index in kZRangeSteps.
 */
#include "engine/impedance/ImpedanceRange.h"

#include <algorithm>

namespace engine {

namespace {

// atLeastOhms is a row's threshold; fullScale and rubAndBuzzFullScale are the two results it
// gives.
struct RangeRow {
    double atLeastOhms;
    double fullScale;
    double rubAndBuzzFullScale;
};

// Read from the top: the first row whose threshold the largest |Z| reaches.
constexpr RangeRow kAutoRangeRows[] = {
    {6800, 10000, 10000}, {4800, 7000, 10000}, {2900, 5000, 7000}, {1900, 3000, 5000}, {1400, 2000, 3000},
    {880, 1500, 2000},    {680, 1000, 1500},   {480, 700, 1000},   {290, 500, 700},    {190, 300, 500},
    {140, 200, 300},      {88, 150, 200},      {68, 100, 150},     {48, 70, 100},      {29, 50, 70},
    {19, 30, 50},         {14, 20, 30},        {9, 15, 20},
};
constexpr double kSmallestFullScale = 10;

}  // namespace

int ZRangeItem(double fullScaleOhms) {
    const auto found = std::find(kZRangeSteps.begin(), kZRangeSteps.end(), fullScaleOhms);
    return found == kZRangeSteps.end() ? kZRangeDefaultItem : static_cast<int>(found - kZRangeSteps.begin());
}

double LargestImpedanceForAutoRange(std::span<const double> magnitude, int fftSize, double sampleRate) {
    // The rate bounds keep the int conversion below in range; a NaN rate fails both comparisons
    // and gives 0.
    if (!(sampleRate >= 1.0 && sampleRate <= 1e7) || fftSize <= 0) return 0.0;
    // Integer division on the truncated rate: at 48000 Hz, 220500 / 48000 gives 4, so the scan
    // starts at bin 5.
    const int lowestExcluded = 220500 / static_cast<int>(sampleRate);
    const double end = std::min(0.375 * fftSize, static_cast<double>(magnitude.size()));
    double largest = 0.0;
    for (int i = lowestExcluded + 1; i < end; ++i) {
        if (magnitude[i] > largest) largest = magnitude[i];
    }
    return largest;
}

double AutoRangeFullScale(double largestOhms, bool rubAndBuzzReference) {
    for (const RangeRow& row : kAutoRangeRows) {
        // For example, a peak of 250 ohm first reaches the 190 row, giving 300, or 500 for rub and
        // buzz.
        if (largestOhms >= row.atLeastOhms) return rubAndBuzzReference ? row.rubAndBuzzFullScale : row.fullScale;
    }
    return kSmallestFullScale;
}

}  // namespace engine
