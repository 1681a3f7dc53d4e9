// The product logo at the top right of every shown frame and printed page:
// the analyzer's name in two runs, a serif one in the text colour and an
// italic heavy one in the logo red; the test system's name in one red run.
// On paper the logo sets the 10000 x 10000 mapping the title block then uses,
// and the version stands under the name.

#include <algorithm>
#include <array>
#include <span>

#include "state/AppState.h"
#include "view/AppView.h"
#include "view/PageMapping.h"

using platform::DrawingContext;
using platform::Font;
using platform::Rgb;
using view::TruncPixel;

namespace {

constexpr Rgb kLogoRed{255, 0, 50};
constexpr Rgb kBlack{0, 0, 0};
// The colour of the serif run on screen, by scheme (1..5).
constexpr std::array<Rgb, view::kScreenSchemes> kScreenLogoColours{
    {{200, 200, 200}, {100, 100, 100}, {210, 210, 210}, {80, 80, 80}, {210, 210, 210}}};

// Which text a run shows and in which colour: Plain in the scheme's logo
// colour (black on paper), Brand in the logo red (on paper only when printing
// in colour), Version in black.
enum class Run { Plain, Brand, Version };

struct LogoRun {
    Run kind;
    std::string_view text;
    Font font;
    double dx;  // from x0, in average character widths of the measuring font
    int dy;     // from y0, in logical units
};

struct LogoLayout {
    Font measure;                   // w is its average character width
    double rightScope, rightOther;  // x0 = right edge - this x w
    int y0Scope, y0Other;           // screen: y0 = plot top - this; paper: y0 itself
    double boxLeft, boxRight;       // the box's sides from x0, in w
    int boxTop, boxBottom;          // and its other corners from y0
    std::span<const LogoRun> runs;
};

const Font kSerif21{"Times New Roman", 21};
const Font kSerif420{"Times New Roman", 420};

const LogoRun kAnalyzerScreenRuns[] = {{Run::Plain, "Quor", kSerif21, -1.6, 4},
                                       {Run::Brand, "vix", {"Arial Black", 20, platform::kFontNormal, true}, 3.3, 0}};
const LogoRun kAnalyzerLandscapeRuns[] = {
    {Run::Plain, "Quor", kSerif420, -1.5, 407},
    {Run::Brand, "vix", {"Arial Black", 380, platform::kFontNormal, true}, 3.2, 470},
    {Run::Version, "", {"Times New Roman", 140}, 7.2, 630}};
const LogoRun kAnalyzerPortraitRuns[] = {
    {Run::Plain, "Quor", kSerif420, -1.5, 407},
    {Run::Brand, "vix", {"Arial Black", 380, platform::kFontNormal, true}, 3.2, 455},
    {Run::Version, "", {"Times New Roman", 140}, 7.2, 630}};
const LogoRun kTestSystemScreenRuns[] = {
    {Run::Brand, "Kelb", {"Arial Black", 20, platform::kFontNormal, true}, 2.7, 0}};
const LogoRun kTestSystemLandscapeRuns[] = {
    {Run::Brand, "Kelb", {"Arial Black", 300, platform::kFontNormal, true}, 3.3, 440},
    {Run::Version, "", {"Times New Roman", 105}, 7.7, 550}};
const LogoRun kTestSystemPortraitRuns[] = {
    {Run::Brand, "Kelb", {"Arial Black", 380, platform::kFontNormal, true}, 1.8, 485},
    {Run::Version, "", {"Times New Roman", 140}, 7.3, 610}};

// [edition: analyzer, test system][screen, landscape, portrait]
const LogoLayout kLayouts[2][3] = {
    {{kSerif21, 8.6, 9.5, 3, 2, -1.97, 9.4, 4, 24, kAnalyzerScreenRuns},
     {kSerif420, 12, 11.2, 7910, 7870, -1.97, 9.1, 395, -30, kAnalyzerLandscapeRuns},
     {kSerif420, 14.7, 14.1, 8380, 8330, -1.97, 9.1, 395, -30, kAnalyzerPortraitRuns}},
    {{kSerif21, 9.65, 10.7, 3, 2, 2.5, 10.4, 4, 24, kTestSystemScreenRuns},
     {kSerif420, 12, 13.2, 7910, 7870, 3.2, 9, 70, 395, kTestSystemLandscapeRuns},
     {kSerif420, 14.7, 17, 8380, 8330, 2, 9.1, -30, 410, kTestSystemPortraitRuns}},
};

int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

void CAppView::DrawOverlay(DrawingContext& dc) { DrawLogo(dc); }

void CAppView::DrawLogo(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const bool paper = dc.IsPrinting();
    const bool scope = app.m_displayMode == kScopeDisplay;
    const LogoLayout& layout = kLayouts[app.IsTestSystem() ? 1 : 0][!paper ? 0 : m_printLandscape ? 1 : 2];

    // On screen the logo hangs from the plot's top right corner, on paper from the page's.
    const double right = paper ? view::kLogoWindowExtent : m_plotRight;
    const int lift = scope ? layout.y0Scope : layout.y0Other;
    const int y0 = paper ? lift : TruncPixel(m_plotTop - lift);
    if (paper) {
        dc.SetMapMode(platform::MapMode::Anisotropic);
        dc.SetWindowOrg(0, 0);
        dc.SetWindowExt(view::kLogoWindowExtent, view::kLogoWindowExtent);
        view::SetViewport(dc, view::LogoViewport(m_printLandscape != 0, m_printHorzRes, m_printVertRes));
    }
    const Font oldFont = dc.SelectFont(layout.measure);
    const double w = dc.GetTextMetrics().averageCharWidth;
    const int x0 = Trunc(right - (scope ? layout.rightScope : layout.rightOther) * w);

    dc.FillRect(
        {Trunc(x0 + layout.boxLeft * w), y0 + layout.boxTop, Trunc(x0 + layout.boxRight * w), y0 + layout.boxBottom},
        paper ? m_curPlotBrush : m_curBackBrush);
    const int scheme = std::clamp(app.m_backgroundColor, 1, view::kScreenSchemes);
    const Rgb oldColour = dc.TextColor();
    const platform::TextAlign oldAlign = dc.SetTextAlign(platform::TextAlign::Left);
    for (const LogoRun& run : layout.runs) {
        Rgb colour = paper ? kBlack : kScreenLogoColours[scheme - 1];
        if (run.kind == Run::Brand && (!paper || app.m_printInColor)) colour = kLogoRed;
        dc.SetTextColor(colour);
        dc.SelectFont(run.font);
        dc.TextOut(Trunc(x0 + run.dx * w), y0 + run.dy, run.kind == Run::Version ? app.m_version : run.text);
    }
    dc.SetTextColor(oldColour);
    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
}
