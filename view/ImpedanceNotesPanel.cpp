// The notes panel of a printed impedance page: under the plot, an entry for
// each shown curve with its driver parameters and notes. With at most two
// shown curves each entry gets the parameters in three columns; from three on,
// a one-line summary and the first 120 characters of its notes. It belongs to
// the printed page only; the screen never shows it. Where the room runs short
// the entries share it (NotesFlow.h).

#include <algorithm>
#include <string>

#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "platform/core/Utf8.h"
#include "state/AppState.h"
#include "view/AppView.h"
#include "view/PageMapping.h"
#include "view/RecordNames.h"
#include "view/ViewFonts.h"

using platform::DcRect;
using platform::DrawingContext;
using platform::Rgb;
using platform::TextBoxFormat;
using view::TruncPixel;

namespace {

constexpr int kSummaryNotesLength = 120;
const TextBoxFormat kHeadingFormat{.wordBreak = false, .clip = true};
const TextBoxFormat kWrappedFormat{.wordBreak = true, .clip = true};

// Neither empty nor a single blank (the records' empty text).
bool IsGiven(const std::string& text) { return !text.empty() && text != " "; }

// "\n<label><value formatted><unit>" when the value is not 0, else nothing.
std::string ValueLine(std::string_view label, double value, std::string_view format, std::string_view unit = "") {
    if (value == 0) return {};
    return "\n" + std::string(label) + platform::formatNumber(format, value) + std::string(unit);
}

}  // namespace

void CAppView::DrawImpedanceNotesPanel(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const bool landscape = m_printLandscape != 0;
    const platform::Font oldFont = dc.SelectFont(view::fonts::kPrintedImpedanceLandscape);
    MapNotesPanel(dc);
    m_notesAdvance = 0;
    m_paramText = {};

    int shown = 0;
    for (int slot = 0; slot < CAppDoc::kProjectRecords; ++slot) shown += m_pDoc->m_z[slot].m_visible ? 1 : 0;
    const bool columns = shown <= 2;
    const int l = TruncPixel(m_plotLeft), r = TruncPixel(m_plotRight), b = TruncPixel(m_plotBottom);
    const int left = columns ? (landscape ? l : l - 100) : (landscape ? l + 400 : l);
    const int right = landscape ? r - 480 : r + 40;
    const int top = landscape ? 120 : b + 160;
    const int bottom = landscape ? b - 200 : 2 * b - 250;
    const view::NotesRoom room = PrintedNotesRoom(dc, {left, top, right, bottom});
    const platform::TextAlign oldAlign = dc.SetTextAlign(platform::TextAlign::Left);

    struct Entry {
        const CDocZ& record;
        Rgb colour;
    };
    std::vector<Entry> entries;
    const view::ColourSet& print = view::kPrintColour;
    if (m_pDoc->m_z[0].m_visible) entries.push_back({m_pDoc->m_z[0], print.bars[0]});
    for (int n = 1; n < CAppDoc::kProjectRecords; ++n) {
        const CDocZ& memory = m_pDoc->m_z[n];
        if (memory.m_hasData && memory.m_visible)
            entries.push_back({memory, print.curves[view::CurveIndexOfSlot(n, false)]});
    }

    // The heading and the parameters of an entry from the panel's top down.
    const auto format = [&](const Entry& entry) {
        // The heading alone is in the curve's colour: the formatters go back to the text colour after it.
        const Rgb oldColour = app.m_printInColor ? dc.SetTextColor(entry.colour) : dc.TextColor();
        m_paramText[0] = view::RecordName(entry.record.m_slot) + " Notes:";
        if (columns)
            FormatDriverParameters(entry.record, dc);
        else
            FormatDriverSummary(dc, entry.record);
        dc.SetTextColor(oldColour);
    };
    // Parameters that would reach down beside the title block stand left of it: tried first, painting held.
    const auto parameters = [&](const Entry& entry) {
        const DcRect above = m_notesBox;
        {
            const platform::PaintingHeld trial(dc);
            format(entry);
        }
        m_notesBox.right = room.RightOf(above.top, m_notesBox.top - above.top);
        m_notesBox.top = above.top;
        format(entry);
        m_notesBox.right = above.right;
    };
    // Entry k's notes take at most limits[k] rows. A summary keeps the first
    // 120 characters of them, and says so when there were more.
    const auto write = [&](const std::vector<int>& limits) {
        m_notesBox = room.box;
        m_notesRects[0] = m_notesBox;
        m_notesAdvance = 0;
        for (size_t k = 0; k < entries.size() && limits[k] > 0; ++k) {
            const CDocZ& record = entries[k].record;
            parameters(entries[k]);
            m_paramText[3] = columns ? record.m_notes : platform::utf8Prefix(record.m_notes, kSummaryNotesLength);
            const bool cut = m_paramText[3].size() < record.m_notes.size() || view::LeftOutAfter(limits, k);
            view::NotesWriter out(dc, room, m_notesBox.top);
            m_notesAdvance = out.Write(m_paramText[3], m_notesBox.left, limits[k], cut) * out.RowHeight();
            m_notesBox.top = out.Top();
        }
        return m_notesBox.top;
    };
    view::WriteSharingRows(dc, room, static_cast<int>(entries.size()), write);

    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
    if (landscape) view::SetViewport(dc, m_savedViewport);
}

void CAppView::FormatDriverParameters(const CDocZ& record, DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    m_paramText[1] = m_paramText[2] = m_paramText[3] = "";
    DcRect& box = m_notesBox;
    const int w = box.right - box.left;
    const int c1 = static_cast<int>(box.left + 1.25 * w / 3), c2 = static_cast<int>(box.left + 2.2 * w / 3);
    m_notesRects[1] = {box.left, box.top, c1 - 10, box.bottom};
    m_notesRects[2] = {c1, box.top, c2 - 10, box.bottom};
    m_notesRects[3] = {c2, box.top, box.right, box.bottom};
    m_notesRects[0] = box;

    // The block is at least the heading's row high. (Starting from the previous entry's notes
    // height, as the block once did, left a gap that high between a heading and its notes.)
    m_notesAdvance = dc.DrawText(m_paramText[0], m_notesRects[0], kHeadingFormat);
    dc.SetTextColor(m_curTextColor);

    // Every line starts with a line break: the first line of each column stays free beside the heading.
    std::string& c1Text = m_paramText[1];
    if (IsGiven(record.m_manufacturer)) c1Text += "\nManufacturer: " + record.m_manufacturer;
    c1Text += ValueLine("f(s) = ", record.m_fs, "%1.2f", " Hz");
    c1Text += ValueLine("Q(ms) = ", record.m_qms, "%1.3f");
    if (record.m_vasLiters != 0)
        c1Text += ValueLine("V(as) = ", record.m_vasLiters, "%1.2f", " liters") + "  (" +
                  platform::formatNumber("%1.3f", record.m_vasCuFt) + " cubic feet)";
    c1Text += ValueLine("n(0) = ", record.m_n0, "%1.2f", " %");
    c1Text += ValueLine("M(ms) = ", record.m_mmsGrams, "%1.2f", " grams");

    std::string& c2Text = m_paramText[2];
    if (IsGiven(record.m_model)) c2Text += "\nModel: " + record.m_model + " ";
    c2Text += ValueLine("R(e) = ", record.m_re, "%1.2f", " Ohms");
    c2Text += ValueLine("Q(es) = ", record.m_qes, "%1.3f");
    if (record.m_spl1W != 0) c2Text += "\n" + ValueLine("SPL = ", record.m_spl1W, "%1.2f", " dB SPL 1W/1m");
    c2Text += ValueLine("C(ms) = ", record.m_cms, "%1.2f", " mm/N");

    std::string& c3Text = m_paramText[3];
    c3Text += ValueLine("Piston Diameter = ", record.m_pistonDiameterMm, "%1.1f", " mm");
    c3Text += ValueLine("Z(max) = ", record.m_zmax, "%1.2f", " Ohms");
    c3Text += ValueLine("Q(ts) = ", record.m_qts, "%1.3f");
    if (app.m_measureLeAt10kHz)
        c3Text += ValueLine("L(e) = ", record.m_le10k, "%1.3f", " mH at 10kHz");
    else
        c3Text += ValueLine("L(e) = ", record.m_le1k, "%1.3f", " mH at 1kHz");
    c3Text += ValueLine("SPL = ", record.m_spl283V, "%1.2f", " dB SPL 2.83 Vrms");
    c3Text += ValueLine("BL = ", record.m_bl, "%1.2f");

    for (int c = 1; c <= 3; ++c)
        m_notesAdvance = std::max(m_notesAdvance, dc.DrawText(m_paramText[c], m_notesRects[c], kWrappedFormat));
    box.top += m_notesAdvance;
}

void CAppView::FormatDriverSummary(DrawingContext& dc, const CDocZ& record) {
    const bool landscape = m_printLandscape != 0;
    m_paramText[1] = m_paramText[2] = m_paramText[3] = "";
    DcRect& box = m_notesBox;
    m_notesRects[0] = {box.left - (landscape ? 370 : 50), box.top, box.right, box.bottom};
    m_notesAdvance = dc.DrawText(m_paramText[0], m_notesRects[0], kHeadingFormat);
    dc.SetTextColor(m_curTextColor);

    // The heading stands left of the summary, on the same row.
    std::string& line = m_paramText[0];
    line = IsGiven(record.m_manufacturer) ? record.m_manufacturer + ", " : "";
    if (IsGiven(record.m_model))
        line += "Model: " + record.m_model + " : ";
    else
        line.clear();  // without a model the manufacturer goes too
    if (record.m_fs != 0) line += platform::formatNumber("f(s) = %1.2f Hz, ", record.m_fs);
    if (record.m_qts != 0) line += platform::formatNumber("Q(ts) = %1.3f, ", record.m_qts);
    if (record.m_vasLiters != 0)
        line += platform::formatNumber("V(as) = %1.2f liters", record.m_vasLiters) +
                platform::formatNumber("  (%1.3f ft^3)", record.m_vasCuFt);
    m_notesAdvance =
        dc.DrawText(line, {box.left + (landscape ? 0 : 300), box.top, box.right, box.bottom}, kWrappedFormat);
    box.top += m_notesAdvance;
}
