// The impedance plot's grid, margins, ohms and phase labels, frequency
// labels and frame, on screen and on paper.

#include <algorithm>
#include <string>

#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "state/AppState.h"
#include "view/AppView.h"
#include "view/ViewFonts.h"

using platform::DrawingContext;
using platform::Rgb;
using platform::TextAlign;
using view::TruncPixel;

namespace {

constexpr int kPhaseLabelRight = 3;  // every phase label and "deg" end this far left of the area's edge
constexpr int kZeroRightScreen = 27, kZeroRightPrinted = 85;

}  // namespace

view::FrequencyMapping CAppView::ImpedanceFrequencyMapping() const {
    return {m_pDoc->m_z[0].m_xOrigin, m_pDoc->m_z[0].m_xScale};
}

void CAppView::DrawImpedanceGrid(DrawingContext& dc) {
    // 10 Hz is a major line here, unlike in the spectrum grid.
    static constexpr int kMajorHz[] = {10, 100, 1000, 10000};
    DrawPlotGrid(dc, ImpedanceFrequencyMapping(), m_pApp->m_zMinFreq, m_pApp->m_zMaxFreq, kMajorHz);
}

void CAppView::DrawImpedancePlot(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const bool printing = dc.IsPrinting();
    DrawImpedanceCurves(dc);
    // Curve parts outside the plot are covered.
    FillPlotMargins(dc, printing ? MarginReach{10000, 1200, 800} : MarginReach{m_areaHeight, 300, 200});
    dc.SelectPen(m_curMajorGridPen);
    DrawOhmsAndPhaseLabels(dc);
    DrawFrequencyLabels(dc, ImpedanceFrequencyMapping(), app.m_zMinFreq, app.m_zMaxFreq);

    const int left = TruncPixel(m_plotLeft), right = TruncPixel(m_plotRight);
    const int top = TruncPixel(m_plotTop), bottom = TruncPixel(m_plotBottom);
    dc.SelectPen(m_curFramePen);
    // On screen the last major grid line is the bottom edge.
    dc.MoveTo(printing ? left : right, bottom);
    if (printing) dc.LineTo(right, bottom);
    dc.LineTo(right, top);
    dc.LineTo(left, top);
    dc.LineTo(left, bottom);
    if (printing)
        DrawImpedanceNotesPanel(dc);
    else if (app.m_keyboardStrip)
        DrawPianoKeyboard(dc);
}

void CAppView::DrawOhmsAndPhaseLabels(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const bool printing = dc.IsPrinting();
    const bool landscape = m_printLandscape != 0;
    // The colours of the units: bar colours 0 and 1 of the screen scheme, or of the colour print set on paper.
    const view::ColourSet& unitColours =
        printing ? view::kPrintColour
                 : view::kScreenColours[std::clamp(app.m_backgroundColor, 1, view::kScreenSchemes) - 1];
    // Labels hang this far above their rows.
    const int lift = !printing ? 6 : landscape ? 26 : 32;
    const int n = m_dbDivisions;
    const double fullScale = view::PlotFullScale(app.m_maxZ);
    const double stepPixels = (m_plotBottom - m_plotTop) / n;
    const int top = TruncPixel(m_plotTop);

    dc.SelectFont(!printing   ? view::fonts::kAxisTitle
                  : landscape ? view::fonts::kPrintedImpedanceLandscape
                              : view::fonts::kPrintedImpedancePortrait);
    const TextAlign oldAlign = dc.SetTextAlign(TextAlign::Right);
    const int ohmsX = TruncPixel(m_plotLeft - (printing ? 12 : 1));
    const int firstShift = printing ? 20 : 3, lastShift = printing ? 16 : 3;
    for (int k = 0; k <= n; ++k) {
        const int y =
            TruncPixel(m_plotTop + k * stepPixels - lift) + (k == 0 ? firstShift : 0) - (k == n ? lastShift : 0);
        dc.TextOut(ohmsX, y, view::OhmsLabel(fullScale, k, n));
    }
    const Rgb oldColour = dc.SetTextColor(unitColours.bars[0]);
    if (printing)
        dc.TextOut(TruncPixel(m_plotLeft - 84), top + 28, "Ohms");
    else
        dc.TextOut(TruncPixel(m_plotLeft - 1), top + 6, "Ohms");
    dc.SetTextColor(oldColour);

    if (!app.m_showPhase) {
        dc.SetTextAlign(oldAlign);
        return;
    }
    const view::PhaseScale phase = view::PhaseScaleFor(app.m_zPhasePlotMode, n, m_plotBottom);
    const int right = m_areaWidth - kPhaseLabelRight;
    const int bottom = TruncPixel(m_plotBottom);
    for (int j = phase.firstRow; j <= phase.lastRow; ++j) {
        int y = TruncPixel(m_plotBottom * j / n) - lift;
        if (j == 0) y = top - (printing ? 5 : n == 6 ? 4 : 1);
        const int degrees = phase.DegreesAt(j);
        // A label on the bottom edge (full height, 6 divisions) is raised into the plot.
        if (j == n) y = bottom - (printing ? 2 * lift : 8);
        if (degrees != 0) {
            dc.TextOut(right, y, platform::formatNumber("%d\u00B0", degrees));
            continue;
        }
        dc.TextOut(m_areaWidth - (printing ? kZeroRightPrinted : kZeroRightScreen), y, "0");
        const Rgb textColour = dc.SetTextColor(unitColours.bars[1]);
        dc.TextOut(right, y, "deg");
        dc.SetTextColor(textColour);
    }
    dc.SetTextAlign(oldAlign);
}
