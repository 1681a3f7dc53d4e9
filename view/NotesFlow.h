#pragma once
// Notes on a printed page. The room a page leaves for them may lose its lower
// right corner to the title block; its rows are filled line by line, each line
// as wide as its row. When the records' notes need more rows than there are,
// the rows are shared out between them and every cut text ends in "…".

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/DrawingContext.h"

namespace view {

// In the panel's logical units.
struct NotesRoom {
    platform::DcRect box;
    platform::DcPoint titleCorner;  // the top left of what the title block takes

    // The right side of a row `height` high from `top`: left of the title block where it reaches down beside it.
    int RightOf(int top, int height) const {
        return top + height > titleCorner.y ? std::min(box.right, titleCorner.x) : box.right;
    }
    // The whole rows `rowHeight` high in the box.
    int Rows(int rowHeight) const { return box.Height() / std::max(1, rowHeight); }
};

// Writes into the room from a running row down.
class NotesWriter {
public:
    NotesWriter(platform::DrawingContext& dc, const NotesRoom& room, int top) : m_dc(dc), m_room(room), m_top(top) {}

    int Top() const { return m_top; }  // of the next row
    int RowHeight() const { return m_dc.GetTextMetrics().height; }
    void NextRow() { m_top += RowHeight(); }
    // One line as it stands from x on the current row (a heading), which it does not leave.
    void Put(std::string_view line, int x);
    // `text` from x = left in at most `rows` rows. When text is left over, or
    // when `markCut`, the last row ends with "…". Moves down by the rows
    // written, and returns them.
    int Write(std::string_view text, int left, int rows, bool markCut = false);

private:
    platform::DrawingContext& m_dc;
    const NotesRoom& m_room;
    int m_top;
};

// The rows the notes of `records` records may take so that `fits` holds for
// them (a trial layout of all records, each record's notes in at most its
// limit of rows; 0 leaves a record out). While everything fits, `mostRows`
// each. Else the room is shared as water finds its level: a record that needs
// little keeps all of it, the others get the same number of rows, the first of
// them a row more while rows are left. Where one row each does not fit, the
// last records are left out.
std::vector<int> ShareRows(int records, int mostRows, const std::function<bool(const std::vector<int>&)>& fits);

// Whether records after record k are left out by `limits`: k's notes then end in "…".
inline bool LeftOutAfter(const std::vector<int>& limits, size_t k) {
    return k + 1 < limits.size() && limits[k + 1] == 0;
}

// Runs `write` (all records' entries, each record's notes in at most its limit
// of rows; it returns where the text ends) once on dc, with the limits that
// trial runs, painting held, find for the room.
void WriteSharingRows(platform::DrawingContext& dc, const NotesRoom& room, int records,
                      const std::function<int(const std::vector<int>& limits)>& write);

}  // namespace view
