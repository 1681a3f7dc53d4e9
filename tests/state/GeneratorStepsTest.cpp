/*
 * Tests the spin-arrow rules for the generator frequency and levels, the choice between a typed
 * frequency and the stored one, and the reading of edit-box text. Each table pairs a start value
 * and the keys held with an expected result. The result is compared within a tolerance because the
 * factors are not exact in binary.
 */
#include "state/GeneratorSteps.h"

#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

namespace {

using appstate::SpinKeys;

// The three SpinKeys fields are direction (true for up), Shift and Ctrl, in that order, as the
// named constants show.
constexpr SpinKeys kUp{true, false, false}, kDown{false, false, false};
constexpr SpinKeys kShiftUp{true, true, false}, kCtrlUp{true, false, true};
constexpr SpinKeys kShiftDown{false, true, false}, kCtrlDown{false, false, true};

// A plain arrow multiplies or divides by 1.059463094, Shift doubles or halves, and Ctrl adds or
// subtracts 1 Hz. The value is first held between 5 Hz and half the sample rate, and so is the
// result. For example, 3 is raised to 5 and Ctrl-up gives 6, and 20000 doubled stops at 22050 for
// 44100.
TEST(GeneratorSteps, FrequencyStepsAndStaysWithinFiveHertzAndHalfTheRate) {
    const struct {
        double from;
        SpinKeys keys;
        int rate;
        double to;
    } cases[] = {
        {1000, kUp, 44100, 1059.463094},
        {1000, kDown, 44100, 1000 / 1.059463094},
        {1000, kShiftUp, 44100, 2000},
        {1000, kShiftDown, 44100, 500},
        {1000, kCtrlUp, 44100, 1001},
        {1000, kCtrlDown, 44100, 999},
        {1000, {true, true, true}, 44100, 2000},  // Shift wins over Ctrl
        {20000, kShiftUp, 44100, 22050},
        {5.2, kDown, 44100, 5},
        {0, kUp, 48000, 5 * 1.059463094},  // a typed 0 is a value, kept within the bounds first
        {30000, kDown, 44100, 22050 / 1.059463094},
        {3, kCtrlUp, 44100, 6},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(appstate::StepGeneratorFrequency(c.from, c.keys, c.rate), c.to, 1e-9) << c.from;
    // Printed with no decimals in a five-wide field, the stepped value shows as the box would show
    // it.
    EXPECT_EQ(platform::formatNumber("%5.0f", appstate::StepGeneratorFrequency(1000, kUp, 44100)), " 1059");
}

// A difference of 0.4 Hz keeps the stored 1000, while 0.6 Hz makes the typed value count. A typed
// 0 differs by far more, so it is returned and left to the step function's bounds.
TEST(GeneratorSteps, TheTypedFrequencyCountsWhenItDiffersByMoreThanHalfAHertz) {
    EXPECT_EQ(appstate::FrequencyToStepFrom(1000.4, 1000), 1000);
    EXPECT_EQ(appstate::FrequencyToStepFrom(1000.6, 1000), 1000.6);
    EXPECT_EQ(appstate::FrequencyToStepFrom(0, 1000), 0);
}

// The cases show 1 dB steps, 10 dB with Shift and 0.1 dB with Ctrl, within -200..+20. Out-of-range
// starts are brought inside first: 40 becomes 20 and then 19, and -500 becomes -200 and then -199.
TEST(GeneratorSteps, LevelsStepAndStayWithinTheirBoundsBothWays) {
    const auto gen = appstate::kGeneratorLevelBounds;
    const struct {
        double from;
        SpinKeys keys;
        double to;
    } cases[] = {
        {-10, kUp, -9},       {-10, kShiftDown, -20}, {-10, kCtrlUp, -9.9}, {-199.5, kDown, -200},
        {19.95, kCtrlUp, 20}, {40, kDown, 19},        {-500, kUp, -199},
    };
    for (const auto& c : cases) EXPECT_NEAR(appstate::StepLevel(c.from, c.keys, gen), c.to, 1e-12) << c.from;
}

// The impedance-sweep level's arrows stop at +5 dBu going up and at -10 dBu
// going down, each only in its own direction, and never leave a level above
// +5 dBu, which the sweep cannot play.
TEST(GeneratorSteps, TheImpedanceSweepLevelsArrowsStopOnlyInTheirDirection) {
    const struct {
        double from;
        SpinKeys keys;
        double to;
    } cases[] = {
        {4.5, kUp, 5},         {-9.5, kShiftDown, -10}, {-25, kUp, -24},  {-25, kDown, -10},
        {-15, kCtrlUp, -14.9}, {5, kDown, 4},           {0, kShiftUp, 5}, {30, kDown, 5},
    };
    for (const auto& c : cases) EXPECT_NEAR(appstate::StepZSweepLevel(c.from, c.keys), c.to, 1e-12) << c.from;
}

// The result is an optional. Leading blanks and trailing unit text are accepted, but a comma as
// the decimal mark, an empty string or letters give no value.
TEST(GeneratorSteps, EditTextThatIsNoNumberGivesNothing) {
    EXPECT_EQ(appstate::GeneratorEditValue(" 1059"), 1059);
    EXPECT_EQ(appstate::GeneratorEditValue("0"), 0);
    EXPECT_EQ(appstate::GeneratorEditValue("0.25"), 0.25);
    EXPECT_EQ(appstate::GeneratorEditValue("-12.5 dBu"), -12.5);
    EXPECT_FALSE(appstate::GeneratorEditValue("0,25"));
    EXPECT_FALSE(appstate::GeneratorEditValue(""));
    EXPECT_FALSE(appstate::GeneratorEditValue("abc"));
}

}  // namespace
