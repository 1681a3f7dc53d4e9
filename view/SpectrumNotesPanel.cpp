// The notes panel of a printed spectrum page: the notes of the Workbench and
// of every shown memory under the plot, each under its heading (beside it on
// a landscape page), the headings in the curve's colour when printing in colour.
// Where the room runs short the records share it (NotesFlow.h).

#include <algorithm>
#include <string>
#include <vector>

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
    const view::NotesRoom room = PrintedNotesRoom(dc, area);

    struct Entry {
        const CDocRTA& record;
        int headingIndent;
        Rgb colour;
    };
    std::vector<Entry> entries;
    const view::ColourSet& print = view::kPrintColour;
    if (Rta(0).m_visible)
        entries.push_back(
            {Rta(0), 99, print.bars[view::CurveIndexOfSlot(0, app.m_analyzerInput == engine::kInputRight)]});
    for (int n = 1; n < CAppDoc::kRtaRecords; ++n)
        if (Rta(n).m_hasData && Rta(n).m_visible)
            entries.push_back({Rta(n), 90, print.curves[view::CurveIndexOfSlot(n, false)]});

    // Each heading stands left of its notes' first row on a landscape page, above
    // them on a portrait one; entry k's notes take at most limits[k] rows, and
    // the last entry written says so when those after it are left out.
    const auto write = [&](const std::vector<int>& limits) {
        view::NotesWriter out(dc, room, area.top);
        for (size_t k = 0; k < entries.size() && limits[k] > 0; ++k) {
            const Entry& entry = entries[k];
            const Rgb oldColour = app.m_printInColor ? dc.SetTextColor(entry.colour) : dc.TextColor();
            out.Put(view::RecordName(entry.record.m_slot) + " Notes:",
                    area.left - entry.headingIndent + (landscape ? 0 : 80));
            dc.SetTextColor(oldColour);
            if (!landscape) out.NextRow();
            out.Write(entry.record.m_notes, area.left, limits[k], view::LeftOutAfter(limits, k));
        }
        return out.Top();
    };
    const platform::TextAlign oldAlign = dc.SetTextAlign(platform::TextAlign::Left);
    view::WriteSharingRows(dc, room, static_cast<int>(entries.size()), write);
    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
}
