// The oscilloscope display at 800 x 600: graticule pixels, the trace's rows
// and columns, the trigger, DC removal, the capture position and panning.
//   graticule (on screen W - 2 = 798, H - 2 = 598): x = k 798 / 10 = 79, 159,
//   239, 319, (399), 478, 558, 638, 718; y = k 598 / 8 = 74, 149, 224, (299),
//   373, 448, 523; the trace's centre is H / 2 = 300.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/qt/ImageSurface.h"
#include "tests/support/RecordingDrawingContext.h"
#include "tests/view/PixelAt.h"
#include "tests/view/PrintFixture.h"
#include "tests/view/ViewFixture.h"
#include "view/ColorSchemes.h"

using platform::Rgb;
using Lines = std::vector<platform::RecordingDrawingContext::Line>;

namespace {

const view::ColourSet& kBlack = view::kScreenColours[0];

// The left channel in lines at 2 ms/div, triggered automatically, without meters.
void ShowScope(CAppState& app) {
    app.m_displayMode = kScopeDisplay;
    app.m_scopeInput = engine::kInputLeft;
    app.m_triggerLeftChannel = 1;
    app.m_autoTrigger = 1;
    app.m_scopeLineMode = 1;
    app.m_msPerDiv = 2;
    // One input unit is one volt: C = H / (volts per division) pixels per unit.
    app.m_voltsPerDiv = 1;
    app.m_scopeVoltsFactor = 1;
    app.m_dvmLevelCal = 1;
    for (auto flag : {&CAppState::m_meterLevelInMv, &CAppState::m_meterLevelInDb, &CAppState::m_meterCrestFactorRatio,
                      &CAppState::m_meterCrestFactorInDb})
        app.*flag = 0;
}

// Left at even, right at odd ring indices from index 2 on, in the document's ring.
void FillRing(CAppDoc& doc, double (*left)(int), double (*right)(int)) {
    auto& ring = doc.m_captureBuffer;
    for (int n = 0; 2 * n + 3 < 600000; ++n) {
        ring[2 + 2 * n] = left(n);
        ring[3 + 2 * n] = right(n);
    }
}

class ScopeDisplay : public ::testing::Test {
protected:
    ScopeDisplay() { ShowScope(*world.app); }
    Rgb At(int x, int y) { return viewtest::PixelAt(surface.Image(), x, y); }
    void FillRing(double (*left)(int), double (*right)(int)) { ::FillRing(*world.doc, left, right); }
    // Lines drawn in a pen of this colour.
    int LinesIn(const platform::RecordingDrawingContext& dc, Rgb colour) {
        return static_cast<int>(std::count_if(dc.Lines().begin(), dc.Lines().end(),
                                              [&](const auto& line) { return line.pen.color == colour; }));
    }

    // The points a trace of this colour runs through, in order: where each of its lines starts.
    std::vector<platform::DcPoint> TraceVertices(const platform::RecordingDrawingContext& dc, Rgb colour) {
        std::vector<platform::DcPoint> points;
        for (const auto& line : dc.Lines())
            if (line.pen.color == colour) points.push_back(line.from);
        return points;
    }

    viewtest::ViewWorld world;
    platform::ImageSurface surface{800, 600};
};

// Two channels of one period (24 frames) in different phases and levels.
double LeftWave(int n) { return 0.05 * std::sin(2 * M_PI * n / 24); }
double RightWave(int n) { return 0.03 * std::cos(2 * M_PI * n / 24) + 0.01; }

TEST_F(ScopeDisplay, GraticuleLinesAndCentreTicks) {
    world.view.DrawFrame(surface);
    for (int x : {79, 159, 239, 319, 478, 558, 638, 718}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(At(x, 100), kBlack.minorGrid);
        EXPECT_EQ(At(x + 1, 100), kBlack.background);
    }
    for (int y : {74, 149, 224, 373, 448, 523}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(At(100, y), kBlack.minorGrid);
        EXPECT_EQ(At(100, y + 1), kBlack.background);
    }
    // The centre lines and the border in the frame pen; ticks across the centre lines.
    EXPECT_EQ(At(100, 299), kBlack.frame);
    EXPECT_EQ(At(399, 100), kBlack.frame);
    EXPECT_EQ(At(1, 100), kBlack.frame);
    EXPECT_EQ(At(798, 100), kBlack.frame);
    EXPECT_EQ(At(3 * 798 / 50, 299 - 4), kBlack.majorGrid);  // x = 3 W / 50, from H/2 - H/100 + 1
    EXPECT_EQ(At(399 + 3, 3 * 598 / 40), kBlack.majorGrid);
}

TEST_F(ScopeDisplay, ConstantInputDrawsAFlatTraceAtEveryTimeBase) {
    // C v = 600 x 75.5 / 600: y = trunc(300 - 75.5) = 224 (a graticule row, so look between the columns).
    FillRing([](int) { return 75.5 / 600; }, [](int) { return 0.0; });
    for (double ms : {0.05, 2.0, 200.0}) {
        SCOPED_TRACE(ms);
        world.app->m_msPerDiv = ms;
        world.view.DrawFrame(surface);
        for (int x : {5, 200, 420, 700, 790}) {
            EXPECT_EQ(At(x, 224), kBlack.curves[0]) << x;
            EXPECT_NE(At(x, 223), kBlack.curves[0]) << x;
            EXPECT_NE(At(x, 225), kBlack.curves[0]) << x;
        }
    }
}

TEST_F(ScopeDisplay, FlatTraceHasNoGapAtAnyTimeBaseOrWidth) {
    // Widths whose columns hold an odd number of values at some time bases
    // (845 at 5, 10, 100 and 200 ms/div; 600 at 2 ms/div) as well as even ones.
    FillRing([](int) { return 75.5 / 600; }, [](int) { return 0.0; });
    for (int width : {800, 845, 600}) {
        platform::ImageSurface picture(width, 600);
        world.view.SetClientSize({width, 600});
        for (double ms : {0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0}) {
            world.app->m_msPerDiv = ms;
            world.view.DrawFrame(picture);
            int gaps = 0;
            for (int x = 1; x < width - 2; ++x)
                gaps += viewtest::PixelAt(picture.Image(), x, 224) == kBlack.curves[0] ? 0 : 1;
            EXPECT_EQ(gaps, 0) << width << " wide at " << ms << " ms/div";
        }
    }
}

TEST_F(ScopeDisplay, SilentInputAtASlowTimeBaseIsVisible) {
    // Each column's stroke covers one value: one pixel on the centre row.
    FillRing([](int) { return 0.0; }, [](int) { return 0.0; });
    world.app->m_msPerDiv = 200;
    world.app->m_scopeGridInFront = 0;
    world.view.DrawFrame(surface);
    for (int x : {30, 210, 555}) EXPECT_EQ(At(x, 300), kBlack.curves[0]) << x;
}

TEST_F(ScopeDisplay, BothChannelsSitAtAQuarterAndThreeQuartersDotModeDrawsDots) {
    FillRing([](int) { return 0.0; }, [](int) { return 0.0; });
    world.app->m_scopeInput = engine::kInputBoth;
    world.view.DrawFrame(surface);
    EXPECT_EQ(At(210, 150), kBlack.curves[0]);
    EXPECT_EQ(At(210, 450), kBlack.curves[1]);
    world.app->m_scopeInput = engine::kInputLeft;
    world.app->m_scopeLineMode = 0;
    world.app->m_msPerDiv = 0.05;  // 48 values for 800 columns: a dot every 33 columns
    world.view.DrawFrame(surface);
    EXPECT_EQ(At(0, 300), kBlack.curves[0]);
    EXPECT_EQ(At(16, 300), kBlack.background);
}

TEST_F(ScopeDisplay, CaptureLengthAndTriggerStepFollowTheTimeBase) {
    world.app->m_inputSampleRate = 48000;
    world.view.DrawFrame(surface);
    EXPECT_EQ(world.doc->m_captureLength, 1920 + 15360);
    EXPECT_EQ(world.view.m_triggerStep, 4);
}

TEST_F(ScopeDisplay, TriggerFindsTheEdgeAtTheSliderLevelAndNothingIsDrawnWithoutOneUnlessPanned) {
    // A left ramp of 1 mV a frame; at 1 V/div the trigger level is (slider + 4) / 200 V.
    static constexpr auto ramp = [](int n) { return 0.001 * (n - 300) + 0.0005; };
    FillRing(ramp, [](int) { return 0.0; });
    world.app->m_msPerDiv = 0.05;  // the value before the edge is one sample
    platform::RecordingDrawingContext dc;
    for (double slider : {0.0, 50.0, -50.0}) {
        SCOPED_TRACE(slider);
        int edge = 0;
        while (ramp(edge) < (slider + 4) / 200) ++edge;
        world.view.m_triggerPos = slider;
        dc.Clear();
        world.view.DrawFrame(dc);
        EXPECT_EQ(world.view.m_triggerIndex, 2 + 2 * edge + 2);
        EXPECT_EQ(world.view.m_scopeStart, world.view.m_triggerIndex);
        // The trace starts a frame after the edge, 600 pixels a volt off the centre row.
        const auto trace = TraceVertices(dc, kBlack.curves[0]);
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.front(), (platform::DcPoint{0, static_cast<int>(300 - 600 * ramp(edge + 1))}));
    }

    // A falling ramp has no rising edge: with auto trigger off no trace.
    FillRing([](int n) { return -0.0001 * n; }, [](int) { return 0.0; });
    world.app->m_autoTrigger = 0;
    dc.Clear();
    world.view.DrawFrame(dc);
    EXPECT_EQ(LinesIn(dc, kBlack.curves[0]), 0);
    // A pan position shows the trace from there all the same.
    world.view.OnScopePanRight();
    dc.Clear();
    world.view.DrawFrame(dc);
    EXPECT_EQ(world.view.m_scopeStart, 4);
    EXPECT_GT(LinesIn(dc, kBlack.curves[0]), 0);
}

TEST_F(ScopeDisplay, DifferenceAndSumTakeTheRightChannelTheInterchannelOffsetLater) {
    FillRing(LeftWave, RightWave);
    world.app->m_msPerDiv = 0.05;    // 24 frames across 800 columns: a line to every frame
    world.app->m_voltsPerDiv = 0.5;  // 1200 pixels a volt
    struct Case {
        engine::InputSelect input;
        int sign, offset;
    };
    for (const Case& c : {Case{engine::kInputDifference, -1, 3}, Case{engine::kInputSum, +1, 3},
                          Case{engine::kInputDifference, -1, 0}, Case{engine::kInputSum, +1, 0}}) {
        SCOPED_TRACE(testing::Message() << "input " << c.input << ", offset " << c.offset);
        world.app->m_scopeInput = c.input;
        world.app->m_interchannelSampleOffset = c.offset;
        platform::RecordingDrawingContext dc;
        world.view.DrawFrame(dc);
        const auto trace = TraceVertices(dc, kBlack.curves[0]);
        ASSERT_GE(trace.size(), 24u);
        // Ring index start + 2k holds the left sample of frame (start - 2) / 2 + k.
        const int first = (world.view.m_scopeStart - 2) / 2;
        for (int k = 0; k < static_cast<int>(trace.size()); ++k) {
            const int n = first + k;
            const double value = LeftWave(n) + c.sign * RightWave(n + c.offset);
            EXPECT_EQ(trace[k],
                      (platform::DcPoint{static_cast<int>(2.0 * k * 800 / 48), static_cast<int>(300 - 1200 * value)}))
                << "frame " << k;
        }
    }
}

TEST_F(ScopeDisplay, RemovesANegativeDcOffsetWhileRunning) {
    world.app->m_inputRunning = 1;
    world.app->m_scopeRemoveDc = 1;
    world.app->m_scopeDcEstimateL = 7;  // a damaged setting
    world.host.ring.assign(200000, -0.2);
    world.view.DrawFrame(surface);
    EXPECT_NEAR(world.view.m_dcLeft, -0.2, 1e-4);
    EXPECT_NEAR(world.app->m_scopeDcEstimateL, -0.2, 1e-4);
    EXPECT_EQ(world.view.m_dcAverageCount, 1);
    // The trace lies on the centre row, not 120 pixels below it.
    EXPECT_EQ(At(420, 300), kBlack.curves[0]);
    // Stopped, the frame keeps the last frame's DC values.
    world.app->m_inputRunning = 0;
    world.view.DrawFrame(surface);
    EXPECT_NEAR(world.view.m_dcLeft, -0.2, 1e-4);
}

TEST_F(ScopeDisplay, ARunningTraceRunsFromTheOldestCapturedFrameAtTheLeftToTheNewestAtTheRight) {
    world.app->m_inputRunning = 1;
    world.app->m_msPerDiv = 2;  // 1920 values across 800 columns: a line to every frame
    // Less than a screen captured: frames 0 .. 199 from ring index 2 on, each
    // numbered by its value, a row or more apart. They fall (no rising edge):
    // the trace starts where the capture does.
    constexpr int kFrames = 200;
    const auto value = [](int frame) { return -frame / 512.0; };
    world.host.ring.assign(2 * kFrames, 0.0);
    for (int frame = 0; frame < kFrames; ++frame) world.host.ring[2 * frame] = value(frame);
    platform::RecordingDrawingContext dc;
    world.view.DrawFrame(dc);

    // A line starts at every frame but the newest, which the last line runs to
    // (its own end pixel left out).
    Lines trace;
    for (const auto& line : dc.Lines())
        if (line.pen.color == kBlack.curves[0]) trace.push_back(line);
    ASSERT_EQ(world.view.m_scopeStart, 2) << "the trace starts where the capture does";
    const auto at = [&](int frame) {  // ring index 2 + 2n holds frame n
        return platform::DcPoint{static_cast<int>(2.0 * frame * 800 / 1920),
                                 static_cast<int>(300 - 600 * value(frame))};
    };
    ASSERT_EQ(static_cast<int>(trace.size()), kFrames - 1);
    for (int frame = 0; frame < kFrames - 1; ++frame) EXPECT_EQ(trace[frame].from, at(frame)) << "frame " << frame;
    const platform::DcPoint newest = at(kFrames - 1), end = trace.back().to;
    EXPECT_LE(std::abs(end.x - newest.x), 1) << newest.x;
    EXPECT_LE(std::abs(end.y - newest.y), 1) << newest.y;
}

TEST_F(ScopeDisplay, PaperCarriesTheSettingsAndTheScopeNotesUnderThePlotWithOrWithoutATrace) {
    // A silent input has no rising edge: with auto trigger off no trace is drawn.
    FillRing([](int) { return 0.0; }, [](int) { return 0.0; });
    world.app->m_voltsPerDiv = 0.05;
    world.app->m_printInColor = 1;  // the trace in a colour of its own
    world.Workbench().m_scopeNotes = "probe at TP3";
    for (int autoTrigger : {1, 0}) {
        SCOPED_TRACE(autoTrigger ? "traced" : "no trace");
        world.app->m_autoTrigger = autoTrigger;
        // A time base below 1 ms prints as itself, not as 0.
        for (double ms : {20.0, 0.05}) {
            world.app->m_msPerDiv = ms;
            const viewtest::RecordedPage page(world.view, viewtest::kLetterPortrait);
            EXPECT_EQ(LinesIn(page, view::kPrintColour.curves[0]) > 0, autoTrigger == 1);
            std::string all;
            for (const auto& t : page.Texts()) all += t.text + "|";
            EXPECT_NE(all.find("Oscilliscope Settings:"), std::string::npos) << all;
            EXPECT_NE(all.find("Volts per division = 0.050"), std::string::npos) << all;
            EXPECT_NE(all.find(ms == 20 ? "mSec per division =    20" : "mSec per division =  0.05"), std::string::npos)
                << all;
            EXPECT_NE(all.find("probe at TP3"), std::string::npos) << all;
        }
    }
    // On screen there is no such text.
    platform::RecordingDrawingContext screen;
    world.view.DrawScopeTrace(screen);
    EXPECT_TRUE(screen.Texts().empty());
}

// An input a hundred times the screen's height in both channels: on paper as on
// screen every trace stays inside the plot's frame, in lines, dots and the
// min/max strokes of a slow time base, with either program's pens (the test
// system prints them three times as wide). The frame of the 555 x 500 plot:
// portrait 178..2403 x 198..1715, landscape 330..3200 x 102..1736.
TEST(ScopeOnPaper, EveryTraceStaysInsideThePlot) {
    struct Page {
        const char* name;
        platform::DcSize size;
        platform::DcRect frame;  // its lines' pixels, right and bottom included
    };
    const Page pages[] = {{"portrait", viewtest::kLetterPortrait, {178, 198, 2403, 1715}},
                          {"landscape", viewtest::kLetterLandscape, {330, 102, 3200, 1736}}};
    struct Style {
        const char* name;
        double msPerDiv;
        int lineMode;
    };
    const Style styles[] = {{"lines", 0.5, 1}, {"dots", 0.5, 0}, {"strokes", 200, 1}};
    const engine::InputSelect inputs[] = {engine::kInputLeft, engine::kInputRight, engine::kInputBoth};
    const auto pixel = [](Rgb c) { return qRgb(c.r, c.g, c.b); };
    const QRgb left = pixel(view::kPrintColour.curves[0]), right = pixel(view::kPrintColour.curves[1]);
    for (const appstate::EditionBuild* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        viewtest::ViewWorld world(*build);
        ShowScope(*world.app);
        world.app->m_printInColor = 1;
        FillRing(
            *world.doc, [](int n) { return 100 * std::sin(2 * M_PI * n / 24); },
            [](int n) { return -100 * std::sin(2 * M_PI * n / 40); });
        for (const Page& page : pages)
            for (const Style& style : styles)
                for (engine::InputSelect input : inputs) {
                    SCOPED_TRACE(std::string(build->programName) + " " + page.name + " " + style.name + " input " +
                                 std::to_string(input));
                    world.app->m_msPerDiv = style.msPerDiv;
                    world.app->m_scopeLineMode = style.lineMode;
                    world.app->m_scopeInput = input;
                    const QImage image = viewtest::PrintToImage(world.view, page.size);
                    int inside = 0, outside = 0;
                    for (int y = 0; y < image.height(); ++y) {
                        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                        for (int x = 0; x < image.width(); ++x) {
                            if (row[x] != left && row[x] != right) continue;
                            const bool in = x >= page.frame.left && x <= page.frame.right && y >= page.frame.top &&
                                            y <= page.frame.bottom;
                            ++(in ? inside : outside);
                        }
                    }
                    EXPECT_GT(inside, 0);
                    EXPECT_EQ(outside, 0);
                }
    }
}

TEST(ScopePan, StepFollowsTheTimeBase) {
    struct Case {
        double ms;
        int step;
    };
    for (const Case& c : {Case{0.05, 2}, Case{0.5, 20}, Case{1, 40}, Case{200, 8000}, Case{2, 80}}) {
        viewtest::ViewWorld world;
        world.app->m_msPerDiv = c.ms;
        world.view.OnScopePanRight();
        EXPECT_EQ(world.view.m_scopeOffset, c.step) << c.ms;
        world.view.OnScopePanLeft();
        EXPECT_EQ(world.view.m_scopeOffset, 0) << c.ms;
    }
}

TEST(ScopePan, StopsAtTheFirstSampleAndAtTheRingsHalf) {
    viewtest::ViewWorld world;
    world.app->m_msPerDiv = 1;
    world.view.m_triggerIndex = 102;
    for (int i = 0; i < 10; ++i) world.view.OnScopePanLeft();
    EXPECT_EQ(world.view.m_scopeOffset, -100);  // the trace starts at sample 2
    // Nothing captured yet: no further right than 65536 - step.
    for (int i = 0; i < 3000; ++i) world.view.OnScopePanRight();
    EXPECT_EQ(world.view.m_scopeOffset, 65536 - 40);
    world.view.m_captureIndex = 5;
    for (int i = 0; i < 8000; ++i) world.view.OnScopePanRight();
    EXPECT_EQ(world.view.m_scopeOffset, 262144 - 40);
}

}  // namespace
