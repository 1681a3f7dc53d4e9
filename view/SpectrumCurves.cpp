// The RTA curves: every shown record as bars or as a line through the band
// centres, the live line of peak hold, the band marker and its readout.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/InputCapture.h"
#include "engine/dsp/BandTables.h"
#include "memories/AppDoc.h"
#include "memories/RecordIo.h"
#include "platform/core/NumberText.h"
#include "state/AppState.h"
#include "view/AppView.h"
#include "view/MarkerReadout.h"
#include "view/RecordNames.h"
#include "view/ViewFonts.h"

using platform::Brush;
using platform::DrawingContext;
using platform::Pen;
using platform::TextAlign;
using view::TruncPixel;

namespace {

constexpr platform::Rgb kBlack{0, 0, 0};
constexpr platform::Rgb kWhite{255, 255, 255};
constexpr int kMemoriesWhileRunning = 2;  // memories drawn while the analyzer runs
constexpr int kLineHitDistance = 12;      // pixels between a click and a line-mode band

const engine::BandBlock& BlockOf(int barsPerOctave) {
    const engine::BandBlock* block = engine::BandBlockFor(barsPerOctave);
    return block ? *block : engine::kBandBlocks[1];  // an unknown resolution draws 1/3 octave
}

// The band range of a record's curve between the frequency limits: first and
// last band value of the block, never outside the values the analyzer fills.
struct BandRange {
    int first, last;
};

// Walks i past every centre below fLow, so centre i is the first at or above it; band value i sits
// on centre i + 1, so i - 1 is the band on that centre. Octave blocks take i - 1 below 20 Hz and i
// - 2 otherwise; other blocks take i and i - 1. Example with 1/3 octave centres 16, 20, 25 at i =
// 1, 2, 3 and fLow 20: i stops at 2 and first is 1, the band on 20 Hz. The fHigh walk ends one
// band earlier above 20 kHz, and a range with first above last draws nothing.
BandRange BandsBetween(const engine::BandBlock& block, const double* centres, int fLow, int fHigh) {
    auto centre = [&](int i) { return centres[i]; };
    int i = 0;
    while (i < block.count && centre(i) < fLow) ++i;
    int first = block.bandsPerOctave == 1 ? (fLow < 20 ? i - 1 : i - 2) : (fLow < 20 ? i : i - 1);
    while (i < block.count && centre(i) < fHigh) ++i;
    int last = fHigh > 20000 ? i - 2 : i - 1;
    return {std::max(first, 0), std::min(last, block.valueCount - 1)};
}

}  // namespace

// Memories are drawn first and the Workbench last, so the Workbench lies on top and m_pCurrentRta
// ends on the last record drawn. The notes bar shows the Workbench's notes while the input runs
// and the last drawn record's notes when stopped; during start-up it gets an empty string and no
// curve is drawn.
void CAppView::DrawSpectrumCurves(DrawingContext& dc) {
    CAppState& app = *m_pApp;
    // The notes bar edits the Workbench's note: while the analyzer measures
    // into the Workbench the bar shows that note, never an empty bar that a
    // keystroke would then store over it.
    std::string_view notes = app.m_inputRunning && !app.m_startingUp ? std::string_view(Rta(0).m_notes) : "";
    if (app.m_startingUp) {
        m_host.ShowNotesInNotesBar(notes);
        return;
    }
    const bool stopped = !app.m_inputRunning;
    auto draw = [&](CDocRTA& record, int colour) {
        WithCurvePen(dc, colour, [&] { DrawSpectrumCurve(record, dc); });
        if (stopped) notes = record.m_notes;
        m_pCurrentRta = &record;
    };

    // Slot 0 is the Workbench, drawn after this loop; while the analyzer runs only memories 1 and
    // 2 appear.
    for (int n = 1; n < CAppDoc::kRtaRecords; ++n) {
        CDocRTA& memory = Rta(n);
        if (!memory.m_hasData || !memory.m_visible) continue;
        if (n > kMemoriesWhileRunning && !stopped) continue;
        draw(memory, view::CurveIndexOfSlot(n, false));
    }
    CDocRTA& wb = Rta(0);
    if (wb.m_visible) {
        // The bin width is needed before drawing, since the curve's upper limit uses binWidth x
        // fftSize.
        memories::FillMissingBinWidth(wb, app.m_inputSampleRate);
        draw(wb, view::CurveIndexOfSlot(0, app.m_analyzerInput == engine::kInputRight));
    }
    m_host.ShowNotesInNotesBar(notes);

    // Runs after every curve has had its chance to take the click and clear m_repaintRequest.
    AnswerUnclaimedClick();
}

void CAppView::DrawSpectrumCurve(CDocRTA& record, DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const bool bars = app.m_barMode != 0;
    const engine::BandBlock& block = BlockOf(app.m_barsPerOctave);
    // Within a block, band value i spans edge i..edge i + 1 and is centred on centre i + 1.
    const double* centres = m_pDoc->m_bandCentreHz.data() + block.first;
    const double* edges = m_pDoc->m_bandUpperEdgeHz.data() + block.first;
    // Half the record's sample rate caps the set maximum: 5.859375 Hz x 8192 = 48000, halved to
    // 24000, so a 20000 Hz maximum stands.
    const int fHigh = std::min(TruncPixel(app.m_rtaMaxFreq), TruncPixel(record.m_binWidth * record.m_fftSize) / 2);
    const int fLow = TruncPixel(app.m_rtaMinFreq);
    const int bottom = TruncPixel(m_plotBottom);
    const view::FrequencyMapping fm = WorkbenchFrequencyMapping();
    // The record's own calibration applies when its version is above 3, the application's
    // otherwise; the integer offset taken off here is added back by the readout.
    const double splShift =
        app.m_splMode ? (record.m_version > 3 ? record.m_splCal : app.m_splCal) - app.m_splOffsetInt : 0.0;
    const bool liveLine = app.m_peakHold && app.m_inputRunning && record.m_slot == 0;
    // The marker's band is drawn in black on light backgrounds and on paper, in white otherwise.
    const bool darkMarker = dc.IsPrinting() || app.m_backgroundColor == 2 || app.m_backgroundColor == 4;
    const Pen markerPen = darkMarker ? m_blackPen : m_whitePen;
    const Brush markerBrush{darkMarker ? kBlack : kWhite};

    const BandRange range = BandsBetween(block, centres, fLow, fHigh);
    const int* edgeX = BandEdgeColumns(block, fm);
    for (int i = range.first; i <= range.last; ++i) {
        const double lowEdge = edges[i];
        const double highEdge = edges[i + 1];
        const int left = edgeX[i];
        const int right = edgeX[i + 1];
        const int slot = block.first + i;
        const double level = record.m_level[slot] + splShift;
        const double live = record.m_liveLevel[slot] + splShift;
        int top = TruncPixel(level * m_dbScale + m_dbOffset + 0.3);
        const int liveY = TruncPixel(live * m_dbScale + m_dbOffset + 0.3);
        // A top at or below the plot bottom is held there: 1/24 octave bars go to one row below
        // bottom, the other resolutions to bottom itself.
        if (block.bandsPerOctave == 24) {
            if (top >= bottom) top = bottom + 1;
        } else if (top > bottom) {
            top = bottom;
        }
        const int mid = (left + right) / 2;
        // Taken before the click is handled, so a click on the band already holding the marker
        // removes it instead of placing it again.
        const bool markerHere = record.m_markerSet && record.m_markerFreq >= lowEdge && record.m_markerFreq < highEdge;

        // A click on this band places, moves or removes the record's marker.
        if (m_repaintIssued) {
            record.m_markerSet = 0;
            m_repaintRequest = 0;
        } else if (m_repaintRequest && m_clickPoint.x >= left && m_clickPoint.x < right &&
                   (bars ? m_clickPoint.y > top : std::abs(m_clickPoint.y - top) < kLineHitDistance)) {
            auto place = [&] {
                record.m_markerSet = 1;
                record.m_markerFreq = centres[i + 1];
                record.m_markerLevel = level;
                record.m_markerX = m_clickPoint.x;
                record.m_markerY = m_clickPoint.y;
            };
            // No marker: the click places one. With a marker, a click on another band moves it and
            // a click on its own band removes it; Invalidate is called because bands drawn earlier
            // in this pass show the old marker.
            if (!record.m_markerSet) {
                place();
            } else {
                record.m_markerSet = 0;
                if (!markerHere) place();
                Invalidate();
            }
            // Cleared so no later band or record takes the same click.
            m_repaintRequest = 0;
        }
        const bool markerOnBand =
            record.m_markerSet && record.m_markerFreq >= lowEdge && record.m_markerFreq < highEdge;
        // Re-evaluated after the click: the marker snaps to the band's middle column and level,
        // and its y rises at most to the bar top, so the readout placed 100 pixels above clears
        // the bar.
        if (markerOnBand) {
            record.m_markerX = mid;
            record.m_markerLevel = level;
            record.m_markerY = std::min(record.m_markerY, top);
        }

        if (!bars) {
            // The first band only moves the pen; each later band draws from the previous band's
            // middle to its own.
            if (i == range.first) dc.MoveTo(mid, top);
            dc.LineTo(mid, top);
            if (markerOnBand) {
                Pen oldPen = dc.SelectPen(dc.IsPrinting() && app.m_printInColor ? m_whitePen : m_blackPen);
                Brush oldBrush = dc.SelectBrush(dc.IsPrinting() && app.m_printInColor ? Brush{kBlack} : Brush{kWhite});
                // An 8 x 8 box on the point: white with a black outline, but black with a white
                // outline on a colour print.
                dc.Rectangle(mid - 4, top + 4, mid + 4, top - 4);
                dc.SelectPen(oldPen);
                dc.SelectBrush(oldBrush);
            }
        } else {
            // Saved per band so the marker colours and the white live-line pen reach no further
            // than this band.
            Pen oldPen = dc.CurrentPen();
            Brush oldBrush = dc.CurrentBrush();
            if (markerOnBand) {
                dc.SelectPen(markerPen);
                dc.SelectBrush(markerBrush);
            }
            dc.Rectangle(left, top, right, bottom);
            if (liveLine) {
                dc.SelectPen(m_whitePen);
                dc.MoveTo(left, liveY);
                dc.LineTo(right, liveY);
            }
            dc.SelectPen(oldPen);
            dc.SelectBrush(oldBrush);
        }
    }
    // Drawn after all bands so the box lies over them.
    if (record.m_markerSet) DrawSpectrumMarkerReadout(record, dc);
}

// Recomputed only when block.first, x0 or k change; adding 0.5 before truncating rounds a positive
// x to the nearest column.
const int* CAppView::BandEdgeColumns(const engine::BandBlock& block, const view::FrequencyMapping& fm) {
    // Every record of a frame shares the block and the mapping: the logarithms are taken once.
    if (m_edgeColumnsKey != std::tuple(block.first, fm.x0, fm.k)) {
        m_edgeColumnsKey = std::tuple(block.first, fm.x0, fm.k);
        const double* edges = m_pDoc->m_bandUpperEdgeHz.data() + block.first;
        m_edgeColumns.resize(block.count);
        for (int i = 0; i < block.count; ++i) m_edgeColumns[i] = TruncPixel(fm.X(edges[i]) + 0.5);
    }
    return m_edgeColumns.data();
}

void CAppView::DrawSpectrumMarkerReadout(CDocRTA& record, DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    // On paper the box is smaller, white, with black text in a plain font; it
    // stays left of the plot's right side and below its top.
    struct Readout {
        const platform::Font& font;
        int width, height, lineHeight;
    };
    const bool paper = dc.IsPrinting();
    const Readout r = !paper             ? Readout{view::fonts::kMarkerHeading, 71, 33, 10}
                      : m_printLandscape ? Readout{view::fonts::kMarkerText, 70, 26, 8}
                                         : Readout{view::fonts::kPanelText, 62, 36, 11};
    // The box starts 100 pixels above the marker point.
    const int x = record.m_markerX, top = record.m_markerY - 100;
    platform::DcRect box{x, top, x + r.width, top + r.height};
    if (!paper) {
        box = view::KeepReadoutInPlot(box, r.width, {m_plotLeft, m_plotRight, m_plotTop, m_plotBottom});
    } else {
        // On paper a box past plotRight - 2 is moved left to end there, a top above plotTop + 2 is
        // moved down, and the bottom is set again from r.height.
        if (box.right > TruncPixel(m_plotRight - 2))
            box = {TruncPixel(m_plotRight - 2) - r.width, box.top, TruncPixel(m_plotRight - 2), box.bottom};
        if (box.top < TruncPixel(m_plotTop + 2)) box.top = TruncPixel(m_plotTop + 2);
        box.bottom = box.top + r.height;
    }
    const double level = view::RoundToThousandths(record.m_markerLevel);
    const Brush brush = paper ? Brush{kWhite} : m_curBackBrush;
    // On screen the current colour is only read, so the restore below works the same either way.
    const platform::Rgb oldColour = paper ? dc.SetTextColor(kBlack) : dc.TextColor();
    DrawReadout(dc, box,
                {view::RecordName(record.m_slot), view::ReadoutFrequencyText(record.m_markerFreq),
                 app.m_splMode ? platform::formatNumber("%1.4G dB SPL", level + app.m_splOffsetInt)
                               : platform::formatNumber("%1.4G dBu", level)},
                r.font, r.lineHeight, brush);
    dc.SetTextColor(oldColour);
}

void CAppView::DrawReadout(DrawingContext& dc, const platform::DcRect& box, std::initializer_list<std::string> lines,
                           const platform::Font& font, int lineHeight, const Brush& brush) {
    platform::Font oldFont = dc.SelectFont(font);
    Brush oldBrush = dc.SelectBrush(brush);
    TextAlign oldAlign = dc.SetTextAlign(TextAlign::Left);
    dc.Rectangle(box.left, box.top, box.right, box.bottom);
    int y = box.top;
    for (const std::string& line : lines) {
        dc.TextOut(box.left + 3, y, line);
        y += lineHeight;
    }
    dc.SelectFont(oldFont);
    dc.SelectBrush(oldBrush);
    dc.SetTextAlign(oldAlign);
}
