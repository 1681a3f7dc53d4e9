/*
 * Evaluates the analyzer's cosine-sum windows and caches them as tables per window code and FFT
 * size. WindowValue computes one point from the kTerms row of its code. WindowTables::Table fills
 * its slot of m_tables on the first request and returns the same storage afterwards, and Apply
 * multiplies a buffer by that table in place.
 */
#include "engine/dsp/FftWindow.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// w = (a0 - a1 cos theta + a2 cos 2 theta - a3 cos 3 theta) * factor, factor close to 1 / a0.
struct WindowTerms {
    double a0, a1, a2, a3, factor;
};

// Indexed by window code. WindowValue returns 1 for code 0 before it indexes, so row 0 is never
// read.
constexpr WindowTerms kTerms[] = {
    {1.0, 0.0, 0.0, 0.0, 1.0},                                // 0 rectangular
    {0.54, 0.46, 0.0, 0.0, 1.8518518518518516},               // 1 Hamming
    {0.5, 0.5, 0.0, 0.0, 2.0},                                // 2 von Hann
    {0.42, 0.5, 0.08, 0.0, 2.380952380952381},                // 3 Blackman
    {0.3558, 0.4874, 0.1442, 0.0126, 2.810567734682406},      // 4 Nuttall, four places
    {0.3125, 0.46875, 0.1875, 0.03125, 3.2},                  // 5 sin^6(theta / 2)
    {0.35875, 0.48829, 0.14128, 0.01168, 2.787456445993031},  // 6 Blackman-Harris
};
constexpr int kWindowCount = 7;

double Evaluate(const WindowTerms& t, double c1, double c2, double c3) {
    return (t.a0 - t.a1 * c1 + t.a2 * c2 - t.a3 * c3) * t.factor;
}

int SizeIndex(int n) {
    for (std::size_t i = 0; i < WindowTables::kSizes.size(); ++i) {
        if (WindowTables::kSizes[i] == n) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

double WindowValue(int window, int i, int n) {
    // Codes outside 1..6 give the unit window, and so does n < 2, where n - 1 in theta would be
    // zero or negative.
    if (window < 1 || window >= kWindowCount || n < 2) return 1.0;
    // Theta runs from 0 to 2 pi, so the first and last points are equal.
    const double theta = 2.0 * std::numbers::pi * i / (n - 1);
    return Evaluate(kTerms[window], std::cos(theta), std::cos(2.0 * theta), std::cos(3.0 * theta));
}

const double* WindowTables::Table(int window, int n) const {
    const int sizeIndex = SizeIndex(n);
    if (window < 1 || window > kWindowCodes || sizeIndex < 0) return nullptr;
    // The slot is (code - 1) * 5 + size index; for example Hann (2) at 16384 (index 2) is slot 7.
    std::vector<double>& table =
        m_tables[static_cast<std::size_t>(window - 1) * kSizes.size() + static_cast<std::size_t>(sizeIndex)];
    // An empty vector marks a table that is not yet built. Table is const but fills the mutable
    // cache, which is why two threads must not call it at once.
    if (table.empty()) {
        table.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) table[static_cast<std::size_t>(i)] = WindowValue(window, i, n);
    }
    return table.data();
}

void WindowTables::Apply(int window, double* data, int n) const {
    // __restrict promises that the table and the data do not overlap. A nullptr (code 0 or another
    // size) leaves the data unchanged.
    const double* __restrict w = Table(window, n);
    if (w == nullptr) return;
    for (int i = 0; i < n; ++i) data[i] *= w[i];
}

}  // namespace engine
