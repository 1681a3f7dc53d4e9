// The analyzer's bar controls and the splash from end to end: Quorvix on a
// private Xvfb display with a private JACK dummy server, a 1 kHz sine at its
// left input, the bars worked with the mouse and the keyboard as a user works
// them. Each change must show on screen (the 1 kHz bar moves, narrows or turns
// into a line) and be in the settings the program writes when it ends. The
// controls are found on the screenshot: the analyzer bar's white boxes are,
// top to bottom, dB Top, dB Bottom, Hi Freq, Lo Freq and Averages, each list
// with its spin arrows just right of it.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DrawingContext.h"
#include "tests/support/WaitFor.h"
#include "tests/view/ProgramOnScreen.h"
#include "view/ColorSchemes.h"
#include "view/SpectrumLayout.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using viewtest::ViewOnScreen;

constexpr int kScheme = 3;  // Green: its background colour appears nowhere else on screen
const view::ColourSet& kColours = view::kScreenColours[kScheme - 1];
constexpr double kSineHz = 1000;
constexpr float kAmplitude = 0.1f;

std::string Settings(int rate) {
    return "[Application Setup]\n3_Input Sample Rate=" + std::to_string(rate) +
           "\n3_Output Sample Rate=" + std::to_string(rate) + "\n3_Background Color=" + std::to_string(kScheme) +
           "\n[RTASetup]\n3_Bars per Octave=3\n3_Speed Tradeoff=2\n3_Bar Mode=1\n3_RTA_MIN_F=20\n3_RTA_MAX_F=20000\n"
           "3_RTA_MIN_DB=900\n3_RTA_MAX_DB=1020\n"
           "[FFTSetup]\n3_Mode=3\n3_FFTInput=1\n3_Averages=1\n3_FFTWindow=5\n"
           "[WndProperties]\n3_x=0\n3_y=0\n3_width=1200\n3_height=1000\n";
}

bool Is(QRgb pixel, platform::Rgb colour) {
    return qRed(pixel) == colour.r && qGreen(pixel) == colour.g && qBlue(pixel) == colour.b;
}

struct Box {
    int left, top, right, bottom;  // inclusive
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};

// The white boxes (edits and stepped lists) right of the view, top to bottom.
std::vector<Box> WhiteBoxesRightOf(const QImage& shot, const ViewOnScreen& v) {
    const auto white = [&](int x, int y) { return (shot.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; };
    std::vector<Box> boxes;
    for (int y = v.top; y < v.top + v.height; ++y) {
        for (int x = v.left + v.width + 1; x < shot.width(); ++x) {
            if (!white(x, y)) continue;
            if (std::any_of(boxes.begin(), boxes.end(),
                            [&](const Box& b) { return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom; }))
                continue;
            int right = x;
            while (right + 1 < shot.width() && white(right + 1, y)) ++right;
            int bottom = y;
            while (bottom + 1 < shot.height() && white(x, bottom + 1)) ++bottom;
            if (right - x >= 30 && bottom - y >= 10) boxes.push_back({x, y, right, bottom});
            x = right;
        }
    }
    return boxes;
}

// The first pixel right of the box (on its middle row) that is neither the box nor the dock: the spin arrows.
int SpinLeft(const QImage& shot, const Box& box) {
    const QRgb dock = shot.pixel(box.right + 3, box.top - 3);
    for (int x = box.right + 1; x < std::min(shot.width(), box.right + 60); ++x) {
        const QRgb p = shot.pixel(x, box.CentreY());
        if ((p & 0xFFFFFF) != 0xFFFFFF && (p & 0xFFFFFF) != (dock & 0xFFFFFF) && x > box.right + 2) return x;
    }
    return -1;
}

// The top row of the 1 kHz bar (or curve), the bar's width there, and how many pixels of bar fill the plot holds.
struct BarReading {
    int top = -1;
    int width = 0;
    int filled = 0;
};

class ControlsEndToEnd : public viewtest::ProgramOnScreen {
protected:
    static BarReading ReadBar(const QImage& shot, const ViewOnScreen& v) {
        BarReading r;
        const view::PlotRect plot = view::SpectrumPlotRect(v.width, v.height, false);
        const view::FrequencyMapping fm = view::MapFrequencies(plot.left, plot.right, 20, 20000);
        const int x = v.left + view::TruncPixel(fm.X(kSineHz) + 0.5);
        for (int y = v.top + view::TruncPixel(plot.top); y < v.top + view::TruncPixel(plot.bottom); ++y)
            if (Is(shot.pixel(x, y), kColours.curves[0])) {
                r.top = y;
                break;
            }
        if (r.top >= 0) {
            const int row = r.top + 3;
            int left = x, right = x;
            while (left > v.left && !Is(shot.pixel(left - 1, row), kColours.curves[0])) --left;
            while (right < v.left + v.width - 1 && !Is(shot.pixel(right + 1, row), kColours.curves[0])) ++right;
            r.width = right - left;
        }
        // Within the plot: the input level bar left of it has the same fill.
        for (int y = v.top + view::TruncPixel(plot.top); y < v.top + view::TruncPixel(plot.bottom); ++y)
            for (int xx = v.left + view::TruncPixel(plot.left); xx < v.left + view::TruncPixel(plot.right); ++xx)
                r.filled += Is(shot.pixel(xx, y), kColours.bars[0]);
        return r;
    }

    // Screenshots until `done` holds for the bar reading, or 10 s passed; the last reading.
    BarReading WaitForBar(const std::function<bool(const BarReading&)>& done, const char* name) {
        BarReading r;
        QImage shot;
        testsupport::waitFor(
            [&] {
                Feed();
                shot = Shot();
                const auto v = shot.isNull() ? std::nullopt : viewtest::FindView(shot, kColours.background);
                if (!v) return false;
                m_view = *v;
                r = ReadBar(shot, *v);
                return done(r);
            },
            10s, nullptr);
        Keep(shot, std::string("controls-") + name);
        return r;
    }

    ViewOnScreen m_view;
};

TEST_F(ControlsEndToEnd, BarControlsChangeWhatTheRunningAnalyzerShows) {
    Launch(Settings, kSineHz, kAmplitude);
    const BarReading first = WaitForBar([](const BarReading& r) { return r.top >= 0 && r.filled > 0; }, "first");
    ASSERT_GE(first.top, 0) << "no bar at 1 kHz; " << FeederState();

    QImage shot = Shot();
    std::vector<Box> boxes = WhiteBoxesRightOf(shot, m_view);
    ASSERT_GE(boxes.size(), 5u) << "the analyzer bar's boxes were not found";
    const Box top = boxes[0], bottom = boxes[1], averages = boxes[4];
    const int spin = SpinLeft(shot, top);
    ASSERT_GT(spin, 0) << "the dB Top spin was not found";

    // The mouse: dB Top one step down (+20 to +10 dBu): the level stands nearer the top, its bar rises.
    ClickAt(spin + 8, top.CentreY() + 5);
    const BarReading lowered =
        WaitForBar([&](const BarReading& r) { return r.top >= 0 && r.top < first.top - 2; }, "db-top-lowered");
    ASSERT_GE(lowered.top, 0);
    EXPECT_LT(lowered.top, first.top - 2);

    // The keyboard: dB Bottom one step up (-100 to -90 dBu) with the arrow key: the bar falls.
    ClickAt(bottom.CentreX(), bottom.CentreY());
    PressKeys("Up");
    const BarReading raised =
        WaitForBar([&](const BarReading& r) { return r.top > lowered.top + 2; }, "db-bottom-raised");
    EXPECT_GT(raised.top, lowered.top + 2);

    // The keyboard: from the Averages box back to the resolution list, one item down (1/3 to
    // 1/6 octave): the analyzer restarts and the 1 kHz bar narrows.
    ClickAt(averages.CentreX(), averages.CentreY());
    PressKeys("shift+Tab shift+Tab Down");
    const auto narrowed = [&](const BarReading& r) {
        return r.top >= 0 && r.filled > 0 && r.width > 0 && r.width < raised.width * 0.7;
    };
    const BarReading narrower = WaitForBar(narrowed, "sixth-octave");
    EXPECT_TRUE(narrowed(narrower)) << "bar " << narrower.width << " wide at row " << narrower.top << ", was "
                                    << raised.width << "; " << FeederState();

    // Bars to lines through the menu: the 1 kHz level is a line, no bar fill is left.
    PressKeys("alt+s b");
    const auto lines = [](const BarReading& r) { return r.top >= 0 && r.filled == 0; };
    const BarReading drawn = WaitForBar(lines, "lines");
    EXPECT_TRUE(lines(drawn)) << drawn.filled << " pixels of bar fill, curve at row " << drawn.top;

    const std::string settings = EndProgram(viewtest::kQuorvix);
    for (const char* line : {"3_RTA_MAX_DB=1010", "3_RTA_MIN_DB=910", "3_Bars per Octave=6", "3_Bar Mode=0"})
        EXPECT_NE(settings.find(line), std::string::npos) << line << " missing from\n" << settings;
}

// The splash's band of colour, where it is on the display; none while it is not shown.
std::optional<Box> SplashOnScreen(const QImage& shot) {
    constexpr platform::Rgb kBand{52, 86, 140};
    Box band{shot.width(), shot.height(), -1, -1};
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (Is(shot.pixel(x, y), kBand)) {
                ++count;
                band = {std::min(band.left, x), std::min(band.top, y), std::max(band.right, x),
                        std::max(band.bottom, y)};
            }
    if (count < 300 * 60) return std::nullopt;
    return band;
}

TEST_F(ControlsEndToEnd, TheSplashClosesOnAKeyThatDoesNothingElseOrAfterItsTimeAndAboutShowsIt) {
    // Before the program starts: the splash's timer cannot start earlier than this clock.
    const auto launched = Clock::now();
    Start(viewtest::kQuorvix, Settings(SampleRate()), {}, true);
    ASSERT_FALSE(HasFatalFailure());
    const auto waitForSplash = [this](bool shown, std::chrono::seconds limit, const char* name) {
        QImage shot;
        testsupport::waitFor(
            [&] {
                shot = Shot();
                return !shot.isNull() && SplashOnScreen(shot).has_value() == shown;
            },
            limit, nullptr);
        Keep(shot, std::string("splash-") + name);
        return shot.isNull() ? std::optional<Box>{} : SplashOnScreen(shot);
    };

    // At start-up it shows, and goes by itself once its time is up.
    ASSERT_TRUE(waitForSplash(true, 20s, "at-start")) << "no splash at start-up";
    ASSERT_FALSE(waitForSplash(false, 60s, "timed-out")) << "the splash did not go by itself";
    EXPECT_GE(Clock::now() - launched, 10s);

    // About (Help menu by the keyboard) shows it over the main window.
    PressKeys("alt+h a");
    const std::optional<Box> about = waitForSplash(true, 20s, "about");
    ASSERT_TRUE(about) << "About showed no splash";
    EXPECT_NEAR(about->CentreX(), 1200 / 2, 30) << "not centred over the main window";

    // Alt+Space closes it and does nothing else: the analyzer stays stopped until the next one.
    PressKeys("alt+space");
    ASSERT_FALSE(waitForSplash(false, 20s, "closed-by-key")) << "a key did not close the splash";
    Shot();  // a moment for a wrongly started input to show
    EXPECT_FALSE(InputStreamOpen()) << "the key that closed the splash started the analyzer";
    PressKeys("alt+space");
    // Opening the stream on the JACK server can take a loaded machine many seconds.
    EXPECT_TRUE(testsupport::waitFor([this] { return InputStreamOpen(); }, 30s))
        << "Alt+Space did not start the analyzer after the splash";
}

}  // namespace
