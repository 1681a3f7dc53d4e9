// The notes panel of a printed spectrum page: the notes of the Workbench and
// of every shown memory under the plot, each under its heading (beside it on
// a landscape page), the headings in the curve's colour when printing in colour.

#include <algorithm>
#include <string>

#include "engine/audio/InputCapture.h"
#include "memories/AppDoc.h"
#include "state/AppState.h"
#include "view/AppView.h"
#include "view/PageMapping.h"
#include "view/RecordNames.h"
#include "view/ViewFonts.h"

using platform::DcRect;
using platform::DrawingContext;
using platform::Rgb;
using view::TruncPixel;

void CAppView::DrawSpectrumNotesPanel(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const bool landscape = m_printLandscape != 0;
    const platform::Font oldFont = dc.SelectFont(view::fonts::kPanelText);
    MapNotesPanel(dc);
    const DcRect area = landscape ? DcRect{TruncPixel(m_plotLeft + 70), 40, TruncPixel(m_plotRight - 110),
                                           TruncPixel(m_plotBottom - 50)}
                                  : DcRect{TruncPixel(m_plotLeft - 25), TruncPixel(m_plotBottom + 40),
                                           TruncPixel(m_plotRight + 10), TruncPixel(2 * m_plotBottom - 70)};
    const int bottom = NotesBottomAboveTitleBlock(dc, area.bottom);
    const platform::TextBoxFormat headingFormat{.wordBreak = false, .clip = true};
    const platform::TextBoxFormat notesFormat{.wordBreak = true, .clip = true};
    const platform::TextAlign oldAlign = dc.SetTextAlign(platform::TextAlign::Left);

    int y = area.top, h = 0;
    const auto entry = [&](const CDocRTA& record, int headingIndent, Rgb colour) {
        const Rgb oldColour = app.m_printInColor ? dc.SetTextColor(colour) : dc.TextColor();
        h = dc.DrawText(view::RecordName(record.m_slot) + " Notes:",
                        {area.left - headingIndent + (landscape ? 0 : 80), y, area.right, bottom}, headingFormat);
        dc.SetTextColor(oldColour);
        if (!landscape) y += h;
        h = dc.DrawText(record.m_notes, {area.left, y, area.right, bottom}, notesFormat);
    };
    const view::ColourSet& print = view::kPrintColour;
    if (Rta(0).m_visible)
        entry(Rta(0), 99, print.bars[view::CurveIndexOfSlot(0, app.m_analyzerInput == engine::kInputRight)]);
    for (int n = 1; n < CAppDoc::kRtaRecords; ++n) {
        const CDocRTA& memory = Rta(n);
        if (!memory.m_hasData || !memory.m_visible) continue;
        y += h;
        entry(memory, 90, print.curves[view::CurveIndexOfSlot(n, false)]);
    }
    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
}
