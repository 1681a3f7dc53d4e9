/*
 * Corrects a measured impedance for the test leads, in place. LeadCurveFitsRate decides whether a
 * stored lead curve applies at the measurement's rate. SubtractLeadCurve then subtracts the curve
 * in rectangular form and shrinks near-zero results.
 */
#include "engine/impedance/LeadCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct PullStep {
    double below;
    double factor;
};
// The steps apply in turn, each to the last one's result: 0.003 becomes 0.0018, then 0.00126, then
// 0.001008, and stays there, being above 0.0005.
constexpr PullStep kShortCircuitPull[] = {{0.007, 0.6}, {0.004, 0.7}, {0.002, 0.8}, {0.0005, 0.0}};

}  // namespace

bool LeadCurveFitsRate(double curveRate, double measurementRate) {
    // Equal within a relative 1e-9 of the larger rate; a zero, negative or NaN rate fails.
    return curveRate > 0 && measurementRate > 0 &&
           std::abs(curveRate - measurementRate) <= 1e-9 * std::max(curveRate, measurementRate);
}

void SubtractLeadCurve(std::span<double> magnitude, std::span<double> phase, int count, const LeadCurve& leads) {
    // A negative count clamps to 0 bins.
    const std::size_t bins = std::min({static_cast<std::size_t>(std::max(count, 0)), magnitude.size(), phase.size(),
                                       leads.magnitude.size(), leads.phase.size()});
    for (std::size_t i = 0; i < bins; ++i) {
        const double r = magnitude[i] * std::cos(phase[i]) - leads.magnitude[i] * std::cos(leads.phase[i]);
        const double x = magnitude[i] * std::sin(phase[i]) - leads.magnitude[i] * std::sin(leads.phase[i]);
        phase[i] = std::atan2(x, r);
        double z = std::sqrt(r * r + x * x);
        for (const PullStep& step : kShortCircuitPull) {
            if (z < step.below) z *= step.factor;
        }
        magnitude[i] = z;
    }
}

}  // namespace engine
