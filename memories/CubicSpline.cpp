/*
 * Builds and evaluates float cubic splines. ComputeSplineCoefficients solves the tridiagonal
 * system for the second derivatives by a forward sweep and then back substitution. EvaluateSpline
 * finds the interval by bisection and applies the cubic formula. CubicSpline::Build checks its
 * points before the set-up and keeps its own copies only when everything is finite, so a spline
 * that is not empty can always be evaluated.
 */
#include "memories/CubicSpline.h"

#include <algorithm>
#include <cmath>

namespace memories {

void ComputeSplineCoefficients(std::span<const float> x, std::span<const float> y, float firstSlope, float lastSlope,
                               std::span<float> y2) {
    const std::size_t n = x.size();
    std::vector<float> u(n);
    // Any slope above 0.99e30, such as kNaturalEndSlope = 5e30, gives a natural start: y2[0] = 0.
    if (firstSlope > 0.99e30f) {
        y2[0] = u[0] = 0.0f;
    } else {
        y2[0] = -0.5f;
        u[0] = (3.0f / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - firstSlope);
    }
    // In the forward sweep y2[k] holds the elimination factor and u[k] the reduced right-hand
    // side; the final loop turns them into second derivatives.
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const float sig = (x[k] - x[k - 1]) / (x[k + 1] - x[k - 1]);
        const float p = sig * y2[k - 1] + 2.0f;
        y2[k] = (sig - 1.0f) / p;
        u[k] = (y[k + 1] - y[k]) / (x[k + 1] - x[k]) - (y[k] - y[k - 1]) / (x[k] - x[k - 1]);
        u[k] = (6.0f * u[k] / (x[k + 1] - x[k - 1]) - sig * u[k - 1]) / p;
    }
    float qn = 0.0f, un = 0.0f;
    // A natural end leaves qn = un = 0, which makes y2[n - 1] = 0.
    if (!(lastSlope > 0.99e30f)) {
        qn = 0.5f;
        un = (3.0f / (x[n - 1] - x[n - 2])) * (lastSlope - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
    }
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0f);
    // The test k-- > 0 runs k from n - 2 down to 0 without wrapping the unsigned index.
    for (std::size_t k = n - 1; k-- > 0;) y2[k] = y2[k] * y2[k + 1] + u[k];
}

float EvaluateSpline(std::span<const float> x, std::span<const float> y, std::span<const float> y2, float value) {
    if (x.empty()) return 0.0f;
    // Bisection keeps x[lo] <= value < x[hi] inside the range. Outside it, lo and hi settle on the
    // end interval, so the end cubic goes on; for x = {0, 1, 2}, value -3 gives lo = 0 and hi = 1.
    std::size_t lo = 0, hi = x.size() - 1;
    while (hi - lo > 1) {
        const std::size_t k = (hi + lo) / 2;
        if (x[k] > value)
            hi = k;
        else
            lo = k;
    }
    const float h = x[hi] - x[lo];
    // With one point lo = hi = 0, so h = 0 and the single value is returned.
    if (h == 0.0f) return y[lo];
    const float a = (x[hi] - value) / h;
    const float b = (value - x[lo]) / h;
    return a * y[lo] + b * y[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * (h * h) / 6.0f;
}

bool CubicSpline::Build(std::vector<float> x, std::vector<float> y) {
    // Reset comes first so that every refusal below leaves the spline empty.
    Reset();
    const auto finite = [](float v) { return std::isfinite(v); };
    // adjacent_find with greater_equal finds any x[k] >= x[k + 1], so both repeats and descending
    // steps are refused.
    if (x.size() < 2 || x.size() != y.size() || !std::all_of(x.begin(), x.end(), finite) ||
        !std::all_of(y.begin(), y.end(), finite) ||
        std::adjacent_find(x.begin(), x.end(), std::greater_equal<>()) != x.end())
        return false;
    std::vector<float> y2(x.size());
    ComputeSplineCoefficients(x, y, kNaturalEndSlope, kNaturalEndSlope, y2);
    // Extreme points can overflow the float set-up.
    if (!std::all_of(y2.begin(), y2.end(), finite)) return false;
    m_y2 = std::move(y2);
    m_x = std::move(x);
    m_y = std::move(y);
    return true;
}

void CubicSpline::Reset() {
    m_x.clear();
    m_y.clear();
    m_y2.clear();
}

float CubicSpline::EvaluateHeld(float x) const {
    if (m_x.empty()) return 0.0f;
    // Clamped ends: every value at or beyond an end point gives that point's y.
    if (x <= m_x.front()) return m_y.front();
    if (x >= m_x.back()) return m_y.back();
    return Evaluate(x);
}

}  // namespace memories
