// The oscilloscope from end to end: a 1 kHz sine at the left input of Quorvix
// in the oscilloscope display at 0.2 ms/div (two periods across the screen).
// The trace must stand still (two screenshots about a second apart are the
// same in the trace area), start on its rising edge at the centre line, and
// the meter panel must read the sine's level in dBu within 0.1 dB. The
// meter's value is read by drawing candidate texts the way the view draws
// them and finding the one that matches the screen.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/NumberText.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/ImageSurface.h"
#include "state/AppState.h"
#include "tests/support/WaitFor.h"
#include "tests/view/ProgramOnScreen.h"
#include "view/ColorSchemes.h"
#include "view/ViewFonts.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kSineHz = 1000;
constexpr float kAmplitude = 0.1f;
constexpr int kScheme = 3;  // Green: its background colour appears nowhere else on screen
const view::ColourSet& kColours = view::kScreenColours[kScheme - 1];
// The meter panel's rows on screen in the oscilloscope display: values at x 5,
// the dBu peak in row 1 and the rms in row 2 (the mV meter is off).
constexpr int kValueX = 5, kRmsRowY = 31, kValueWidth = 100, kRowHeight = 31;
constexpr int kMeterRows = 100, kScaleRows = 20;  // kept out of the trace area

std::string Settings(int rate) {
    return "[Application Setup]\n3_Input Sample Rate=" + std::to_string(rate) +
           "\n3_Output Sample Rate=" + std::to_string(rate) + "\n3_Background Color=" + std::to_string(kScheme) +
           "\n[FFTSetup]\n3_Mode=1\n"
           "[ScopeSetup]\n3_ScopeInput=1\n3_msec_per_div=20\n3_volts_per_div=200\n3_Trig_L_Ch=1\n"
           "[MeterSetup]\n3_Disp_Lvl_in_mV=0\n3_Disp_Lvl_in_dB=1\n3_Disp_CrstFact_in_mVmV=0\n"
           "3_Disp_CrstFact_in_dB=1\n"
           "[WndProperties]\n3_x=0\n3_y=0\n3_width=1200\n3_height=1000\n";
}

// Pixel by pixel (QImage's own comparison also weighs colour-space tags).
bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

QImage TraceArea(const QImage& shot, const viewtest::ViewOnScreen& v) {
    return shot.copy(v.left, v.top + kMeterRows, v.width, v.height - kMeterRows - kScaleRows);
}

// Rows of the trace's colour in a column of the view.
std::vector<int> TraceRows(const QImage& shot, const viewtest::ViewOnScreen& v, int x) {
    std::vector<int> rows;
    const QRgb trace = qRgb(kColours.curves[0].r, kColours.curves[0].g, kColours.curves[0].b);
    for (int y = kMeterRows; y < v.height - kScaleRows; ++y)
        if ((shot.pixel(v.left + x, v.top + y) & 0xFFFFFF) == (trace & 0xFFFFFF)) rows.push_back(y);
    return rows;
}

// The meter's text for a level, drawn as the view draws it.
QImage MeterText(const std::string& text) {
    platform::ImageSurface surface(kValueWidth, kRowHeight);
    surface.FillRect({0, 0, kValueWidth, kRowHeight}, platform::Brush{kColours.background});
    surface.SetTextColor(kColours.text);
    surface.SelectFont(view::fonts::kMeterValue);
    surface.TextOut(0, 0, text);
    return surface.Image().copy();
}

using ScopeEndToEnd = viewtest::ProgramOnScreen;

TEST_F(ScopeEndToEnd, SineStandsStillOnItsTriggerAndTheMeterReadsItsLevel) {
    auto app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
    app->LoadSettings(platform::ProfileStore::fromText(Settings(SampleRate())));
    const double rmsMv = kAmplitude / std::sqrt(2.0) * app->m_dvmLevelCal;
    const double predictedDbu = 20 * std::log10(rmsMv / (app->m_zeroDbuVolts * 1000));

    Launch(Settings, kSineHz, kAmplitude);
    if (HasFatalFailure()) return;

    // Two captures about a second apart that show the same sine; the level on the meter 10 s later at most.
    const auto deadline = Clock::now() + 20s;
    const auto showsSine = [](const QImage& shot, const viewtest::ViewOnScreen& v) {
        const std::vector<int> crest = TraceRows(shot, v, v.width / 8);
        return !crest.empty() && v.height / 2 - crest.front() > v.height / 10;
    };
    QImage shot, earlier;
    std::optional<viewtest::ViewOnScreen> v;
    Clock::time_point earlierAt;
    const bool still = testsupport::waitFor(
        [&] {
            Feed();
            shot = Shot();
            if (shot.isNull() || !(v = viewtest::FindView(shot, kColours.background)) || !showsSine(shot, *v)) {
                earlier = QImage();
                return false;
            }
            bool same = false;
            if (earlier.isNull() || earlier.size() != TraceArea(shot, *v).size()) {
                earlier = TraceArea(shot, *v);
                earlierAt = Clock::now();
            } else if (Clock::now() - earlierAt >= 1s) {
                same = SamePixels(TraceArea(shot, *v), earlier);
                earlier = TraceArea(shot, *v);
                earlierAt = Clock::now();
            }
            return same;
        },
        deadline - Clock::now(), nullptr);
    Keep(shot, "quorvix-scope-1khz");
    ASSERT_TRUE(still) << "the trace did not stand still; the sine feeder: " << FeederState();

    // The trace starts at the centre line and rises: a quarter period on
    // (an eighth of the screen) it is at its crest, 0.216 H above the centre.
    const int centre = v->height / 2;
    const std::vector<int> start = TraceRows(shot, *v, 1);
    ASSERT_FALSE(start.empty());
    EXPECT_LE(std::abs(start.front() - centre), 12) << "the trace starts at row " << start.front();
    const std::vector<int> crest = TraceRows(shot, *v, v->width / 8);
    ASSERT_FALSE(crest.empty());
    EXPECT_NEAR(centre - crest.front(), 0.216 * v->height, 0.02 * v->height) << "the sine feeder: " << FeederState();

    // The rms level in dBu: the candidate text within 0.1 dB that the screen shows.
    std::optional<double> shown;
    testsupport::waitFor(
        [&] {
            const QImage meter = shot.copy(v->left + kValueX, v->top + kRmsRowY, kValueWidth, kRowHeight);
            for (int step = -1000; step <= 1000 && !shown; ++step) {
                const double level = predictedDbu + step * 0.0001;
                const std::string text = platform::formatNumber(level <= -10 ? "%2.3f" : "%2.4f", level);
                if (SamePixels(MeterText(text), meter)) shown = level;
            }
            return shown.has_value();
        },
        deadline + 10s - Clock::now(),
        [&] {  // the level may still be settling
            Feed();
            shot = Shot();
        });
    Keep(shot, "quorvix-scope-meters");
    ASSERT_TRUE(shown.has_value()) << "the meter shows no level within 0.1 dB of " << predictedDbu;
    EXPECT_NEAR(*shown, predictedDbu, 0.1);
}

}  // namespace
