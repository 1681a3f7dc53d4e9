#include "engine/impedance/FractionalOctaveSmoothing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kShift = 100.0;
constexpr double kCountedZero = 1e-19;

// Running sums of squares, each carried as a value and its rounding error
// (Knuth's two-sum), so that the difference of two of them is as exact as a
// direct sum over the window even after large values earlier in the curve.
struct RunningSums {
    std::span<double> high, low;

    void Build(std::span<const double> shifted) {
        double sum = 0.0, error = 0.0;
        high[0] = low[0] = 0.0;
        for (std::size_t j = 0; j < shifted.size(); ++j) {
            const double term = shifted[j] * shifted[j];
            const double next = sum + term;
            const double back = next - sum;
            error += (sum - (next - back)) + (term - back);
            sum = next;
            high[j + 1] = sum;
            low[j + 1] = error;
        }
    }

    double Window(int lo, int hi) const { return (high[hi + 1] - high[lo]) + (low[hi + 1] - low[lo]); }
};

// The bins of lo .. hi whose working value is not 0; a zero is marked so that
// later windows count it.
int CountNonZero(std::span<double> working, int lo, int hi) {
    int count = 0;
    for (int j = lo; j <= hi; ++j) {
        if (working[j] != 0.0)
            ++count;
        else
            working[j] = kCountedZero;
    }
    return count;
}

}  // namespace

bool SmoothFractionalOctave(std::span<double> values, int count, double fraction, double binWidth,
                            std::span<double> work) {
    count = std::min<long long>(count, static_cast<long long>(values.size()));
    if (count <= 0) return true;
    if (work.size() < SmoothingWorkSize(count)) return false;

    const double octaves = fraction > 1.0 ? 1.0 : (fraction > 0.0 ? fraction : 0.0);
    const double m = std::pow(2.0, octaves / 2.0);
    const double df = binWidth > 0.0 && std::isfinite(binWidth) ? binWidth : 1.0;

    const std::span<double> working = work.first(count);
    RunningSums sums{work.subspan(count, count + 1), work.subspan(2 * std::size_t(count) + 1, count + 1)};
    bool hasZero = false;
    for (int j = 0; j < count; ++j) {
        working[j] = values[j] + kShift;
        hasZero = hasZero || working[j] == 0.0;
    }
    sums.Build(working);

    for (int i = 0; i < count; ++i) {
        const double f = i * df;
        const int lo = std::max(0, static_cast<int>(f / m / df));
        const int hi = static_cast<int>(std::min(m * f / df + 1.0, count - 1.0));
        const int divisor = hasZero ? CountNonZero(working, lo, hi) : hi - lo + 1;
        working[i] = divisor > 0 ? std::sqrt(std::max(0.0, sums.Window(lo, hi)) / divisor) : values[i] + kShift;
    }
    for (int i = 2; i < count; ++i) values[i] = working[i] - kShift;
    return true;
}

}  // namespace engine
