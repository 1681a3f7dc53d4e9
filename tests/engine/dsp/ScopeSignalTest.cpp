// The oscilloscope's capture length, trigger search and DC estimate on
// synthetic rings.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/dsp/ScopeSignal.h"

namespace {

using engine::ScopeCapture;
using engine::ScopeCaptureFor;

TEST(ScopeCapture, LengthIsOneScreenPlusTheTriggerMarginOfTheTimeBase) {
    struct Case {
        double ms;
        int rate;
        bool testSystem;
        int screen, margin;
    };
    const Case cases[] = {
        {2, 48000, false, 1920, 15360},
        {2, 48000, true, 1920, 7680},
        {0.05, 48000, false, 48, 32 * 48},
        {0.05, 48000, true, 48, 16 * 48},
        {1, 44100, false, 882, 16 * 882},
        {5, 48000, false, 4800, 9600},
        {20, 48000, false, 19200, 19200},
        {50, 48000, false, 48000, 12000},
        {200, 48000, false, 192000, 9600},
        {200, 96000, false, 384000, 19200},
        // An odd screen is made even; a time base of 0 captures nothing.
        {0.1, 44100, false, 88, 32 * 88},
        {0, 48000, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        const ScopeCapture capture = ScopeCaptureFor(c.ms, c.rate, 2, c.testSystem);
        EXPECT_EQ(capture.screen, c.screen);
        EXPECT_EQ(capture.margin, c.margin);
    }
    EXPECT_EQ(ScopeCaptureFor(2, 48000, 2, true).Length(), 9600);
    // A settings file's huge time base stays within the ring.
    EXPECT_LE(ScopeCaptureFor(10000, 96000, 2, false).Length(), 1 << 20);
}

TEST(ScopeTrigger, StepGrowsWithTheFourthRootOfTheTimeBase) {
    EXPECT_EQ(engine::ScopeTriggerStep(0.05), 2);
    EXPECT_EQ(engine::ScopeTriggerStep(2), 4);
    EXPECT_EQ(engine::ScopeTriggerStep(200), 18);
    EXPECT_EQ(engine::ScopeTriggerStep(0), 2);
}

// Left at even, right at odd indices, from index 2 on; element 0 and 1 stay 0.
std::vector<double> Ring(size_t frames, double (*left)(size_t), double (*right)(size_t)) {
    std::vector<double> ring(2 * frames + 2, 0.0);
    for (size_t n = 0; n < frames; ++n) {
        ring[2 + 2 * n] = left(n);
        ring[3 + 2 * n] = right(n);
    }
    return ring;
}

engine::TriggerSearch Search(double ms, int margin, bool right = false) {
    engine::TriggerSearch s;
    s.msPerDiv = ms;
    s.voltsPerDiv = 0.2;  // trigger window 0.004 .. 0.008
    s.step = engine::ScopeTriggerStep(ms);
    s.onRight = right;
    s.margin = margin;
    return s;
}

TEST(ScopeTrigger, FiresOnTheChosenChannelWhereTheAverageBeforeTheEdgeReachesTheSliderLevel) {
    // A ramp of 1/1024 a frame through 0 at frame 512 on the searched channel,
    // 0 on the other. At 1 V/div the level is (slider + 4) / 200 V. The value
    // before the edge is one sample below 0.2 ms/div, else the mean of four or
    // five samples step / 2 frames apart: the ramp c frames on, c = 0, 1.5 or
    // 2 times step / 2 (steps 2, 4 and 8 here). So the edge is at the first
    // frame n with (n + c - 512) / 1024 >= level.
    struct TimeBase {
        double ms;
        double centreFrames;
    };
    const TimeBase timeBases[] = {{0.1, 0}, {1, 1.5 * 2}, {10, 2 * 4}};
    const auto ramp = [](size_t n) { return (double(n) - 512) / 1024; };
    const auto zero = [](size_t) { return 0.0; };
    for (bool right : {false, true}) {
        const auto ring = right ? Ring(2000, zero, ramp) : Ring(2000, ramp, zero);
        for (const TimeBase& t : timeBases) {
            for (double slider : {50.0, -50.0, 100.0, -100.0}) {
                SCOPED_TRACE(testing::Message()
                             << (right ? "right " : "left ") << t.ms << " ms/div, slider " << slider);
                const double level = (slider + 4) / 200;
                const int frame = static_cast<int>(std::ceil(level * 1024 + 512 - t.centreFrames));
                engine::TriggerSearch search = Search(t.ms, 4000, right);
                search.voltsPerDiv = 1;
                search.triggerPos = slider;
                EXPECT_EQ(engine::FindScopeTrigger(ring, search), (right ? 3 : 2) + 2 * frame);
                search.onRight = !right;  // the silent channel has no edge
                EXPECT_EQ(engine::FindScopeTrigger(ring, search), 0);
            }
        }
    }
}

TEST(ScopeTrigger, AnEdgeSteeperThanTheWindowFiresWhereItCrossesTheLevel) {
    // A 1 kHz sine at 48 kHz starting at phase pi rises through 0 after half
    // a period (24 frames), by 0.013 a frame: more than the whole trigger
    // window. The edge is where the averages before it start: at most three
    // steps ahead of the crossing.
    auto sine = Ring(
        4800, [](size_t n) { return -0.1 * std::sin(2 * M_PI * 1000 * double(n) / 48000); },
        [](size_t) { return 0.0; });
    for (double ms : {0.1, 1.0, 10.0}) {
        SCOPED_TRACE(ms);
        const int at = engine::FindScopeTrigger(sine, Search(ms, 4000));
        ASSERT_GT(at, 0);
        EXPECT_EQ(at % 2, 0);
        const size_t step = static_cast<size_t>(engine::ScopeTriggerStep(ms));
        EXPECT_LE(sine[static_cast<size_t>(at)], 0.004 + 0.0131);  // at most one frame's rise past the level
        EXPECT_GE(sine[static_cast<size_t>(at) + 3 * step], 0.004);
        EXPECT_LE((at - 2) / 2, 24 + 1);
    }
}

TEST(ScopeTrigger, NoEdgeWithinTheMarginFindsNothing) {
    auto flat = Ring(
        1000, [](size_t) { return 0.006; }, [](size_t) { return 0.006; });
    EXPECT_EQ(engine::FindScopeTrigger(flat, Search(1, 1800)), 0);
    auto late = Ring(
        1000, [](size_t n) { return n < 900 ? -1.0 : 0.004 + 0.0001 * double(n - 900); }, [](size_t) { return 0.0; });
    EXPECT_EQ(engine::FindScopeTrigger(late, Search(0.05, 1000)), 0);  // index 1802 is past the margin
    EXPECT_EQ(engine::FindScopeTrigger(late, Search(0.05, 2000)), 1802);
    // A margin past the ring's end reads no further than the ring.
    EXPECT_EQ(engine::FindScopeTrigger(std::vector<double>(10, 0.0), Search(200, 100000)), 0);
}

TEST(ScopeDc, NegativeAndPositiveOffsetsAreEstimatedFromTheFirstFrameOn) {
    auto ring = Ring(
        40000, [](size_t) { return -0.25; }, [](size_t) { return 0.125; });
    engine::ScopeDc dc;  // the count of a fresh start: 0
    ASSERT_TRUE(engine::UpdateScopeDc(ring, 1, 2, 0, dc));
    // n = 40960 values; the two zeros at the ring start weigh 1 in 20480.
    EXPECT_NEAR(dc.left, -0.25, 0.25 / 20000);
    EXPECT_NEAR(dc.right, 0.125, 0.125 / 20000);
    EXPECT_EQ(dc.count, 1);
    for (int frame = 0; frame < 150; ++frame) engine::UpdateScopeDc(ring, 1, 2, 0, dc);
    EXPECT_EQ(dc.count, 100);
    EXPECT_NEAR(dc.left, -0.25, 0.25 / 20000);
}

TEST(ScopeDc, RunningAverageFollowsAChangedOffset) {
    auto zero = Ring(
        40000, [](size_t) { return 0.0; }, [](size_t) { return 0.0; });
    auto offset = Ring(
        40000, [](size_t) { return 0.2; }, [](size_t) { return 0.0; });
    engine::ScopeDc dc;
    engine::UpdateScopeDc(zero, 1, 2, 0, dc);
    engine::UpdateScopeDc(offset, 1, 2, 0, dc);  // (0.2 + 0 x 0) / 1: the second frame still weighs alone
    engine::UpdateScopeDc(offset, 1, 2, 0, dc);  // (0.2 + 1 x 0.2) / 2
    EXPECT_NEAR(dc.left, 0.2, 1e-4);
}

TEST(ScopeDc, DamagedEstimatesStartAgainAndShortCapturesWait) {
    auto ring = Ring(
        40000, [](size_t) { return 0.1; }, [](size_t) { return 0.1; });
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), 5.0, -1.5}) {
        engine::ScopeDc dc{bad, bad, 50};
        ASSERT_TRUE(engine::UpdateScopeDc(ring, 1, 2, 0, dc));
        EXPECT_TRUE(std::isfinite(dc.left));
        EXPECT_NEAR(dc.left, 0.1 / 50, 1e-4);  // (mean + 49 x 0) / 50
    }
    // Only 3000 values captured since the start: too few to average.
    engine::ScopeDc dc{0.3, 0.3, 7};
    EXPECT_FALSE(engine::UpdateScopeDc(ring, 1, 2, 3000, dc));
    EXPECT_EQ(dc.count, 7);
    EXPECT_EQ(dc.left, 0.3);
    // A clipped input cannot push the estimate outside [-1, 1].
    auto clipped = Ring(
        40000, [](size_t) { return 40.0; }, [](size_t) { return -40.0; });
    engine::ScopeDc wild;
    engine::UpdateScopeDc(clipped, 1, 2, 0, wild);
    EXPECT_EQ(wild.left, 0.0);
    EXPECT_EQ(wild.right, 0.0);
}

}  // namespace
