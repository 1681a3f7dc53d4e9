#include "state/GeneratorSteps.h"

#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

namespace {

using appstate::SpinKeys;

constexpr SpinKeys kUp{true, false, false}, kDown{false, false, false};
constexpr SpinKeys kShiftUp{true, true, false}, kCtrlUp{true, false, true};
constexpr SpinKeys kShiftDown{false, true, false}, kCtrlDown{false, false, true};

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
    EXPECT_EQ(platform::formatNumber("%5.0f", appstate::StepGeneratorFrequency(1000, kUp, 44100)), " 1059");
}

TEST(GeneratorSteps, TheTypedFrequencyCountsWhenItDiffersByMoreThanHalfAHertz) {
    EXPECT_EQ(appstate::FrequencyToStepFrom(1000.4, 1000), 1000);
    EXPECT_EQ(appstate::FrequencyToStepFrom(1000.6, 1000), 1000.6);
    EXPECT_EQ(appstate::FrequencyToStepFrom(0, 1000), 0);
}

TEST(GeneratorSteps, LevelsStepAndStayWithinTheirBoundsBothWays) {
    const auto gen = appstate::kGeneratorLevelBounds;
    const auto z = appstate::kZSweepLevelBounds;
    const struct {
        double from;
        SpinKeys keys;
        appstate::LevelBounds bounds;
        double to;
    } cases[] = {
        {-10, kUp, gen, -9},        {-10, kShiftDown, gen, -20}, {-10, kCtrlUp, gen, -9.9}, {-199.5, kDown, gen, -200},
        {19.95, kCtrlUp, gen, 20},  {40, kDown, gen, 19},        {-500, kUp, gen, -199},    {4.5, kUp, z, 5},
        {-9.5, kShiftDown, z, -10}, {30, kDown, z, 4},
    };
    for (const auto& c : cases) EXPECT_NEAR(appstate::StepLevel(c.from, c.keys, c.bounds), c.to, 1e-12) << c.from;
}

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
