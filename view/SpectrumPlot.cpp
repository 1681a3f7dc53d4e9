// The spectrum plots' layout, grid and axes.

#include <algorithm>
#include <cmath>

#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "state/AppState.h"
#include "view/AppView.h"
#include "view/PageMapping.h"
#include "view/ViewFonts.h"

using platform::DcRect;
using platform::DrawingContext;
using platform::TextAlign;
using view::TruncPixel;

namespace {

// The frequency range in Hz (fLow to fHigh) and the level range in dB (lower to upper) of the
// spectrum plot being drawn.
struct SpectrumLimits {
    double fLow, fHigh, lower, upper;
};

// The FFT display has limits of its own; the RTA and the array simulation share the RTA's.
SpectrumLimits LimitsOf(const CAppState& app) {
    if (app.m_displayMode == kFftDisplay) return {app.m_fftMinFreq, app.m_fftMaxFreq, app.m_fftMinDb, app.m_fftMaxDb};
    return {app.m_rtaMinFreq, app.m_rtaMaxFreq, app.m_rtaMinDb, app.m_rtaMaxDb};
}

}  // namespace

// Maps levels between `top` and m_plotBottom, using the dB limits of the current display mode.
// ComputeSpectrumLayout passes m_plotTop.
view::LevelMapping CAppView::LevelMappingFrom(double top) const {
    SpectrumLimits lim = LimitsOf(*m_pApp);
    return view::MapLevels(top, m_plotBottom, lim.lower, lim.upper);
}

// Reads the x mapping that ComputeSpectrumLayout stores in the Workbench record, so it holds only
// after a layout pass.
view::FrequencyMapping CAppView::WorkbenchFrequencyMapping() const { return {Rta(0).m_xOrigin, Rta(0).m_xScale}; }

void CAppView::ComputeSpectrumLayout() {
    // An empty draw rectangle falls back to the whole client area.
    if (m_drawRect.Width() <= 0 || m_drawRect.Height() <= 0) m_drawRect = {0, 0, m_clientSize.cx, m_clientSize.cy};
    const int w = m_drawRect.Width(), h = m_drawRect.Height();
    view::PlotRect r = view::SpectrumPlotRect(w, h, m_pApp->m_keyboardStrip != 0);
    m_plotLeft = r.left;
    m_plotRight = r.right;
    m_plotTop = r.top;
    m_plotBottom = r.bottom;
    m_areaLeft = 0;
    m_areaWidth = w;
    m_areaTop = 0;
    m_areaHeight = h;
    m_plotHeight = TruncPixel(m_plotBottom - 2);

    SpectrumLimits lim = LimitsOf(*m_pApp);
    // The number of dB divisions follows from the span of the level limits and the plot height.
    m_dbDivisions = view::DbDivisions(lim.upper - lim.lower, m_plotHeight, true);
    view::FrequencyMapping fm = view::MapFrequencies(m_plotLeft, m_plotRight, lim.fLow, lim.fHigh);
    // The Workbench record keeps the frequency mapping, and WorkbenchFrequencyMapping hands it to
    // the grid and the labels.
    Rta(0).m_xOrigin = fm.x0;
    Rta(0).m_xScale = fm.k;
    view::LevelMapping lm = LevelMappingFrom(m_plotTop);
    m_dbOffset = lm.offset;
    m_dbScale = lm.scale;
    m_labelRow = TruncPixel(m_plotBottom + 2);
}

// Lays out the plot for the impedance data. When printing, the area to clear is four times the
// draw rectangle. The divisions and the level mapping are first taken from the RTA dB limits. In
// impedance display mode both are replaced by a scale whose full-scale value is derived from
// m_maxZ. The frequency mapping goes to m_z[0].
void CAppView::ComputeImpedanceLayout(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    if (m_drawRect.Width() <= 0 || m_drawRect.Height() <= 0) m_drawRect = {0, 0, m_clientSize.cx, m_clientSize.cy};
    const int w = m_drawRect.Width(), h = m_drawRect.Height();
    const bool printing = dc.IsPrinting();
    view::PlotRect r = view::ImpedancePlotRect(w, h, app.m_keyboardStrip != 0, printing);
    m_plotLeft = r.left;
    m_plotRight = r.right;
    m_plotTop = r.top;
    m_plotBottom = r.bottom;
    m_areaLeft = m_areaTop = 0;
    m_areaWidth = printing ? 4 * w : w;
    m_areaHeight = printing ? 4 * h : h;
    m_plotHeight = TruncPixel(m_plotBottom - m_plotTop);

    m_dbDivisions = view::DbDivisions(app.m_rtaMaxDb - app.m_rtaMinDb, h, false);
    view::FrequencyMapping fm = view::MapFrequencies(m_plotLeft, m_plotRight, app.m_zMinFreq, app.m_zMaxFreq);
    m_pDoc->m_z[0].m_xOrigin = fm.x0;
    m_pDoc->m_z[0].m_xScale = fm.k;
    view::LevelMapping lm = view::MapLevels(m_plotTop, m_plotBottom, app.m_rtaMinDb, app.m_rtaMaxDb);
    m_labelRow = TruncPixel(m_plotBottom + 2);
    if (app.m_displayMode == kImpedanceDisplay) {
        const double fullScale = view::PlotFullScale(app.m_maxZ);
        m_dbDivisions = view::ImpedanceDivisions(fullScale);
        lm = view::MapImpedance(m_plotTop, m_plotBottom, fullScale);
    }
    m_dbOffset = lm.offset;
    m_dbScale = lm.scale;
}

void CAppView::DrawSpectrumGrid(DrawingContext& dc) {
    SpectrumLimits lim = LimitsOf(*m_pApp);
    // These frequencies get the major pen. Every other grid frequency gets the minor pen.
    static constexpr int kMajorHz[] = {100, 1000, 10000};
    DrawPlotGrid(dc, WorkbenchFrequencyMapping(), lim.fLow, lim.fHigh, kMajorHz);
}

void CAppView::DrawPlotGrid(DrawingContext& dc, const view::FrequencyMapping& fm, double fLow, double fHigh,
                            std::span<const int> majorHz) {
    const int y0 = TruncPixel(m_plotTop);
    const int bottom = TruncPixel(m_plotBottom);
    platform::Pen oldPen = dc.SelectPen(m_curMinorGridPen);

    // Limits that are not grid frequencies keep the indexes of the previous frame.
    for (int i = 1; i < static_cast<int>(view::kGridFrequencies.size()); ++i) {
        // The search starts at index 1, so entry 0 never becomes the first line. It stops at
        // fHigh, so an fLow listed after fHigh is not found.
        if (view::kGridFrequencies[i] == fLow) m_gridFirst = i;
        if (view::kGridFrequencies[i] == fHigh) {
            m_gridLast = i;
            break;
        }
    }
    for (int i = m_gridFirst; i <= m_gridLast; ++i) {
        const int hz = view::kGridFrequencies[i];
        const bool major = std::find(majorHz.begin(), majorHz.end(), hz) != majorHz.end();
        dc.SelectPen(major ? m_curMajorGridPen : m_curMinorGridPen);
        // Adding 0.5 before truncating rounds a non-negative x to the nearest pixel.
        const int x = TruncPixel(fm.X(hz) + 0.5);
        dc.MoveTo(x, y0);
        dc.LineTo(x, bottom);
    }

    const int left = TruncPixel(m_plotLeft), right = TruncPixel(m_plotRight);
    const int n = m_dbDivisions;
    // Draws count + 1 evenly spaced lines from y0 down, using integer division. For example,
    // m_plotHeight 400 and count 10 give y0, y0 + 40, and so on up to y0 + 400.
    auto rows = [&](int count, const platform::Pen& pen) {
        dc.SelectPen(pen);
        for (int i = 0; i <= count; ++i) {
            const int y = y0 + (i * m_plotHeight) / count;
            dc.MoveTo(left, y);
            dc.LineTo(right, y);
        }
    };
    // The minor rows (five per division) are drawn first, so the major rows lie over them where
    // the two coincide.
    rows(5 * n, m_curMinorGridPen);
    rows(n, m_curMajorGridPen);
    dc.SelectPen(oldPen);
}

// Paints the background brush below, left of, right of and above the plot, reaching as far as
// `reach` says. This covers any curve that has been drawn past the frame.
void CAppView::FillPlotMargins(DrawingContext& dc, const MarginReach& reach) {
    const platform::Brush& back = m_curBackBrush;
    dc.FillRect({m_areaLeft - 1, TruncPixel(m_plotBottom + 1), m_areaWidth, reach.belowBottom}, back);
    dc.FillRect({m_areaLeft - reach.sides, m_areaTop, TruncPixel(m_plotLeft), m_areaHeight}, back);
    dc.FillRect({TruncPixel(m_plotRight + 1), m_areaTop, m_areaWidth + 300, m_areaHeight}, back);
    dc.FillRect({m_areaLeft - 300, TruncPixel(m_plotTop - reach.above), m_areaWidth + 300, TruncPixel(m_plotTop)},
                back);
}

void CAppView::DrawFrequencyLabels(DrawingContext& dc, const view::FrequencyMapping& fm, double fLow, double fHigh) {
    // On a draw rectangle 280 wide or narrower, no frequency labels are drawn. Unlike the grid
    // search, this search starts at index 0.
    if (m_drawRect.Width() <= 280) return;
    for (int i = 0; i < static_cast<int>(view::kFrequencyLabels.size()); ++i) {
        if (view::kFrequencyLabels[i].hz == fLow) m_labelFirst = i;
        if (view::kFrequencyLabels[i].hz == fHigh) {
            m_labelLast = i;
            break;
        }
    }
    TextAlign oldAlign = dc.SetTextAlign(TextAlign::Center);
    for (int i = m_labelFirst; i <= m_labelLast; ++i) {
        const view::FrequencyLabel& label = view::kFrequencyLabels[i];
        dc.TextOut(TruncPixel(fm.X(label.hz) + 0.5), m_labelRow, label.text);
    }
    dc.SetTextAlign(oldAlign);
}

void CAppView::DrawSpectrumAxes(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const bool paper = dc.IsPrinting();
    const int left = TruncPixel(m_plotLeft), right = TruncPixel(m_plotRight);
    const int y0 = TruncPixel(m_plotTop);
    const int bottom = TruncPixel(m_plotBottom);

    // The curves may reach past the plot: the margins are cleared around it.
    FillPlotMargins(dc, {m_areaHeight, 300, 200});
    dc.SelectPen(m_curMajorGridPen);

    // Where the dB labels stand: right-aligned left of the plot, each lifted
    // to centre on its row, the first moved down and the last up into the plot.
    struct DbLabels {
        const platform::Font& font;
        int right, lift, firstDown, lastUp;
        int dbuRight, splRight, unitDown;
    };
    // The first set of offsets is for the screen, the second for paper. A landscape printout uses
    // the smaller axis font.
    const DbLabels labels =
        !paper ? DbLabels{view::fonts::kAxisTitle, 1, 6, 3, 3, 18, 1, 6}
               : DbLabels{m_printLandscape ? view::fonts::kAxisLabels : view::fonts::kLargeAxis, 3, 8, 5, 4, 21, 21, 7};
    SpectrumLimits lim = LimitsOf(app);
    const int n = m_dbDivisions;
    // For example, limits of -60 to +20 dB with n = 8 give a step of 10. The labels then read 20,
    // 10, and so on down to -60, each raised by the SPL offset in SPL mode.
    const double step = (lim.upper - lim.lower) / n;
    const double splShift = app.m_splMode ? app.m_splOffsetInt : 0;
    const double dbStepPixels = (m_plotBottom - y0) / n;
    dc.SelectFont(labels.font);
    dc.SetTextAlign(TextAlign::Right);
    for (int k = 0; k <= n; ++k) {
        // Each label is lifted to centre on its row. The top label is moved down by firstDown and
        // the bottom one up by lastUp, so both stay inside the plot's height.
        int y = TruncPixel(y0 + k * dbStepPixels - labels.lift) + (k == 0 ? labels.firstDown : 0) -
                (k == n ? labels.lastUp : 0);
        dc.TextOut(TruncPixel(m_plotLeft - labels.right), y,
                   platform::formatNumber("%5.0f", lim.upper - k * step + splShift));
    }
    // The unit name stands just below the top edge, at an offset that differs between SPL mode and
    // dBu.
    if (app.m_splMode)
        dc.TextOut(TruncPixel(m_plotLeft - labels.splRight), y0 + labels.unitDown, "dB SPL");
    else
        dc.TextOut(TruncPixel(m_plotLeft - labels.dbuRight), y0 + labels.unitDown, "dBu");

    DrawFrequencyLabels(dc, WorkbenchFrequencyMapping(), lim.fLow, lim.fHigh);

    // The frame is drawn after the margins are filled, so the fill does not cover it.
    dc.SelectPen(m_curFramePen);
    dc.MoveTo(left, bottom);
    dc.LineTo(right, bottom);
    dc.LineTo(right, y0);
    dc.LineTo(left, y0);
    dc.LineTo(left, bottom);

    if (!paper) return;
    // The notes panel is drawn only on paper. On a landscape page it changes the mapping through
    // MapNotesPanel, so the saved viewport is restored afterwards.
    DrawSpectrumNotesPanel(dc);
    if (m_printLandscape) view::SetViewport(dc, m_savedViewport);
}
