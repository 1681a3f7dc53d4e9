// The analyzer from end to end: Quorvix on a private Xvfb display with a
// private JACK dummy server as its sound card, a 1 kHz sine fed into its left input by
// a JACK client of this test, Alt+Space pressed. Within 2 s the 1/3-octave bar
// at 1015.9 Hz must stand at the row of the level the spectrum pipeline
// predicts for that sine (+-0.5 dB); the dB axis spans only 20 dB so that one
// dB is dozens of pixels. The screenshot is kept in $QUORVIX_ARTIFACTS.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/BufferSizing.h"
#include "engine/dsp/SpectrumPipeline.h"
#include "platform/core/ProfileStore.h"
#include "state/AppState.h"
#include "tests/view/ProgramOnScreen.h"
#include "view/ColorSchemes.h"
#include "view/SpectrumLayout.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kSineHz = 1000;
constexpr float kAmplitude = 0.1f;
constexpr int kBandsPerOctave = 3, kSpeedTradeoff = 2;
constexpr int kScheme = 3;          // Green: its background colour appears nowhere else on screen
constexpr int kBandSlot = 50 + 19;  // 905.1..1140.4 Hz

std::string Settings(int rate, std::optional<std::pair<int, int>> dbLimits) {
    std::string ini = "[Application Setup]\n3_Input Sample Rate=" + std::to_string(rate) +
                      "\n3_Output Sample Rate=" + std::to_string(rate) +
                      "\n3_Background Color=" + std::to_string(kScheme) +
                      "\n[RTASetup]\n3_Bars per Octave=3\n3_Speed Tradeoff=2\n3_Bar Mode=1\n"
                      "3_RTA_MIN_F=20\n3_RTA_MAX_F=20000\n";
    if (dbLimits)
        ini += "3_RTA_MIN_DB=" + std::to_string(dbLimits->first + 1000) +
               "\n3_RTA_MAX_DB=" + std::to_string(dbLimits->second + 1000) + "\n";
    ini +=
        "[FFTSetup]\n3_Mode=3\n3_FFTInput=1\n3_Averages=1\n3_FFTWindow=5\n"
        "[WndProperties]\n3_x=0\n3_y=0\n3_width=1200\n3_height=1000\n";
    return ini;
}

// The level the pipeline gives the band for the sine, with the calibration those settings load.
double PredictedLevel(int rate) {
    auto app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
    app->LoadSettings(platform::ProfileStore::fromText(Settings(rate, std::nullopt)));
    const int n = engine::FftSizeFor(kBandsPerOctave, kSpeedTradeoff, 65536);
    std::vector<double> frame(n), work(n), averaged(n / 2), latest(n / 2);
    for (int i = 0; i < n; ++i) frame[i] = kAmplitude * std::sin(2 * M_PI * kSineHz * i / rate);
    std::vector<double> level(engine::kBandSlots, -300), live(engine::kBandSlots, -300);
    double binWidth = 0;
    engine::WindowTables windows;
    engine::SpectrumPipeline pipeline(windows);
    engine::SpectrumSettings s;
    s.inputSampleRate = rate;
    s.fftSize = n;
    s.window = app->m_window;
    s.averages = 1;
    s.inputRunning = true;
    s.voltsFactor = app->m_analyzerVoltsFactor;
    s.dvmLevelCal = app->m_dvmLevelCal;
    s.dcLevel = app->m_dcLevel;
    s.frameSequence = 1;
    engine::SpectrumCounters counters;
    pipeline.ProcessFrame(s, {frame.data(), work.data(), averaged.data(), latest.data()}, counters,
                          {level.data(), live.data(), &binWidth});
    return level[kBandSlot];
}

using EndToEnd = viewtest::ProgramOnScreen;

TEST_F(EndToEnd, SineAtTheInputShowsItsLevelInTheBandOf1kHz) {
    const int rate = SampleRate();
    const double predicted = PredictedLevel(rate);
    ASSERT_TRUE(std::isfinite(predicted) && predicted > -150);
    const int upper = static_cast<int>(std::ceil(predicted)) + 8;
    const int lower = upper - 20;
    Launch([&](int rate) { return Settings(rate, std::pair{lower, upper}); }, kSineHz, kAmplitude);
    if (HasFatalFailure()) return;
    const auto started = Clock::now();

    // Where the bar's top must be, from the plot arithmetic of this view size.
    const platform::Rgb background = view::kScreenColours[kScheme - 1].background;
    const platform::Rgb barFrame = view::kScreenColours[kScheme - 1].curves[0];
    double shown = NAN;
    int expectedRow = -1, shownRow = -1;
    QImage shot;
    while (Clock::now() - started < 2s) {
        shot = Shot();
        if (shot.isNull()) continue;
        std::optional<viewtest::ViewOnScreen> v = viewtest::FindView(shot, background);
        if (!v) continue;
        view::PlotRect plot = view::SpectrumPlotRect(v->width, v->height, false);
        view::FrequencyMapping fm = view::MapFrequencies(plot.left, plot.right, 20, 20000);
        view::LevelMapping lm = view::MapLevels(plot.top, plot.bottom, lower, upper);
        const int mid = (view::TruncPixel(fm.X(905.1) + 0.5) + view::TruncPixel(fm.X(1140.4) + 0.5)) / 2;
        expectedRow = view::TruncPixel(predicted * lm.scale + lm.offset + 0.3);
        shownRow = -1;
        for (int y = view::TruncPixel(plot.top); y < view::TruncPixel(plot.bottom); ++y) {
            QRgb p = shot.pixel(v->left + mid, v->top + y);
            if (qRed(p) == barFrame.r && qGreen(p) == barFrame.g && qBlue(p) == barFrame.b) {
                shownRow = y;
                break;
            }
        }
        if (shownRow < 0) continue;
        shown = (shownRow - lm.offset) / lm.scale;
        if (std::abs(shown - predicted) <= 0.5) break;
    }
    Keep(shot, "quorvix-rta-1khz");
    EXPECT_NEAR(shown, predicted, 0.5) << "bar top at row " << shownRow << ", expected row " << expectedRow;
}

}  // namespace
