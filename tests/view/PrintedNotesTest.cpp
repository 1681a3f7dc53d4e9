// The texts of a printed page, recorded: the notes panels under the spectrum
// and impedance plots, the driver's parameters, and the title block.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "engine/audio/InputCapture.h"
#include "tests/view/ImpedanceFixture.h"
#include "tests/view/PrintFixture.h"
#include "view/ColorSchemes.h"

using platform::DcRect;
using platform::Rgb;
using viewtest::kLetterLandscape;
using viewtest::kLetterPortrait;
using viewtest::RecordedPage;

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr std::string_view kEllipsis = "\u2026";  // ends a text that was cut

const RecordedPage::Text& Find(const RecordedPage& page, std::string_view text) {
    const RecordedPage::Text* t = page.FindText(text);
    if (!t) {
        ADD_FAILURE() << "not printed: " << text;
        static const RecordedPage::Text none{};
        return none;
    }
    return *t;
}

// The texts printed in the font of `sample`, run together in the order drawn:
// a text broken over lines reads whole.
std::string RunTogether(const RecordedPage& page, std::string_view sample) {
    const platform::Font font = Find(page, sample).font;
    std::string run;
    for (const auto& text : page.Texts())
        if (text.font == font) run += text.text;
    return run;
}

TEST(SpectrumNotesPanel, HeadsTheNotesOfTheWorkbenchAndOfEveryShownMemoryWithData) {
    viewtest::ViewWorld world;
    world.Workbench().m_notes = "bench notes";
    world.Memory(3).m_notes = "memory three";
    world.doc->m_rta[4].m_visible = 1;  // shown, no data
    world.doc->m_rta[4].m_notes = "memory four";
    world.Memory(5).m_notes = "memory five";
    world.doc->m_rta[5].m_visible = 0;  // data, hidden
    for (platform::DcSize size : {kLetterPortrait, kLetterLandscape}) {
        const bool landscape = size.cx > size.cy;
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const RecordedPage page(world.view, size);
        const auto& benchHeading = Find(page, "Workbench Notes:");
        const auto& bench = Find(page, "bench notes");
        const auto& threeHeading = Find(page, "Memory 3 Notes:");
        const auto& three = Find(page, "memory three");
        for (const char* absent : {"Memory 4 Notes:", "memory four", "Memory 5 Notes:", "memory five"})
            EXPECT_EQ(page.FindText(absent), nullptr) << absent;
        // Portrait: each heading over its notes; landscape: beside them, on their row.
        if (landscape) {
            EXPECT_EQ(benchHeading.device.y, bench.device.y);
            EXPECT_EQ(threeHeading.device.y, three.device.y);
        } else {
            EXPECT_GT(bench.device.y, benchHeading.device.y);
            EXPECT_GT(three.device.y, threeHeading.device.y);
        }
        EXPECT_LT(benchHeading.device.x, bench.device.x);
        EXPECT_GT(threeHeading.device.y, bench.device.y);
    }
}

TEST(SpectrumNotesPanel, HeadingsTakeTheCurveColourOnlyWhenPrintingInColour) {
    viewtest::ViewWorld world;
    world.app->m_analyzerInput = engine::kInputRight;
    world.Workbench().m_notes = "bench notes";
    world.Memory(7).m_notes = "memory seven";
    for (int colour : {0, 1}) {
        SCOPED_TRACE(colour);
        world.app->m_printInColor = colour;
        const RecordedPage page(world.view, kLetterPortrait);
        // The Workbench on the right channel takes colour 1; Memory 7 the colour of Memory 2.
        EXPECT_EQ(Find(page, "Workbench Notes:").color, colour ? view::kPrintColour.bars[1] : kBlack);
        EXPECT_EQ(Find(page, "Memory 7 Notes:").color, colour ? view::kPrintColour.curves[3] : kBlack);
        EXPECT_EQ(Find(page, "bench notes").color, kBlack);
        EXPECT_EQ(Find(page, "memory seven").color, kBlack);
    }
}

TEST(PrintedMarker, ReadoutIsAWhiteBoxWithBlackTextInThePagesFont) {
    viewtest::ViewWorld world;
    world.app->m_printInColor = 1;
    CDocRTA& memory = world.Memory(2);
    memory.m_level.fill(-40);
    memory.m_markerSet = 1;
    memory.m_markerFreq = 1000;
    memory.m_markerY = 10000;  // the drawing puts it on the curve
    for (platform::DcSize size : {kLetterPortrait, kLetterLandscape}) {
        const bool landscape = size.cx > size.cy;
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const RecordedPage page(world.view, size);
        const auto& name = Find(page, "Memory 2");
        EXPECT_EQ(name.color, kBlack);
        EXPECT_EQ(name.font, (platform::Font{"Arial", landscape ? 9 : 12}));
        EXPECT_EQ(Find(page, "-40 dBu").logical.y - name.logical.y, landscape ? 16 : 22);
        // The box: white, outlined in the memory's colour.
        const auto box = std::find_if(page.Boxes().begin(), page.Boxes().end(), [](const auto& b) {
            return b.brush.color == Rgb{255, 255, 255} && b.pen.color == view::kPrintColour.curves[3];
        });
        ASSERT_NE(box, page.Boxes().end());
        EXPECT_LE(box->rect.left, name.device.x);
        EXPECT_LE(box->rect.top, name.device.y);
    }
}

// Every printed display that carries notes, in both orientations.
struct NotesPage {
    const char* name;
    DisplayMode mode;
    platform::DcSize page;
};
const NotesPage kNotesPages[] = {
    {"oscilloscope portrait", kScopeDisplay, kLetterPortrait},
    {"oscilloscope landscape", kScopeDisplay, kLetterLandscape},
    {"RTA portrait", kRtaDisplay, kLetterPortrait},
    {"RTA landscape", kRtaDisplay, kLetterLandscape},
    {"impedance portrait", kImpedanceDisplay, kLetterPortrait},
    {"impedance landscape", kImpedanceDisplay, kLetterLandscape},
};

// The title block is what a page draws last: its frame, its shadow and its divider, seven lines.
DcRect TitleBlock(const RecordedPage& page) {
    const auto& lines = page.Lines();
    DcRect block{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (size_t i = lines.size() - std::min<size_t>(7, lines.size()); i < lines.size(); ++i)
        for (platform::DcPoint p : {lines[i].from, lines[i].to})
            block = {std::min(block.left, p.x), std::min(block.top, p.y), std::max(block.right, p.x + 1),
                     std::max(block.bottom, p.y + 1)};
    return block;
}

// A text's cell on the page.
DcRect Cell(const RecordedPage::Text& text) {
    const int left = text.device.x - (text.align == platform::TextAlign::Right    ? text.deviceWidth
                                      : text.align == platform::TextAlign::Center ? text.deviceWidth / 2
                                                                                  : 0);
    return {left, text.device.y, left + text.deviceWidth, text.device.y + text.deviceHeight};
}

bool Overlap(const DcRect& a, const DcRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// "<name> 0" to "<name> <count - 1>", a line each.
std::string NumberedLines(const std::string& name, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\n" : "") + name + " " + std::to_string(i);
    return text;
}

// The numbered lines of `name` as printed: from the first on, in order, none
// skipped, the last ending in "…" when the notes were cut; each on the paper
// and off the title block.
void ExpectNumberedLines(const RecordedPage& page, const std::string& name, bool cut, platform::DcSize paper) {
    const auto lines = page.TextsWith(name + " ");
    ASSERT_FALSE(lines.empty()) << name;
    const DcRect block = TitleBlock(page);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        EXPECT_EQ(lines[i].text, name + " " + std::to_string(i) + (last && cut ? std::string(kEllipsis) : ""));
        const DcRect cell = Cell(lines[i]);
        EXPECT_FALSE(Overlap(cell, block)) << lines[i].text;
        EXPECT_LE(cell.bottom, block.bottom) << lines[i].text;
        EXPECT_TRUE(cell.left >= 0 && cell.right <= paper.cx) << lines[i].text;
    }
}

TEST(NotesPanels, LongNotesGoRoundTheTitleBlockAndEndInAnEllipsis) {
    const std::string notes = NumberedLines("line", 80);
    for (const NotesPage& c : kNotesPages) {
        SCOPED_TRACE(c.name);
        viewtest::ImpedanceWorld world;
        world.app->m_displayMode = c.mode;
        world.Workbench().m_notes = world.Workbench().m_scopeNotes = world.Z(0).m_notes = notes;
        const RecordedPage page(world.view, c.page);
        ExpectNumberedLines(page, "line", true, c.page);
        const auto lines = page.TextsWith("line ");
        EXPECT_GT(lines.size(), 5u);
        // A landscape page's panel goes on beside the title block, down to its foot: the last row ends
        // less than a row above it.
        if (c.page == kLetterLandscape) {
            const DcRect block = TitleBlock(page);
            EXPECT_GT(lines.back().device.y, block.top);
            EXPECT_GT(Cell(lines.back()).bottom, block.bottom - (lines[1].device.y - lines[0].device.y));
        }
    }
}

// Notes that fill their rows' width: the rows beside the title block end left
// of it, and are no narrower than it makes them; the rows above it reach past
// its left side.
TEST(NotesPanels, RowsBesideTheTitleBlockEndLeftOfIt) {
    std::string words;
    for (int i = 0; i < 3000; ++i) words += (i ? " qz" : "qz") + std::to_string(1000 + i);
    for (const NotesPage& c : kNotesPages) {
        SCOPED_TRACE(c.name);
        viewtest::ImpedanceWorld world;
        world.app->m_displayMode = c.mode;
        world.Workbench().m_notes = world.Workbench().m_scopeNotes = world.Z(0).m_notes = words;
        const RecordedPage page(world.view, c.page);
        const auto rows = page.TextsWith("qz");
        ASSERT_GT(rows.size(), 5u);
        // The words in order, none skipped, the last row cut with "…".
        std::string printed;
        for (const auto& row : rows) printed += (printed.empty() ? "" : " ") + row.text;
        ASSERT_TRUE(printed.ends_with(kEllipsis)) << printed;
        EXPECT_TRUE(words.starts_with(printed.substr(0, printed.size() - kEllipsis.size()))) << printed;

        const DcRect block = TitleBlock(page);
        const int letter = rows[0].deviceWidth / static_cast<int>(rows[0].text.size());
        int besideRight = 0, aboveRight = 0;
        for (const auto& row : rows) {
            const DcRect cell = Cell(row);
            EXPECT_FALSE(Overlap(cell, block)) << row.text;
            int& right = cell.bottom > block.top ? besideRight : aboveRight;
            right = std::max(right, cell.right);
        }
        EXPECT_GT(aboveRight, block.left);
        // Beside it a row falls short of the block by a letter's gap and at most a word and a blank.
        if (c.page == kLetterLandscape) {
            EXPECT_GT(besideRight, block.left - 9 * letter);
        } else {
            EXPECT_EQ(besideRight, 0) << "a portrait page's panel ends above the block";
        }
    }
}

// The Workbench's notes and Memory 1's, short or long: both are printed. A
// record that needs few rows keeps them all; where the room runs short each
// cut text ends in "…".
TEST(NotesPanels, EveryShownRecordsNotesAreOnThePage) {
    for (const NotesPage& c : kNotesPages) {
        if (c.mode == kScopeDisplay) continue;  // the Workbench's notes alone
        for (int memoryLines : {4, 80}) {
            SCOPED_TRACE(std::string(c.name) + ", Memory 1 with " + std::to_string(memoryLines) + " lines");
            viewtest::ImpedanceWorld world;
            world.app->m_displayMode = c.mode;
            world.Workbench().m_notes = world.Z(0).m_notes = NumberedLines("bench note", 80);
            world.Memory(1).m_notes = world.Z(1).m_notes = NumberedLines("memory note", memoryLines);
            const RecordedPage page(world.view, c.page);
            const auto* heading = page.FindText("Memory 1 Notes:");
            ASSERT_NE(heading, nullptr);
            ExpectNumberedLines(page, "bench note", true, c.page);
            ExpectNumberedLines(page, "memory note", memoryLines > 4, c.page);
            // A record without parameters has its notes on its heading's row or the next (rows round to
            // whole pixels), with no gap the height of the notes before it.
            const auto bench = page.TextsWith("bench note ");
            ASSERT_GE(bench.size(), 2u);
            const int row = bench[1].device.y - bench[0].device.y;
            EXPECT_LT(page.TextsWith("memory note ").front().device.y - heading->device.y, 2 * row);
            if (memoryLines == 4) {
                EXPECT_EQ(page.TextsWith("memory note ").size(), 4u);
            }
        }
    }
}

// On a landscape page an entry whose parameters come down beside the title
// block (Memory 1's, after the Workbench's long notes) has them stand left of
// it, as its notes do. (A portrait page's panel ends above the block.)
TEST(NotesPanels, ParametersBesideTheTitleBlockStandLeftOfIt) {
    viewtest::ImpedanceWorld world;
    world.Z(0).m_notes = NumberedLines("bench note", 80);
    CDocZ& memory = world.Z(1);
    memory.m_manufacturer = "Acme Loudspeaker Works";
    memory.m_model = "W8 Long Throw";
    memory.m_fs = 35.2;
    memory.m_qms = 3.1;
    memory.m_re = 6.1;
    memory.m_qes = 0.45;
    memory.m_zmax = 48.5;
    memory.m_qts = 0.41;
    memory.m_bl = 7.7;
    memory.m_spl283V = 88.2;
    memory.m_notes = "memory note";
    const RecordedPage page(world.view, kLetterLandscape);
    const DcRect block = TitleBlock(page);
    const auto& heading = Find(page, "Memory 1 Notes:");
    EXPECT_GT(Cell(Find(page, "BL = 7.70")).bottom, block.top) << "the parameters reach down beside the block";
    int texts = 0;
    for (const auto& text : page.Texts()) {
        if (text.font != heading.font || text.device.y < heading.device.y) continue;
        ++texts;
        EXPECT_FALSE(Overlap(Cell(text), block)) << text.text;
    }
    EXPECT_GE(texts, 12) << "the heading, ten parameters and the notes";
}

// With more shown records than rows, the last records are left out and the
// last notes printed end in "…"; no heading stands without its notes.
TEST(NotesPanels, RecordsLeftOutForWantOfRoomAreMarked) {
    for (const NotesPage& c : kNotesPages) {
        if (c.mode != kRtaDisplay) continue;
        SCOPED_TRACE(c.name);
        viewtest::ViewWorld world;
        for (int n = 1; n < CAppDoc::kRtaRecords; ++n) world.Memory(n).m_notes = "notes of " + std::to_string(n);
        const RecordedPage page(world.view, c.page);
        const auto notes = page.TextsWith("notes of ");
        ASSERT_GT(notes.size(), 3u);
        ASSERT_LT(notes.size(), CAppDoc::kRtaRecords - 1u);
        EXPECT_EQ(notes.back().text, "notes of " + std::to_string(notes.size()) + std::string(kEllipsis));
        EXPECT_EQ(page.TextsWith(" Notes:").size(), notes.size() + 1) << "the Workbench's, with no notes";
    }
}

// A word wider than its panel (a long path, a 300-letter word) is broken at
// the panel's right side, here in device pixels as the page mappings put it
// (PrintedPageTest.cpp): 10 units right of the spectrum plot's right edge at
// 558 on a portrait page, 110 left of it (738) in a landscape page's notes
// mapping (origin 264, 2475 / 690 a unit); the impedance plot's right edge
// (2160, or 2880 on a landscape page) + 40 or - 480 in its finer units; the
// oscilloscope page's width (555), or 0.73 of it on a landscape page (547).
TEST(NotesPanels, AWordWiderThanThePanelIsBrokenAtItsRightSide) {
    struct Case {
        NotesPage page;
        int right;
    };
    const Case cases[] = {{kNotesPages[0], 2403}, {kNotesPages[1], 2423}, {kNotesPages[2], 2455},
                          {kNotesPages[3], 2517}, {kNotesPages[4], 2381}, {kNotesPages[5], 2414}};
    const std::string word(300, 'x');
    const std::string notes = "This data was imported from the file named:  /" + word;
    for (const Case& c : cases)
        for (bool summaries : {false, true}) {
            if (summaries && c.page.mode != kImpedanceDisplay) continue;
            SCOPED_TRACE(std::string(c.page.name) + (summaries ? ", summaries" : ""));
            viewtest::ImpedanceWorld world;
            world.app->m_displayMode = c.page.mode;
            world.Workbench().m_notes = world.Workbench().m_scopeNotes = world.Z(0).m_notes = notes;
            if (summaries) {  // three curves: the word goes into the summary line
                world.Z(1);
                world.Z(2);
                world.Z(0).m_manufacturer = word;
                world.Z(0).m_model = "W8";
                world.Z(0).m_notes = "";
            }
            const RecordedPage page(world.view, c.page.page);

            std::size_t letters = 0;
            int reach = 0, letter = 0;
            for (const auto& piece : page.TextsWith("x")) {
                if (piece.font.face != "Arial") continue;  // the logo's
                const int right = piece.device.x + piece.deviceWidth;
                EXPECT_LE(right, c.right + 1) << piece.text.substr(0, 40);
                reach = std::max(reach, right);
                letter = piece.deviceWidth / static_cast<int>(piece.text.size());
                letters += std::count(piece.text.begin(), piece.text.end(), 'x');
            }
            EXPECT_GT(reach, c.right - letter) << "the word's lines fill the panel's width";
            EXPECT_EQ(letters, word.size()) << "the word is printed whole, line by line";
        }
}

// The Workbench (Acme W8) and Memory 1 shown, with the parameters the procedures measure.
struct DriverPages : viewtest::ImpedanceWorld {
    DriverPages() {
        CDocZ& wb = Z(0);
        wb.m_manufacturer = "Acme";
        wb.m_model = "W8";
        wb.m_fs = 35.2;
        wb.m_qts = 0.4123;
        wb.m_re = 6.1;
        wb.m_vasLiters = 28.3;
        wb.m_vasCuFt = 1.0;
        wb.m_le1k = 0.52;
        wb.m_le10k = 0.21;
        wb.m_notes = "bench notes";
        CDocZ& m1 = Z(1);
        m1.m_fs = 41.5;
        m1.m_qts = 0.38;
        m1.m_notes = "memory one notes";
    }
};

TEST(ImpedanceNotesPanel, TwoCurvesGetTheirParametersInThreeColumns) {
    DriverPages world;
    const RecordedPage page(world.view, kLetterPortrait);
    const auto& heading = Find(page, "Workbench Notes:");
    const auto& fs = Find(page, "f(s) = 35.20 Hz");
    const auto& re = Find(page, "R(e) = 6.10 Ohms");
    const auto& qts = Find(page, "Q(ts) = 0.412");
    Find(page, "Manufacturer: Acme");
    Find(page, "Model: W8 ");
    Find(page, "V(as) = 28.30 liters  (1.000 cubic feet)");
    Find(page, "f(s) = 41.50 Hz");
    Find(page, "Memory 1 Notes:");
    // Parameters that are 0 are left out.
    for (const char* absent : {"Q(ms)", "Q(es)", "Z(max)", "BL =", "SPL =", "M(ms)"})
        EXPECT_TRUE(page.TextsWith(absent).empty()) << absent;
    // Three columns; their first row stays free beside the heading; the notes follow.
    EXPECT_LT(fs.device.x, re.device.x);
    EXPECT_LT(re.device.x, qts.device.x);
    EXPECT_GT(page.FindText("Manufacturer: Acme")->device.y, heading.device.y);
    EXPECT_GT(Find(page, "bench notes").device.y, fs.device.y);
    EXPECT_GT(Find(page, "Memory 1 Notes:").device.y, Find(page, "bench notes").device.y);
}

TEST(ImpedanceNotesPanel, InductanceLineFollowsTheTenKilohertzSetting) {
    for (int at10k : {0, 1}) {
        DriverPages world;
        world.app->m_measureLeAt10kHz = at10k;
        const RecordedPage page(world.view, kLetterPortrait);
        EXPECT_NE(page.FindText(at10k ? "L(e) = 0.210 mH at 10kHz" : "L(e) = 0.520 mH at 1kHz"), nullptr);
        EXPECT_EQ(page.TextsWith("L(e)").size(), 1u);
    }
}

TEST(ImpedanceNotesPanel, AThirdShownCurveShrinksEveryEntryToASummary) {
    DriverPages world;
    world.Z(1).m_manufacturer = "Beta";  // no model: the summary starts at f(s)
    world.Z(1).m_notes = std::string(200, 'x');
    world.doc->m_z[2].m_visible = 1;  // shown without data: counts, gets no entry
    for (platform::DcSize size : {kLetterPortrait, kLetterLandscape}) {
        SCOPED_TRACE(size.cx);
        const RecordedPage page(world.view, size);
        const auto& line =
            Find(page, "Acme, Model: W8 : f(s) = 35.20 Hz, Q(ts) = 0.412, V(as) = 28.30 liters  (1.000 ft^3)");
        EXPECT_EQ(Find(page, "Workbench Notes:").device.y, line.device.y);
        EXPECT_TRUE(
            RunTogether(page, "Memory 1 Notes:").ends_with("0.380, " + std::string(120, 'x') + std::string(kEllipsis)));
        EXPECT_EQ(page.FindText("Memory 2 Notes:"), nullptr);
        EXPECT_TRUE(page.TextsWith("R(e)").empty());
    }
}

TEST(ImpedanceNotesPanel, SummaryNotesAreCutAfter120CharactersNotBytes) {
    const auto repeated = [](std::string_view text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    const std::string x119(119, 'x'), cut(kEllipsis);
    struct Case {
        std::string notes, printed;
    };
    // Ohm, degree and micro signs take two bytes, the euro sign three. Notes that were cut say so.
    const Case cases[] = {
        {x119 + "\u03A9 load", x119 + "\u03A9" + cut},
        {x119 + "\u00B0C", x119 + "\u00B0" + cut},
        {"x" + x119 + "\u20AC", "x" + x119 + cut},
        {x119.substr(1) + "\u20AC\u20AC\u20AC", x119.substr(1) + "\u20AC\u20AC" + cut},
        {repeated("\u00B5", 200), repeated("\u00B5", 120) + cut},
        {x119 + "\u20AC", x119 + "\u20AC"},
    };
    for (const Case& c : cases) {
        DriverPages world;
        world.doc->m_z[2].m_visible = 1;  // a third shown curve: the summary layout
        world.Z(1).m_notes = c.notes;
        const RecordedPage page(world.view, kLetterPortrait);
        EXPECT_TRUE(RunTogether(page, "Memory 1 Notes:").ends_with("0.380, " + c.printed)) << c.printed;
    }
}

TEST(ImpedanceNotesPanel, OnlyTheHeadingsTakeTheCurveColour) {
    DriverPages world;
    world.app->m_printInColor = 1;
    const RecordedPage page(world.view, kLetterPortrait);
    EXPECT_EQ(Find(page, "Workbench Notes:").color, (Rgb{70, 70, 255}));
    EXPECT_EQ(Find(page, "Memory 1 Notes:").color, (Rgb{0, 245, 0}));
    EXPECT_EQ(Find(page, "f(s) = 35.20 Hz").color, kBlack);
    EXPECT_EQ(Find(page, "memory one notes").color, kBlack);
}

TEST(TitleBlock, CompanyHeadsTheBlockOrTheNameStandsInItsPlace) {
    for (const char* company : {"Acme Audio", ""}) {
        SCOPED_TRACE(company);
        viewtest::ViewWorld world;
        world.app->m_userName = "Ada Lovelace";
        world.app->m_userTitle = "Chief Listener";
        world.app->m_userCompany = company;
        world.app->m_userPhone = "555 0100";
        const RecordedPage page(world.view, kLetterPortrait);
        const auto first = page.TextsWith(*company ? company : "Ada Lovelace").front();
        EXPECT_EQ(first.logical.y, -8060);
        EXPECT_EQ(first.font.face, "Times New Roman");
        const auto& by = Find(page, "Measurements by:");
        EXPECT_EQ(by.align, platform::TextAlign::Right);
        EXPECT_EQ(by.font.face, "Courier New");
        const auto name = page.TextsWith("Ada Lovelace").back();
        EXPECT_EQ(name.logical.y, -9280);
        EXPECT_GT(name.logical.x, by.logical.x);
        EXPECT_EQ(Find(page, "Chief Listener").logical.y, -9580);
        EXPECT_EQ(Find(page, "555 0100").align, platform::TextAlign::Right);
        EXPECT_EQ(page.TextsWith("Ada Lovelace").size(), *company ? 1u : 2u);
    }
}

// The title block's frame: of its lines, those drawn with the widest pen.
DcRect TitleFrame(const RecordedPage& page) {
    const auto& lines = page.Lines();
    const size_t first = lines.size() - std::min<size_t>(7, lines.size());
    int pen = 0;
    for (size_t i = first; i < lines.size(); ++i) pen = std::max(pen, lines[i].pen.width);
    DcRect frame{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (size_t i = first; i < lines.size(); ++i)
        if (lines[i].pen.width == pen)
            for (platform::DcPoint p : {lines[i].from, lines[i].to})
                frame = {std::min(frame.left, p.x), std::min(frame.top, p.y), std::max(frame.right, p.x),
                         std::max(frame.bottom, p.y)};
    return frame;
}

// A text wider than its room in the title block prints in a smaller size of
// its font on the same baseline, whole while half the size will do (the 50
// characters the test system's form takes), else at half the size and cut
// with "…". No text comes near the frame's right side: each keeps at least
// half the texts' distance from its left side.
TEST(TitleBlock, TextsWiderThanTheBlockShrinkOrEndInAnEllipsis) {
    const std::string company = "Lovelace Babbage and Partners Acoustic Engineering";
    const std::string name = "Augusta Ada King, Countess of Lovelace and Byron";
    std::string address;
    while (address.size() < 150) address += "12 Babbage Row ";
    // The baseline of a text, by the recorder's model (the ascent is 4/5 of the cell).
    const auto baseline = [](const RecordedPage::Text& text) { return text.device.y + text.deviceHeight * 4 / 5; };
    for (platform::DcSize size : {kLetterPortrait, kLetterLandscape}) {
        SCOPED_TRACE(size.cx);
        viewtest::ViewWorld world;
        world.app->m_userCompany = "Acme";
        world.app->m_userName = "Ada";
        world.app->m_userAddress = "12 Babbage Row";
        const RecordedPage fitting(world.view, size);
        world.app->m_userCompany = company;
        world.app->m_userName = name;
        world.app->m_userAddress = address;
        world.app->m_userCityStateZip = "London";
        world.app->m_userTitle = "Chief Listener";
        world.app->m_userPhone = "+44 20 7946 0958 extension 1815 (the Analytical Engine room)";
        const RecordedPage page(world.view, size);
        const DcRect block = TitleBlock(page), frame = TitleFrame(page);
        const auto& heading = Find(page, company);
        const int margin = Cell(heading).left - frame.left;
        ASSERT_GT(margin, 0);
        int inBlock = 0;
        for (const auto& text : page.Texts()) {
            const DcRect cell = Cell(text);
            if (!Overlap(cell, block)) continue;
            ++inBlock;
            EXPECT_TRUE(cell.left > frame.left && cell.right <= frame.right - margin / 2) << text.text;
        }
        EXPECT_EQ(inBlock, 8) << "company, address, city, phone, two labels, name and title";

        EXPECT_EQ(heading.font.face, "Times New Roman");
        EXPECT_LT(heading.font.height, 370);
        EXPECT_GE(heading.font.height, 185);
        EXPECT_LT(Find(page, name).font.height, 190);
        const auto cut = page.TextsWith("12 Babbage Row");
        ASSERT_EQ(cut.size(), 1u);
        EXPECT_EQ(cut[0].font, (platform::Font{"Arial", 95}));
        EXPECT_TRUE(cut[0].text.ends_with(kEllipsis)) << cut[0].text;
        EXPECT_TRUE(address.starts_with(cut[0].text.substr(0, cut[0].text.size() - kEllipsis.size())));
        // Smaller, or cut, each stays on the baseline it has at full size.
        for (const auto& [shrunk, whole] :
             {std::pair{&heading, fitting.FindText("Acme")}, std::pair{&cut[0], fitting.FindText("12 Babbage Row")},
              std::pair{&Find(page, name), fitting.FindText("Ada")}}) {
            ASSERT_NE(whole, nullptr);
            EXPECT_NEAR(baseline(*shrunk), baseline(*whole), 1) << shrunk->text;
        }
    }
}

TEST(TitleBlock, LeavesThePenFontColourAndAlignmentAsItFoundThem) {
    viewtest::ViewWorld world;
    platform::RecordingDrawingContext dc(true);
    platform::PrintInfo info = viewtest::PageInfo(kLetterLandscape);
    world.view.OnBeginPrinting(dc, info);
    const platform::Pen pen{{1, 2, 3}, 7};
    const platform::Font font{"Arial", 33};
    dc.SelectPen(pen);
    dc.SelectFont(font);
    dc.SetTextColor({4, 5, 6});
    dc.SetTextAlign(platform::TextAlign::Center);
    world.view.DrawPrintTitleBlock(dc);
    EXPECT_EQ(dc.CurrentPen(), pen);
    EXPECT_EQ(dc.CurrentFont(), font);
    EXPECT_EQ(dc.TextColor(), (Rgb{4, 5, 6}));
    EXPECT_EQ(dc.SetTextAlign(platform::TextAlign::Left), platform::TextAlign::Center);
}

}  // namespace
