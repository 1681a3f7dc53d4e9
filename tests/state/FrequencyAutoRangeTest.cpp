/*
 * Checks that FollowResonance moves the impedance plot's frequency limits along two fixed lists
 * until a resonance frequency lies between them. Each table row gives a resonance, the limits and
 * list items before, and the exact limits and items expected after. The loop compares all four
 * fields, using the row's text as the failure label.
 */
#include "state/FrequencyAutoRange.h"

#include <gtest/gtest.h>

namespace {

using appstate::ZFrequencyLimits;

TEST(FrequencyAutoRange, LimitsStepUntilTheResonanceIsInView) {
    // Low list items 0..12: 10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1 Hz.
    // High list items 0..10: 20000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10 Hz.
    const struct {
        const char* what;
        double fs;
        ZFrequencyLimits before, after;
    } cases[] = {
        {"30 Hz under a 50 Hz low limit", 30, {50, 20000, 7, 0}, {20, 20000, 8, 0}},
        {"in view: nothing moves", 40, {20, 20000, 8, 0}, {20, 20000, 8, 0}},
        {"no resonance: nothing moves, not even a low limit of 0", 0, {0, 20000, -1, 0}, {0, 20000, -1, 0}},
        {"the low list ends at 1 Hz", 0.5, {5, 20000, 10, 0}, {1, 20000, 12, 0}},
        {"a low limit below 1 Hz is raised first", 3, {0.5, 20000, -1, 0}, {1, 20000, -1, 0}},
        {"no low item shown: the steps start at the top", 25, {30, 20000, 13, 0}, {20, 20000, 8, 0}},
        {"the high limit steps up", 1500, {20, 1000, 8, 4}, {20, 2000, 8, 3}},
        {"the high list ends at 20 kHz", 30000, {20, 10000, 8, 1}, {20, 20000, 8, 0}},
        {"a limit that reaches the other is stored, its list keeps its item", 3, {50, 2, 7, 0}, {2, 2, 7, 0}},
    };
    // Example: in the first row, fs 30 lies under the low limit of 50 Hz at item 7, so the low
    // limit takes one step to item 8, which is 20 Hz. That puts 30 Hz in view and stops the steps.
    // A low item of 13 lies past the list, so stepping starts at item 0 and goes down to 20 Hz.
    for (const auto& c : cases) {
        const ZFrequencyLimits after = appstate::FollowResonance(c.fs, c.before);
        EXPECT_EQ(after.minFreq, c.after.minFreq) << c.what;
        EXPECT_EQ(after.maxFreq, c.after.maxFreq) << c.what;
        EXPECT_EQ(after.lowItem, c.after.lowItem) << c.what;
        EXPECT_EQ(after.highItem, c.after.highItem) << c.what;
    }
}

}  // namespace
