/*
 * Keeps the sensitivity group consistent: each Typed function clamps the field just typed, then
 * derives the other two from it through the shared reference SPL and the R(e)-dependent 2.83 V
 * offset.
 */
#include "state/DriverSensitivity.h"

#include "engine/dsp/DisplayRounding.h"
#include "engine/loudspeaker/DriverUnits.h"

#include <algorithm>
#include <cmath>

namespace appstate {
namespace {

using engine::kReferenceSpl;
using engine::RoundTo4Significant;
using engine::RoundTo5Significant;

constexpr double kMaxEfficiencyPercent = 100;

// The inverse of the log relation, for example 92.1 dB gives 100 · 10^(-2) = 1 %.
double EfficiencyOf(double spl1W) {
    return std::min(RoundTo4Significant(100 * std::pow(10.0, (spl1W - kReferenceSpl) / 10)), kMaxEfficiencyPercent);
}

void Follow283V(Sensitivity& s, double re) {
    if (s.spl1W > 0 && re > 0) s.spl283V = RoundTo5Significant(engine::Spl283VOffsetDb(re) + s.spl1W);
}

}  // namespace

void EfficiencyTyped(Sensitivity& s, double re) {
    s.n0 = std::min(s.n0, kMaxEfficiencyPercent);
    // A log10 of zero or of a negative value has no finite result, so the SPLs keep their old
    // values.
    if (s.n0 <= 0) return;
    s.spl1W = RoundTo4Significant(10 * std::log10(s.n0 / 100) + kReferenceSpl);
    Follow283V(s, re);
}

void Spl1WTyped(Sensitivity& s, double re) {
    s.spl1W = std::min(s.spl1W, kReferenceSpl);
    Follow283V(s, re);
    s.n0 = EfficiencyOf(s.spl1W);
}

void Spl283VTyped(Sensitivity& s, double re) {
    if (!(s.spl283V > 0 && re > 0)) return;
    s.spl1W = std::min(RoundTo5Significant(s.spl283V - engine::Spl283VOffsetDb(re)), kReferenceSpl);
    s.n0 = EfficiencyOf(s.spl1W);
}

}  // namespace appstate
