// The impedance curves: |Z| of every shown record with its phase, R and X of
// the Workbench, the cursor a click places on a |Z| curve, and its readout.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/dsp/DisplayRounding.h"
#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "state/AppState.h"
#include "view/AppView.h"
#include "view/MarkerReadout.h"
#include "view/RecordNames.h"
#include "view/ViewFonts.h"

using platform::Brush;
using platform::DrawingContext;
using platform::Pen;
using view::TruncPixel;

namespace {

// Memory slots 1..20 of m_z are drawn, but only slots 1 and 2 while the analyzer input runs.
constexpr int kMemories = 20;
constexpr int kMemoriesWhileRunning = 2;  // memories drawn while the analyzer runs
// Bin 0 has no frequency of its own; the passes put it here.
constexpr double kMagnitudeBinZeroHz = 0.1, kPhaseBinZeroHz = 0.001;
// The sums of a column start just above 0.
constexpr double kMagnitudeSumStart = 1e-24, kPartSumStart = 1e-21;
// A click takes the first column from 1 pixel left of it to 50 right of it
// where the curve is at most 10 pixels below the click.
constexpr int kCursorReachLeft = 1, kCursorReachRight = 50;
constexpr double kCursorAbove = 10;
// Indices into the current pen set. Resistance and reactance use 2 and 3, the same colours
// CurveIndexOfSlot gives memory slots 1 and 2.
constexpr int kWorkbenchPen = 0, kWorkbenchPhasePen = 1, kResistancePen = 2, kReactancePen = 3;
constexpr double kRadiansPerTurn = 6.283185;

// The cursor's phase in degrees, rounded decade by decade as it has always been shown.
double ReadoutDegrees(double radians) {
    // Each threshold applies one more rounding, so an angle under 0.1 degrees, and any negative
    // angle, passes all four before the final five-figure rounding.
    double degrees = radians * 360 / kRadiansPerTurn;
    if (degrees < 100) degrees = engine::RoundTo5Significant(degrees);
    if (degrees < 10) degrees = engine::RoundTo4Significant(degrees);
    if (degrees < 1) degrees = engine::RoundTo3Significant(degrees);
    if (degrees < 0.1) degrees = engine::RoundTo2Significant(degrees);
    return engine::RoundTo5Significant(degrees);
}

// Bounds the bins by the record's own FFT size and bin width and by the fixed curve capacity, so a
// bad record gives 0 and every pass that checks for 0 draws nothing.
int PlottableBins(const CDocZ& record) {
    return view::PlottableBins(record.m_fftSize, record.m_binWidth, CDocZ::kCurveCapacity);
}

}  // namespace

// Memories are drawn in slot order and the Workbench last, so it lies on top. Each drawn record
// overwrites notes and m_pCurrentZ, so both end on the last record drawn: the Workbench when
// shown, otherwise the highest visible memory. With nothing drawn, the notes bar gets a single
// space and m_pCurrentZ keeps its old value.
void CAppView::DrawImpedanceCurves(DrawingContext& dc) {
    CAppState& app = *m_pApp;
    std::string_view notes = " ";
    auto draw = [&](CDocZ& record, int pen) {
        WithCurvePen(dc, pen, [&] { DrawImpedanceMagnitude(dc, record); });
        notes = record.m_notes;
        m_pCurrentZ = &record;
    };
    for (int k = 1; k <= kMemories; ++k) {
        CDocZ& memory = m_pDoc->m_z[k];
        if (!memory.m_hasData || !memory.m_visible) continue;
        if (k > kMemoriesWhileRunning && app.m_inputRunning) continue;
        draw(memory, view::CurveIndexOfSlot(k, false));
    }
    // The Workbench last, over the memories.
    CDocZ& wb = m_pDoc->m_z[0];
    if (wb.m_hasData && wb.m_visible) {
        // Resistance and reactance are drawn only for the Workbench, and before its |Z| so the
        // magnitude lies over them.
        if (app.m_plotRealImaginary) DrawResistanceCurve(dc, wb);
        draw(wb, kWorkbenchPen);
    }
    m_host.ShowNotesInNotesBar(notes);
    // This runs after every record has been drawn, so each |Z| pass has already had its chance to
    // claim the pending click in PlaceImpedanceCursor.
    AnswerUnclaimedClick();
    if (!app.m_startingUp) m_pDoc->Context().RefreshParametersBar();
}

void CAppView::DrawImpedanceMagnitude(DrawingContext& dc, CDocZ& record) {
    const int bins = PlottableBins(record);
    if (bins == 0) return;  // an FFT size or bin width no file should hold
    const bool bars = m_pApp->m_barMode != 0;
    const double bottom = m_plotBottom;
    const int left = TruncPixel(m_plotLeft);
    double previousHz = 0;
    view::ForEachColumn(m_binColumns, ImpedanceFrequencyMapping(), record.m_binWidth, kMagnitudeBinZeroHz, bins,
                        kMagnitudeSumStart, record.m_magnitude, record.m_phase, [&](const view::PixelColumn& column) {
                            // The column's rms of |Z| maps linearly to y through m_dbScale and
                            // m_dbOffset.
                            double y = column.rms * m_dbScale + m_dbOffset;
                            // Small values are lifted onto the bottom line; values above the full
                            // scale run on past the top, where the margin fill covers them.
                            if (bottom - y < 4) y += 0.5;
                            // Example with bottom 300: y 297.2 is 2.8 above the bottom, so only
                            // the first lift applies and it becomes 297.7; y 299 becomes 299.5 and
                            // then 300; a y below the plot is pulled back to 300.
                            if (bottom - y < 2) y += 0.5;
                            if (y > bottom) y = bottom;
                            PlaceImpedanceCursor(record, column, y);
                            const int yPixel = TruncPixel(y);
                            if (DrawImpedanceCursorBox(dc, record, column.x, yPixel, previousHz, column.f)) {
                                // The readout follows new data at the cursor's frequency.
                                record.m_markerMagnitude = column.rms;
                                record.m_markerX = column.x;
                            }
                            previousHz = column.f;
                            // In bar mode each column is a vertical line from the bottom.
                            // Otherwise the first column starts at the plot's left edge at its own
                            // height, and later columns join on.
                            if (bars) {
                                dc.MoveTo(column.x, TruncPixel(bottom));
                            } else if (column.first) {
                                dc.MoveTo(left, yPixel);
                            }
                            dc.LineTo(column.x, yPixel);
                        });
    // The Workbench switches to its own phase pen, while a memory draws its phase in the pen its
    // |Z| was drawn with.
    if (record.m_slot == 0) dc.SelectPen((*m_curPens)[kWorkbenchPhasePen]);
    if (m_pApp->m_showPhase) DrawImpedancePhase(dc, record);
    if (record.m_markerSet) DrawImpedanceMarkerReadout(record, dc);
}

// Called once for each column of every |Z| pass. While m_repaintIssued is set, each record's
// cursor is cleared and any pending click is dropped. Otherwise a pending click is claimed by the
// first column near enough, and clearing m_repaintRequest at the end hides the click from every
// later column and record.
void CAppView::PlaceImpedanceCursor(CDocZ& record, const view::PixelColumn& column, double y) {
    if (m_repaintIssued) {
        record.m_markerSet = 0;
        m_repaintRequest = 0;
        return;
    }
    if (!m_repaintRequest) return;
    // Example: a click at (200, 150) accepts columns 199 to 250 whose curve y is below 160, and
    // the pass takes the first of these that it reaches. The click point then snaps onto that
    // column and curve.
    const bool near = m_clickPoint.x >= column.x - kCursorReachRight && m_clickPoint.x <= column.x + kCursorReachLeft &&
                      m_clickPoint.y > y - kCursorAbove;
    if (!near) return;
    auto place = [&] {
        record.m_markerSet = 1;
        record.m_markerFreq = column.f;
        record.m_markerMagnitude = column.rms;
        record.m_markerPhase = column.mean;
        m_clickPoint = {column.x, TruncPixel(y)};
        record.m_markerX = m_clickPoint.x;
        record.m_markerY = m_clickPoint.y;
    };
    if (!record.m_markerSet) {
        place();
    } else {
        // A plain click on the cursor's own column removes it; with Ctrl held it is dragged along.
        if (!m_ctrlKeyState) record.m_markerSet = 0;
        // Without Ctrl, a click on a different column first clears the cursor and then sets it
        // there, so the cursor moves. Only a click at its own frequency leaves it cleared.
        if (column.f != record.m_markerFreq) place();
        Invalidate();
    }
    m_repaintRequest = 0;
}

bool CAppView::DrawImpedanceCursorBox(DrawingContext& dc, const CDocZ& record, int x, int y, double previousHz,
                                      double hz) {
    // The box goes on the column whose range (previous column's f, this column's f] holds the
    // cursor frequency, so at most one column per pass draws it. On paper nothing is drawn and
    // false is returned, so the caller leaves the readout values as they were.
    const bool here = record.m_markerSet && previousHz < record.m_markerFreq && record.m_markerFreq <= hz;
    if (!here || dc.IsPrinting()) return false;
    Pen oldPen = dc.SelectPen(m_blackPen);
    Brush oldBrush = dc.SelectBrush(Brush{{255, 255, 255}});
    // The square runs from 3 units left of and above the point to 5 units right of and below it.
    dc.Rectangle(x - 3, y - 3, x + 5, y + 5);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    return true;
}

// Walks the same columns as the magnitude, reading column.mean as the column's mean phase. Bin 0
// is placed at 0.001 Hz instead of 0.1 Hz, which can put it on a different column from the |Z|
// pass.
void CAppView::DrawImpedancePhase(DrawingContext& dc, CDocZ& record) {
    const int bins = PlottableBins(record);
    if (bins == 0) return;
    const view::PhaseScale scale = view::PhaseScaleFor(m_pApp->m_zPhasePlotMode, m_dbDivisions, m_plotBottom);
    const int left = TruncPixel(m_plotLeft);
    double previousHz = 0;
    view::ForEachColumn(m_binColumns, ImpedanceFrequencyMapping(), record.m_binWidth, kPhaseBinZeroHz, bins,
                        kMagnitudeSumStart, record.m_magnitude, record.m_phase, [&](const view::PixelColumn& column) {
                            // The scale's offset is measured from m_dbOffset. A division count
                            // with no phase scale leaves a and g at 0, so every column lands on
                            // the same row.
                            const int y = scale.Y(column.mean, m_dbOffset);
                            DrawImpedanceCursorBox(dc, record, column.x, y, previousHz, column.f);
                            previousHz = column.f;
                            if (column.first) dc.MoveTo(left, y);
                            dc.LineTo(column.x, y);
                        });
}

void CAppView::DrawResistanceCurve(DrawingContext& dc, CDocZ& record) {
    const int bins = PlottableBins(record);
    // R = |Z| cos(phase), with negatives clamped to 0, goes into m_zWork. The reactance pass then
    // overwrites the same buffer, so R must be drawn before it.
    for (int i = 0; i < bins; ++i) m_zWork[i] = std::max(0.0, record.m_magnitude[i] * std::cos(record.m_phase[i]));
    Pen oldPen = dc.SelectPen((*m_curPens)[kResistancePen]);
    DrawPartCurve(dc, record, 0);
    dc.SelectPen(oldPen);
    DrawReactanceCurve(dc, record);
}

void CAppView::DrawReactanceCurve(DrawingContext& dc, CDocZ& record) {
    const int bins = PlottableBins(record);
    // Zero reactance lies at mid-height.
    const double offset = view::PlotFullScale(m_pApp->m_maxZ) * 0.5;
    // Example: a full scale of 100 ohms puts X = 0 at 50 ohms; X = -50 lands on 0, and anything
    // lower clamps to 0.
    for (int i = 0; i < bins; ++i)
        m_zWork[i] = std::max(0.0, record.m_magnitude[i] * std::sin(record.m_phase[i]) + offset);
    Pen oldPen = dc.SelectPen((*m_curPens)[kReactancePen]);
    DrawPartCurve(dc, record, 1);
    dc.SelectPen(oldPen);
}

// The part values are passed as both the squared and the plain input, so column.rms is the rms of
// the values and the mean goes unused. A y within 2 units of the bottom moves down by bottomLift:
// 0 for resistance and 1 for reactance.
void CAppView::DrawPartCurve(DrawingContext& dc, const CDocZ& record, int bottomLift) {
    const int bins = PlottableBins(record);
    if (bins == 0) return;
    const bool bars = m_pApp->m_barMode != 0;
    const int left = TruncPixel(m_plotLeft), bottom = TruncPixel(m_plotBottom);
    const std::span<const double> values(m_zWork.data(), bins);
    view::ForEachColumn(m_binColumns, ImpedanceFrequencyMapping(), record.m_binWidth, kMagnitudeBinZeroHz, bins,
                        kPartSumStart, values, values, [&](const view::PixelColumn& column) {
                            int y = TruncPixel(column.rms * m_dbScale + m_dbOffset + 0.5);
                            if (m_plotBottom - y < 2) y += bottomLift;
                            if (bars) {
                                dc.MoveTo(column.x, bottom);
                            } else if (column.first) {
                                dc.MoveTo(left, y);
                            }
                            dc.LineTo(column.x, y);
                        });
}

// The box is 70 wide, centred on m_markerX, and 44 tall. It sits 119 above the cursor's y, or 64
// above its phase point, and KeepReadoutInPlot keeps it inside the plot with 71 as the moved
// width. The ohms value is rounded to thousandths and shown with up to four significant figures.
void CAppView::DrawImpedanceMarkerReadout(CDocZ& record, DrawingContext& dc) {
    if (dc.IsPrinting()) return;  // a printed page shows the curves only
    constexpr int kHalfWidth = 35, kMovedWidth = 71, kHeight = 44, kLineHeight = 10;
    // Above the cursor's |Z|, or above its phase point while the phase is shown.
    int top = TruncPixel(record.m_markerY - 119);
    if (m_pApp->m_showPhase) {
        const view::PhaseScale scale = view::PhaseScaleFor(m_pApp->m_zPhasePlotMode, m_dbDivisions, m_plotBottom);
        top = scale.Y(record.m_markerPhase, m_dbOffset) - 64;
    }
    const platform::DcRect box =
        view::KeepReadoutInPlot({record.m_markerX - kHalfWidth, top, record.m_markerX + kHalfWidth, top + kHeight},
                                kMovedWidth, {m_plotLeft, m_plotRight, m_plotTop, m_plotBottom});
    DrawReadout(dc, box,
                {view::RecordName(record.m_slot), view::ReadoutFrequencyText(record.m_markerFreq),
                 platform::formatNumber("%1.4G Ohms", view::RoundToThousandths(record.m_markerMagnitude)),
                 platform::formatNumber("%1.4G Deg", ReadoutDegrees(record.m_markerPhase))},
                view::fonts::kMarkerHeading, kLineHeight, m_curBackBrush);
}
