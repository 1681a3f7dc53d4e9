/*
 * Lays out notes text in a NotesRoom row by row and shares the room's rows among records.
 * NotesWriter keeps a running top that each written row moves down. Each row stops short of the
 * title block where the row reaches down beside it. ShareRows finds per-record row limits by
 * asking a `fits` predicate about trial limit vectors. WriteSharingRows builds that predicate from
 * the caller's `write`, run with painting held, and then calls `write` once more with the chosen
 * limits.
 */
#include "view/NotesFlow.h"

namespace view {

namespace {

const platform::TextBoxFormat kNotesFormat{.wordBreak = true};

}  // namespace

void NotesWriter::Put(std::string_view line, int x) {
    m_dc.DrawTextLine(line, {x, m_top, m_room.box.right, m_top + RowHeight()}, kNotesFormat);
}

int NotesWriter::Write(std::string_view text, int left, int rows, bool markCut) {
    const int height = RowHeight();
    int written = 0;
    // Starts from the whole text as `rest`. Each pass breaks the rest to the row's own width. The
    // loop stops once a break reports the last line or `rows` are used, so rows = 0 writes nothing
    // and returns 0.
    for (platform::TextLine line{{}, text, false}; !line.last && written < rows; ++written, m_top += height) {
        const platform::DcRect row{left, m_top, m_room.RightOf(m_top, height), m_top + height};
        line = m_dc.BreakLine(line.rest, row.Width(), kNotesFormat);
        const bool lastRow = line.last || written + 1 == rows;
        // Only the final row may be cut. It gets "…" when text is left over or the caller asks for
        // it.
        const bool cut = lastRow && (!line.last || markCut);
        if (cut)
            m_dc.DrawTextLine(m_dc.CutWithEllipsis(line.text, row.Width(), kNotesFormat), row, kNotesFormat);
        else
            m_dc.DrawTextLine(line.text, row, kNotesFormat);
    }
    return written;
}

std::vector<int> ShareRows(int records, int mostRows, const std::function<bool(const std::vector<int>&)>& fits) {
    // The first `shown` records at `rows` each, the others left out.
    const auto level = [records](int shown, int rows) {
        std::vector<int> limits(records, 0);
        std::fill_n(limits.begin(), shown, rows);
        return limits;
    };
    if (fits(level(records, mostRows))) return level(records, mostRows);
    int shown = records;
    while (shown > 0 && !fits(level(shown, 1))) --shown;
    if (shown == 0) return level(0, 0);
    // The highest common level that fits: it does at `low`.
    int low = 1, high = mostRows;
    // Binary search, with `middle` rounded up so that `low = middle` always moves. For example,
    // low 1 and high 4 try 3; if it fits, low becomes 3; then 4 fails and high becomes 3.
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (fits(level(shown, middle)))
            low = middle;
        else
            high = middle - 1;
    }
    std::vector<int> limits = level(shown, low);
    // Hands out spare rows one record at a time, in order, keeping each only if the layout still
    // fits.
    for (int k = 0; k < shown; ++k) {
        ++limits[k];
        if (!fits(limits)) --limits[k];
    }
    return limits;
}

void WriteSharingRows(platform::DrawingContext& dc, const NotesRoom& room, int records,
                      const std::function<int(const std::vector<int>& limits)>& write) {
    write(ShareRows(records, room.Rows(dc.GetTextMetrics().height), [&](const std::vector<int>& limits) {
        // The trial runs with painting held, and its end is compared with the room's bottom.
        const platform::PaintingHeld trial(dc);
        return write(limits) <= room.box.bottom;
    }));
}

}  // namespace view
