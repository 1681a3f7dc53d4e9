// Printed notes written row by row round the title block, and the rows shared
// out between records when there are too few for all of their notes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/RecordingDrawingContext.h"
#include "view/NotesFlow.h"

namespace {

// Rows of a room 20 rows high given to records with a heading row each and
// notes that need the rows listed: the rows each record's notes get (0: left out).
TEST(ShareRows, EveryRecordGetsWhatItNeedsUpToACommonLevel) {
    struct Case {
        const char* what;
        int room;
        std::vector<int> needs, given;
    };
    const Case cases[] = {
        {"everything fits", 20, {3, 4}, {3, 4}},
        {"short notes keep all their rows", 20, {80, 4}, {14, 4}},
        {"long notes share alike", 20, {80, 80}, {9, 9}},
        {"the first get the rows left over", 20, {80, 80, 80}, {6, 6, 5}},
        {"a short one among long ones", 20, {2, 80, 80}, {2, 8, 7}},
        {"a row each does not fit: the last are left out", 8, {5, 5, 5, 5, 5}, {1, 1, 1, 1, 0}},
        {"not even one", 1, {5, 5}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int records = static_cast<int>(c.needs.size());
        const auto used = [&](const std::vector<int>& limits) {
            std::vector<int> rows(records, 0);
            for (int k = 0; k < records; ++k) rows[k] = std::min(c.needs[k], limits[k]);
            return rows;
        };
        const auto fits = [&](const std::vector<int>& limits) {
            int rows = 0;
            for (int k = 0; k < records; ++k) rows += limits[k] > 0 ? 1 + std::min(c.needs[k], limits[k]) : 0;
            return rows <= c.room;
        };
        EXPECT_EQ(used(view::ShareRows(records, c.room, fits)), c.given);
    }
}

// Rows 10 high, letters 5 wide; the title block takes the room's corner below y = 30 and right of x = 50.
struct WriterInARoom : ::testing::Test {
    platform::RecordingDrawingContext dc;
    view::NotesRoom room{{0, 0, 100, 60}, {50, 30}};
    WriterInARoom() { dc.SelectFont({"Arial", 10}); }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const auto& text : dc.Texts()) rows.push_back(text.text);
        return rows;
    }
};

TEST_F(WriterInARoom, RowsBesideTheTitleBlockAreNarrowerAndTheLastRowAllowedSaysTheTextWasCut) {
    std::string words;
    for (int i = 1; i <= 40; ++i) words += (i > 1 ? " w" : "w") + std::string(i < 10 ? "0" : "") + std::to_string(i);
    view::NotesWriter out(dc, room, 0);
    EXPECT_EQ(out.Write(words, 0, 5), 5);
    EXPECT_EQ(out.Top(), 50);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"w01 w02 w03 w04 w05", "w06 w07 w08 w09 w10", "w11 w12 w13 w14 w15",
                                                "w16 w17", "w18 w19\u2026"}));
}

TEST_F(WriterInARoom, TextThatFitsEndsInAnEllipsisOnlyWhenAskedTo) {
    view::NotesWriter out(dc, room, 0);
    EXPECT_EQ(out.Write("short\nnotes", 0, 3), 2);
    EXPECT_EQ(out.Write("others follow", 0, 3, true), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"short", "notes", "others follow\u2026"}));
}

}  // namespace
