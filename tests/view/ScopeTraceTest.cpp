// A trace reduced to one mark per column, on synthetic rings.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "view/ScopeTrace.h"

namespace {

using view::TraceMark;

// Left at even, right at odd indices.
std::vector<double> Sine(int frames, double cyclesPerFrame, double amplitude) {
    std::vector<double> ring(2 * frames + 4, 0.0);
    for (int n = 0; n < frames; ++n) ring[2 * n] = amplitude * std::sin(2 * M_PI * cyclesPerFrame * n);
    return ring;
}

view::TraceShape Shape(double samplesPerScreen) {
    view::TraceShape s;
    s.width = 800;
    s.height = 600;
    s.samplesPerScreen = samplesPerScreen;
    s.centre = 300;
    s.scale = 250;
    return s;
}

TEST(ScopeTrace, SlowTimeBaseDrawsOneJoinedStrokePerColumn) {
    // A sine of 400 frames: edges steeper than a column's height. Columns of
    // 40 frames, and of 113.6 frames (200 ms/div at 48 kHz on 845 columns,
    // where whole-frame steps of 114 would leave an empty column now and then).
    struct Case {
        int width;
        double samplesPerScreen;
    };
    const auto ring = Sine(100000, 1.0 / 400, 1.0);
    for (const Case& c : {Case{800, 32000}, Case{845, 192000}}) {
        SCOPED_TRACE(c.width);
        view::TraceShape shape = Shape(c.samplesPerScreen);
        shape.width = c.width;
        std::vector<TraceMark> marks;
        view::DecimateTrace(ring, 0, {}, shape, marks);
        std::vector<const TraceMark*> strokes;
        for (const TraceMark& m : marks)
            if (m.kind == TraceMark::Stroke) strokes.push_back(&m);
        ASSERT_GE(strokes.size(), static_cast<size_t>(c.width - 1));
        for (size_t i = 1; i < strokes.size(); ++i) {
            const TraceMark& a = *strokes[i - 1];
            const TraceMark& b = *strokes[i];
            ASSERT_EQ(b.x, a.x + 1);
            EXPECT_LE(b.y, b.yEnd);
            // Neighbouring strokes share their boundary sample: no gap between them.
            EXPECT_TRUE(b.y <= a.yEnd && a.y <= b.yEnd) << "columns " << a.x << " and " << b.x;
        }
        EXPECT_GE(strokes.back()->x, c.width - 1);
        // The strokes reach the sine's crest and trough.
        int top = 600, bottom = 0;
        for (auto* s : strokes) {
            top = std::min(top, s->y);
            bottom = std::max(bottom, s->yEnd);
        }
        EXPECT_EQ(top, 50);
        EXPECT_EQ(bottom, 550);
    }
}

TEST(ScopeTrace, FastTimeBaseDrawsALineThroughEverySample) {
    const auto ring = Sine(100, 1.0 / 48, 1.0);
    std::vector<TraceMark> marks;
    view::DecimateTrace(ring, 0, {}, Shape(96), marks);  // 48 frames across 800 columns
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.front().kind, TraceMark::Move);
    int lines = 0;
    for (const TraceMark& m : marks) {
        EXPECT_NE(m.kind, TraceMark::Stroke);
        if (m.kind == TraceMark::Line) ++lines;
    }
    EXPECT_EQ(lines, 49);  // j = 0, 2, ... 96: below the start + N + 2
    EXPECT_EQ(marks.back().x, static_cast<int>(96 * 800.0 / 96));
}

TEST(ScopeTrace, CombinesChannelsAndKeepsTheLeftTraceOnScreen) {
    // Every value its own, so a trace that reads the wrong index shows it.
    std::vector<double> ring(400);
    for (size_t j = 0; j < ring.size(); ++j) ring[j] = 0.01 * static_cast<double>(j);
    // The right channel two frames later than the left (an offset of 2: index + 5).
    std::vector<TraceMark> marks;
    view::DecimateTrace(ring, 10, {0, 0.1, -1, 5, 0.052}, Shape(96), marks);
    EXPECT_EQ(marks[1].y, static_cast<int>(300 - 250 * ((ring[10] - 0.1) - (ring[15] - 0.052))));
    view::DecimateTrace(ring, 10, {0, 0.0, +1, 5, 0.0}, Shape(96), marks);
    EXPECT_EQ(marks[1].y, static_cast<int>(300 - 250 * (ring[10] + ring[15])));
    EXPECT_EQ(marks[2].y, static_cast<int>(300 - 250 * (ring[12] + ring[17])));
    // 10 units above the centre: the left trace's lines stop at row 0, the right one's do not.
    std::vector<double> loud(400, 10.0);
    view::TraceShape shape = Shape(96);
    view::DecimateTrace(loud, 0, {}, shape, marks);
    EXPECT_EQ(marks[1].y, 0);
    shape.clampToArea = false;
    view::DecimateTrace(loud, 0, {1}, shape, marks);
    EXPECT_EQ(marks[1].y, 300 - 2500);
}

TEST(ScopeTrace, WalkEndsAtTheRingsEnd) {
    std::vector<TraceMark> marks;
    const auto ring = Sine(100, 0.01, 1.0);
    view::DecimateTrace(ring, 150, {}, Shape(4800), marks);
    for (const TraceMark& m : marks) EXPECT_LE(m.x, static_cast<int>((ring.size() - 150) * 800 / 4800.0));
    // A ring that ends within the screen (what is captured so far) ends the trace there.
    view::DecimateTrace(std::span(ring).first(42), 0, {}, Shape(96), marks);
    EXPECT_EQ(marks.back().x, static_cast<int>(40 * 800 / 96.0));
    view::DecimateTrace(ring, static_cast<long>(ring.size()), {}, Shape(96), marks);
    EXPECT_TRUE(marks.empty());
}

}  // namespace
