/*
 * Checks JudgeRubAndBuzz, which compares a unit's resonance peak, given as f(s) and Z(max),
 * against a reference peak under a pair of tolerances. The tests cover the pass and fail
 * boundaries, how the error percentages are rounded, and runs that lack a resonance. Every case
 * uses the same defaults, so each expected outcome follows from where the unit's peak sits
 * relative to the reference.
 */
#include "engine/loudspeaker/RubAndBuzz.h"

#include <gtest/gtest.h>

namespace {

using engine::JudgeRubAndBuzz;
using engine::RubAndBuzzOutcome;

// The cases below show what these defaults admit: f(s) strictly within a factor of 1.4 of the
// reference, and Z(max) strictly within a factor of 2.
const engine::RubAndBuzzTolerances kDefaults{40, 100};

TEST(RubAndBuzz, UnitsPassStrictlyInsideTheTolerances) {
    // The reference peak is 50 Hz with Z(max) 40. The limits are 35.714 and 70 Hz for f(s), and 20
    // and 80 for Z(max).
    const engine::ResonancePeak reference{50, 40};
    const struct {
        double fs, zmax;
        RubAndBuzzOutcome outcome;
    } cases[] = {
        {35.72, 40, RubAndBuzzOutcome::Pass},  // 50 / 1.4 = 35.714...
        {35.71, 40, RubAndBuzzOutcome::Fail}, {69.99, 40, RubAndBuzzOutcome::Pass}, {70, 40, RubAndBuzzOutcome::Fail},
        {50, 79.9, RubAndBuzzOutcome::Pass},  {50, 80, RubAndBuzzOutcome::Fail},    {50, 20.1, RubAndBuzzOutcome::Pass},
        {50, 20, RubAndBuzzOutcome::Fail},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JudgeRubAndBuzz(reference, {c.fs, c.zmax}, kDefaults).m_outcome, c.outcome) << c.fs << " " << c.zmax;
}

// The f(s) error is a plain percentage of the reference, so 103.14159 against 100 becomes 3.1. The
// Z(max) error is taken on the ratio in whichever direction is larger: 30 against 40 gives -(40/30
// - 1) = -33.33 %.
TEST(RubAndBuzz, ErrorsAreRoundedAndZmaxIsSymmetricInRatio) {
    const struct {
        engine::ResonancePeak unit;
        double fsError, zError;
    } cases[] = {
        {{103.14159, 40}, 3.1, 0},  // three significant digits, then two below 10
        {{123.456, 40}, 23.5, 0},
        {{100, 20}, 0, -100},  // half the reference's Z(max)
        {{100, 80}, 0, 100},   // twice it
        {{100, 41.23}, 0, 3.1},
        {{71.3, 30}, -28.7, -33.333333333333343},  // beyond 10 % the Z(max) error keeps its digits
    };
    for (const auto& c : cases) {
        const engine::RubAndBuzzVerdict v = JudgeRubAndBuzz({100, 40}, c.unit, kDefaults);
        EXPECT_NEAR(v.m_fsErrorPercent, c.fsError, 1e-9) << c.unit.m_fs;
        EXPECT_NEAR(v.m_zmaxErrorPercent, c.zError, 1e-9) << c.unit.m_zmax;
    }
    // A unit at half the reference Z(max) has an error of exactly -100 %. It sits on the lower
    // limit, which is excluded, so it fails.
    EXPECT_EQ(JudgeRubAndBuzz({100, 40}, {100, 20}, kDefaults).m_outcome, RubAndBuzzOutcome::Fail);
}

// A zero f(s) or a zero Z(max) on either side counts as no resonance. The outcome names the side
// without one, and both error figures stay 0.
TEST(RubAndBuzz, RunsWithoutAResonanceGiveNoErrorFigures) {
    const struct {
        engine::ResonancePeak reference, unit;
        RubAndBuzzOutcome outcome;
    } cases[] = {
        {{0, 0}, {50, 40}, RubAndBuzzOutcome::ReferenceWithoutResonance},
        {{50, 0}, {50, 40}, RubAndBuzzOutcome::ReferenceWithoutResonance},
        {{50, 40}, {0, 0}, RubAndBuzzOutcome::UnitWithoutResonance},
        {{50, 40}, {50, 0}, RubAndBuzzOutcome::UnitWithoutResonance},
    };
    for (const auto& c : cases) {
        const engine::RubAndBuzzVerdict v = JudgeRubAndBuzz(c.reference, c.unit, kDefaults);
        EXPECT_EQ(v.m_outcome, c.outcome);
        EXPECT_EQ(v.m_fsErrorPercent, 0);
        EXPECT_EQ(v.m_zmaxErrorPercent, 0);
    }
}

}  // namespace
