// The texts of a printed page, recorded: the notes panels under the spectrum
// and impedance plots, the driver's parameters, and the title block.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/InputCapture.h"
#include "tests/view/ImpedanceFixture.h"
#include "tests/view/PrintFixture.h"
#include "view/ColorSchemes.h"

using platform::Rgb;
using viewtest::kLetterLandscape;
using viewtest::kLetterPortrait;
using viewtest::RecordedPage;

namespace {

constexpr Rgb kBlack{0, 0, 0};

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

TEST(NotesPanels, LongNotesStopAboveTheTitleBlockOnEveryPage) {
    std::string notes;
    for (int i = 0; i < 80; ++i) notes += "line " + std::to_string(i) + "\n";
    for (const NotesPage& c : kNotesPages) {
        SCOPED_TRACE(c.name);
        // The row of the title block's top edge (PrintedPageTest.cpp).
        const int titleTop = c.page == kLetterPortrait ? 2962 : 2202;
        viewtest::ImpedanceWorld world;
        world.app->m_displayMode = c.mode;
        world.Workbench().m_notes = notes;
        world.Workbench().m_scopeNotes = notes;
        world.Z(0).m_notes = notes;
        const RecordedPage page(world.view, c.page);
        const auto lines = page.TextsWith("line ");
        ASSERT_GT(lines.size(), 5u);
        EXPECT_LT(lines.size(), 80u);
        const int pitch = lines[1].device.y - lines[0].device.y;
        for (const auto& line : lines) {
            EXPECT_LE(line.device.y + pitch, titleTop) << line.text;
            EXPECT_GE(line.device.x, 0) << line.text;
        }
    }
}

// A word wider than its panel (a long path, a 300-letter word) is broken at
// the panel's right side. That side is read off a ruler printed in the same
// panel, a paragraph of one-letter words: its lines end less than a blank and
// a letter short of it.
TEST(NotesPanels, AWordWiderThanThePanelIsBrokenAtItsRightSide) {
    const std::string word(300, 'x');
    std::string ruler;
    for (int i = 0; i < 100; ++i) ruler += "i ";
    const std::string notes = ruler + "\nThis data was imported from the file named:  /" + word;
    for (const NotesPage& c : kNotesPages)
        for (bool summaries : {false, true}) {
            if (summaries && c.mode != kImpedanceDisplay) continue;
            SCOPED_TRACE(std::string(c.name) + (summaries ? ", summaries" : ""));
            viewtest::ImpedanceWorld world;
            world.app->m_displayMode = c.mode;
            world.Workbench().m_notes = world.Workbench().m_scopeNotes = world.Z(0).m_notes = notes;
            if (summaries) {  // three curves; a summary keeps 120 characters of the notes: the word goes into its line
                world.Z(1);
                world.Z(2);
                world.Z(0).m_manufacturer = word;
                world.Z(0).m_model = "W8";
            }
            const RecordedPage page(world.view, c.page);

            const auto rulerLines = page.TextsWith("i i");
            ASSERT_FALSE(rulerLines.empty());
            const platform::Font panelFont = rulerLines.front().font;
            const int letter = rulerLines.front().deviceWidth / static_cast<int>(rulerLines.front().text.size());
            int rulerRight = 0;
            for (const auto& line : rulerLines) rulerRight = std::max(rulerRight, line.device.x + line.deviceWidth);
            std::size_t letters = 0;
            for (const auto& piece : page.TextsWith("x")) {
                if (piece.font != panelFont) continue;  // the logo's
                EXPECT_LT(piece.device.x + piece.deviceWidth, rulerRight + 2 * letter) << piece.text.substr(0, 40);
                letters += std::count(piece.text.begin(), piece.text.end(), 'x');
            }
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
        EXPECT_TRUE(RunTogether(page, "Memory 1 Notes:").ends_with("0.380, " + std::string(120, 'x')));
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
    const std::string x119(119, 'x');
    struct Case {
        std::string notes, printed;
    };
    // Ohm, degree and micro signs take two bytes, the euro sign three.
    const Case cases[] = {
        {x119 + "\u03A9 load", x119 + "\u03A9"},
        {x119 + "\u00B0C", x119 + "\u00B0"},
        {"x" + x119 + "\u20AC", "x" + x119},
        {x119.substr(1) + "\u20AC\u20AC\u20AC", x119.substr(1) + "\u20AC\u20AC"},
        {repeated("\u00B5", 200), repeated("\u00B5", 120)},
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
