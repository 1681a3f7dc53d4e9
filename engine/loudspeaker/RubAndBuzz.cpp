/*
 * Judges a unit against the reference. A missing resonance in either decides the outcome before
 * any error is worked out. After that the percent errors are rounded for display, while the pass
 * test uses the unrounded f(s) and Z(max).
 */
#include "engine/loudspeaker/RubAndBuzz.h"

#include "engine/dsp/DisplayRounding.h"

#include <cmath>

namespace engine {

namespace {

// Rounds the size of an error and keeps its sign.
double RoundKeepingSign(double error, double (*round)(double)) { return std::copysign(round(std::abs(error)), error); }

// The band is symmetric in ratio: with 40 % and a reference of 100 Hz, a unit passes strictly
// between 71.43 and 140 Hz.
bool Within(double value, double reference, double percent) {
    const double span = 1 + percent / 100;
    return reference / span < value && value < reference * span;
}

}  // namespace

bool HasResonance(const ResonancePeak& peak) {
    const auto positive = [](double x) { return std::isfinite(x) && x > 0; };
    return positive(peak.m_fs) && positive(peak.m_zmax);
}

RubAndBuzzVerdict JudgeRubAndBuzz(const ResonancePeak& reference, const ResonancePeak& unit,
                                  const RubAndBuzzTolerances& tolerances) {
    RubAndBuzzVerdict verdict;
    // The reference is checked first, so when neither has a resonance the outcome is
    // ReferenceWithoutResonance and both errors stay 0.
    if (!HasResonance(reference)) {
        verdict.m_outcome = RubAndBuzzOutcome::ReferenceWithoutResonance;
        return verdict;
    }
    if (!HasResonance(unit)) {
        verdict.m_outcome = RubAndBuzzOutcome::UnitWithoutResonance;
        return verdict;
    }

    double fsError = 100 * (unit.m_fs - reference.m_fs) / reference.m_fs;
    fsError = RoundKeepingSign(fsError, RoundTo3Significant);
    if (std::abs(fsError) < 10) fsError = RoundKeepingSign(fsError, RoundTo2Significant);
    double zError = unit.m_zmax >= reference.m_zmax ? 100 * (unit.m_zmax - reference.m_zmax) / reference.m_zmax
                                                    : -100 * (reference.m_zmax / unit.m_zmax - 1);
    // The Z(max) error has no 3-digit step like the f(s) error; it is rounded only when it is
    // under 10 %.
    if (std::abs(zError) < 10) zError = RoundKeepingSign(zError, RoundTo2Significant);
    verdict.m_fsErrorPercent = fsError;
    verdict.m_zmaxErrorPercent = zError;

    const bool pass = Within(unit.m_fs, reference.m_fs, tolerances.m_fsPercent) &&
                      Within(unit.m_zmax, reference.m_zmax, tolerances.m_zmaxPercent);
    verdict.m_outcome = pass ? RubAndBuzzOutcome::Pass : RubAndBuzzOutcome::Fail;
    return verdict;
}

}  // namespace engine
