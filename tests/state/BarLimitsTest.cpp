/*
 * Checks the limit lists behind the spin controls for dB, frequency and impedance ranges. A
 * LimitList maps item indices to values and values back to indices. LimitAccepted decides whether
 * a new limit stays on the correct side of the opposite one. StepLimitList uses both: it moves the
 * selected item by a delta and reports which item to show and whether to store the new value.
 */
#include "state/BarLimits.h"

#include <gtest/gtest.h>

namespace {

using appstate::LimitSide;
using appstate::StepLimitList;

TEST(BarLimits, ListsReadTheirItemsFromTheStepTables) {
    // The dB lists run downward in 10 dB steps: upper item 0 is +20 and item 17 is 20 − 170 =
    // −150, and the lower list starts 10 dB lower.
    EXPECT_EQ(appstate::kUpperDbList.Value(0), 20);
    EXPECT_EQ(appstate::kUpperDbList.Value(17), -150);
    EXPECT_EQ(appstate::kLowerDbList.Value(0), 10);
    EXPECT_EQ(appstate::kLowerDbList.Value(17), -160);
    EXPECT_EQ(appstate::kLowFreqList.Value(10), 10);
    EXPECT_EQ(appstate::kZLowFreqList.Value(12), 1);
    EXPECT_EQ(appstate::kZRangeList.Value(23), 1.5);
    // A value no item holds leaves the list on the fallback.
    EXPECT_EQ(appstate::kUpperDbList.ItemOf(-145, 2), 2);
    EXPECT_EQ(appstate::kZHighFreqList.ItemOf(20, 0), 9);
}

// Upper needs a value strictly above the other and Lower one strictly below, so equal limits are
// refused; Scale ignores the other value and refuses 0.
TEST(BarLimits, AnUpperLimitStaysAboveTheLowerOne) {
    const struct {
        LimitSide side;
        double value, other;
        bool accepted;
    } cases[] = {
        {LimitSide::Upper, 0, -10, true},   {LimitSide::Upper, -10, -10, false}, {LimitSide::Upper, -20, -10, false},
        {LimitSide::Lower, -20, -10, true}, {LimitSide::Lower, -10, -10, false}, {LimitSide::Lower, 10, 10, false},
        {LimitSide::Scale, 1, 1e9, true},   {LimitSide::Scale, 0, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appstate::LimitAccepted(c.side, c.value, c.other), c.accepted) << c.value << " vs " << c.other;
}

// A positive delta moves to the next item, which is lower for the dB lists. A step that would pass
// an end or meet the opposite limit keeps the shown item and stores nothing, as when a top of 0 dB
// would step to −10 over a bottom of −10. With no selection (item −1), the lower dB list acts as
// if on item 17 and the Z low list as if on item 12 (1 Hz), so a delta of −1 stores 16 or 11.
TEST(BarLimits, SpinStepsStopAtTheOppositeLimitAndAtTheEnds) {
    const struct {
        const char* what;
        const appstate::LimitList& list;
        int item, delta;
        double other;
        int shown;
        bool store;
    } cases[] = {
        {"top down from 10 with bottom -10", appstate::kUpperDbList, 1, 1, -10, 2, true},
        {"top down from 0 with bottom -10", appstate::kUpperDbList, 2, 1, -10, 2, false},
        {"top up needs no check", appstate::kUpperDbList, 5, -1, 100, 4, true},
        {"top up past +20", appstate::kUpperDbList, 0, -1, -10, 0, false},
        {"bottom without selection starts at -160", appstate::kLowerDbList, -1, 1, 0, 17, false},
        {"bottom up from -160", appstate::kLowerDbList, -1, -1, 0, 16, true},
        {"bottom up onto the top", appstate::kLowerDbList, 3, -1, -10, 3, false},
        {"bottom down needs no check", appstate::kLowerDbList, 3, 1, -100, 4, true},
        {"high frequency down onto the low one", appstate::kHighFreqList, 8, 1, 50, 8, false},
        {"low frequency up onto the high one", appstate::kLowFreqList, 1, -1, 20000, 1, false},
        {"Z range always steps", appstate::kZRangeList, 10, 1, 0, 11, true},
        {"Z range past 1 ohm", appstate::kZRangeList, 24, 1, 0, 24, false},
        {"Z low without selection starts at 1 Hz", appstate::kZLowFreqList, -1, -1, 20000, 11, true},
        {"Z high down onto 10 Hz low", appstate::kZHighFreqList, 9, 1, 10, 9, false},
    };
    for (const auto& c : cases) {
        const appstate::SpinStep step = StepLimitList(c.list, c.item, c.delta, c.other);
        EXPECT_EQ(step.item, c.shown) << c.what;
        EXPECT_EQ(step.store, c.store) << c.what;
    }
}

}  // namespace
