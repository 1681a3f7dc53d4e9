/*
 * Keeps at most one splash window alive in a file-scope owner and draws its picture.
 * ShowSplashScreen creates the CSplashWnd and hands a platform::SplashWindow a fixed-size paint
 * callback, the timeout and a second callback that releases the owner. That release happens only
 * while the owner still holds the same instance, so an older window's callback cannot destroy a
 * newer splash. HideSplashScreen only asks the window to close, while DestroySplashScreen drops
 * the owner at once. OnPaint picks the edition's colours and texts from the app state and draws
 * the band, the bars, the name and the version.
 */
#include "shell/frame/SplashWnd.h"

#include "state/AppState.h"

#include <string>

// Nonzero lets ShowSplashScreen go ahead; it starts enabled.
int g_splashEnabled = 1;

namespace {

// Sole owner of the open splash; Current() returns it and it is null when none exists.
std::unique_ptr<CSplashWnd> g_pSplashWnd;

using platform::DcRect;
using platform::Rgb;

// The edition's picture: a light one for the analyzer, a dark one for the test system.
struct SplashLook {
    Rgb background, band, bars, title, text;
    const char* name;
    const char* subtitle;
};
// Colours in field order: background, band, bars, title, text; then name and subtitle.
constexpr SplashLook kAnalyzerLook{{232, 236, 242},           {52, 86, 140}, {96, 170, 96},
                                   {255, 255, 255},           {65, 65, 65},  "Quorvix",
                                   "Real-Time Audio Analyzer"};
constexpr SplashLook kTestSystemLook{{38, 42, 50},    {150, 36, 36}, {220, 170, 60},           {255, 255, 255},
                                     {210, 210, 210}, "Kelb",        "Loudspeaker Test System"};

// Every splash text is drawn with the same options apart from alignment.
void Text(platform::DrawingContext& dc, std::string_view text, const DcRect& box, platform::TextAlign align) {
    dc.DrawText(text, box, {false, 0, align});
}

}  // namespace

void CSplashWnd::ShowSplashScreen(const CAppState& app, platform::FrameWindow* parent) {
    // A second call while a splash exists leaves the first one as it is.
    if (!g_splashEnabled || g_pSplashWnd) return;
    g_pSplashWnd = std::make_unique<CSplashWnd>();
    // Both lambdas keep raw pointers: `app` must outlive the window because every repaint reads
    // it, and `self` only identifies this instance.
    const CAppState* state = &app;
    CSplashWnd* self = g_pSplashWnd.get();
    g_pSplashWnd->m_window = std::make_unique<platform::SplashWindow>(
        parent,
        platform::SplashPicture{kWidth, kHeight, [state](platform::DrawingContext& dc) { OnPaint(*state, dc); }},
        kTimeoutMs, [self] {
            // A newer splash may own the slot by now, so only the matching instance is released.
            if (g_pSplashWnd.get() == self) g_pSplashWnd.reset();
        });
}

void CSplashWnd::HideSplashScreen() {
    // Only closes the window; g_pSplashWnd itself is not reset here.
    if (g_pSplashWnd) g_pSplashWnd->m_window->close();
}

// Destroys the CSplashWnd and, with it, the window it owns.
void CSplashWnd::DestroySplashScreen() { g_pSplashWnd.reset(); }

CSplashWnd* CSplashWnd::Current() { return g_pSplashWnd.get(); }

void CSplashWnd::OnPaint(const CAppState& app, platform::DrawingContext& dc) {
    const SplashLook& look = app.IsTestSystem() ? kTestSystemLook : kAnalyzerLook;
    dc.FillRect({0, 0, kWidth, kHeight}, {look.background});
    // Coloured band from y 40 to 170, across the full 608-pixel width.
    dc.FillRect({0, 40, kWidth, 170}, {look.band});
    // A spectrum's bars rising through the band.
    for (int i = 0; i < 24; ++i) {
        const int left = 330 + i * 11;
        // i*37 % 90 lies in 0..89, so tops run from 41 to 130; i=0 gives 130, i=1 gives 93, i=3
        // (111 % 90 = 21) gives 109.
        const int top = 150 - (i * 37 % 90) - 20;
        dc.FillRect({left, top, left + 8, 170}, {look.bars});
    }
    dc.SetTextColor(look.title);
    dc.SelectFont({"Arial", 52, platform::kFontBold});
    // Title and subtitle boxes end at x 330, where the first bar begins.
    Text(dc, look.name, {24, 58, 330, 120}, platform::TextAlign::Left);
    dc.SelectFont({"Arial", 20, platform::kFontNormal});
    Text(dc, look.subtitle, {26, 122, 330, 148}, platform::TextAlign::Left);

    dc.SetTextColor(look.text);
    dc.SelectFont({"Arial", 11, platform::kFontNormal});
    // The label is right-aligned to x 272 and the version starts at x 288, leaving a 16-pixel gap.
    Text(dc, "Version No.:", {100, 266, 272, 279}, platform::TextAlign::Right);
    Text(dc, app.m_version, {288, 266, 600, 292}, platform::TextAlign::Left);
    if (!app.IsTestSystem()) {
        Text(dc, "This program is protected by copyright.", {8, 318, 272, 331}, platform::TextAlign::Left);
        Text(dc, "Measurements are only as good as the", {8, 331, 272, 344}, platform::TextAlign::Left);
        Text(dc, "calibration of the sound device behind them.", {8, 344, 272, 357}, platform::TextAlign::Left);
    }
}
