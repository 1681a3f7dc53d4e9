#pragma once
// The rub-and-buzz verdict: a unit passes when its f(s) and Z(max) lie
// strictly inside the tolerances around those of the known good reference.

namespace engine {

struct ResonancePeak {
    double m_fs = 0;    // Hz; 0 when the run found no resonance
    double m_zmax = 0;  // ohms
};

struct RubAndBuzzTolerances {
    double m_fsPercent = 40;     // the unit's f(s) lies within fs / (1 + t) .. fs (1 + t)
    double m_zmaxPercent = 100;  // the same for Z(max)
};

// A run found a resonance to judge by: its f(s) and Z(max) are numbers above 0.
bool HasResonance(const ResonancePeak& peak);

// Only peaks below this many times the reference's f(s) are looked at when a
// unit's resonance is searched.
inline constexpr double kUnitPeakSearchSpan = 8;

enum class RubAndBuzzOutcome {
    Pass,
    Fail,
    UnitWithoutResonance,       // a failed unit; it has no errors to show
    ReferenceWithoutResonance,  // refused: measure the reference again
};

// Deviations of the unit from the reference, in percent, rounded for display.
// The Z(max) error is symmetric in ratio: half the reference's Z(max) reads
// -100 % as twice does +100 %.
struct RubAndBuzzVerdict {
    RubAndBuzzOutcome m_outcome = RubAndBuzzOutcome::Fail;
    double m_fsErrorPercent = 0;
    double m_zmaxErrorPercent = 0;
};

RubAndBuzzVerdict JudgeRubAndBuzz(const ResonancePeak& reference, const ResonancePeak& unit,
                                  const RubAndBuzzTolerances& tolerances);

}  // namespace engine
