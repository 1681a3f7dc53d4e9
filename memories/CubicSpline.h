#pragma once
// Cubic spline interpolation in float arithmetic, as the curve files are
// resampled onto FFT bins (x is log10 of frequency).
//
// Through points (x_k, y_k), k = 0..n-1 with x strictly ascending, the spline
// is cubic on each interval with continuous first and second derivatives; the
// set-up solves the tridiagonal system for the second derivatives y2_k. An
// end slope above 0.99e30 makes that end natural (y2 = 0 there). On the
// interval [x_lo, x_hi] with h = x_hi - x_lo, a = (x_hi - v) / h, b = 1 - a:
//     S(v) = a y_lo + b y_hi + ((a^3 - a) y2_lo + (b^3 - b) y2_hi) h^2 / 6.

#include <span>
#include <vector>

namespace memories {

// An end slope that asks for a natural end.
inline constexpr float kNaturalEndSlope = 5e30f;

// The second derivatives y2 (n values) for points x, y (n >= 2 each, x
// strictly ascending).
void ComputeSplineCoefficients(std::span<const float> x, std::span<const float> y, float firstSlope, float lastSlope,
                               std::span<float> y2);

// S(value); outside [x_0, x_n-1] the end intervals' cubics go on. Points
// with equal neighbouring x never reach here (CubicSpline refuses them); an
// interval of zero width gives its left value, no points give 0.
float EvaluateSpline(std::span<const float> x, std::span<const float> y, std::span<const float> y2, float value);

// A natural cubic spline over its own copy of the points.
class CubicSpline {
public:
    // False (and an empty spline) for fewer than two points, x not strictly
    // ascending, or values a float set-up cannot carry (not finite, overflow).
    bool Build(std::vector<float> x, std::vector<float> y);
    void Reset();

    bool Empty() const { return m_x.empty(); }
    int Count() const { return static_cast<int>(m_x.size()); }
    const std::vector<float>& X() const { return m_x; }
    const std::vector<float>& Y() const { return m_y; }

    // The spline (0 while empty); outside the points the end intervals' cubics go on.
    float Evaluate(float x) const { return EvaluateSpline(m_x, m_y, m_y2, x); }
    // The spline inside the points, the end points' values outside them.
    float EvaluateHeld(float x) const;

private:
    std::vector<float> m_x, m_y, m_y2;
};

}  // namespace memories
