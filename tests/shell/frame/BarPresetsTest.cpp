/*
 * Builds a main frame through FrameFixture for an edition, with optional settings text, and checks
 * that its bars select the items, show the texts and appear as the program's values say.
 * FrameFixture loads the settings into the program state, and remakeFrame builds the bars again
 * from values a test has just set. Values that match no item of a list leave the list with another
 * shown item or with no selection, and the program's value is kept, so saving writes it back as it
 * was read. The notes bar writes typed text into the note of the current display mode only.
 */
#include "tests/shell/support/FrameFixture.h"

#include "platform/core/ProfileStore.h"

#include <QPlainTextEdit>

using resources::Bar;
using resources::Ctl;
using resources::Edition;

TEST(BarPresets, HandEditedSettingsSelectTheirItemsAndAreWrittenBackUnchanged) {
    // -145 dB is no item of the list: "0 dBu" shows while the limit stays -145.
    const std::string settings = "[RTASetup]\n3_RTA_MAX_DB=855\n3_RTA_MIN_DB=840\n";
    FrameFixture f(Edition::Quorvix, settings);
    ASSERT_EQ(f.app->m_rtaMaxDb, -145);
    platform::DialogBar& analyzer = f.frame->BarOf(Bar::Analyzer);
    EXPECT_EQ(analyzer.selection(f.ctl(Ctl::RtaDbTop)), 2);
    EXPECT_EQ(analyzer.text(f.ctl(Ctl::RtaDbTop)), "0 dBu");
    // Item 17 is the bottom list's selection for the stored bottom limit.
    EXPECT_EQ(analyzer.selection(f.ctl(Ctl::RtaDbBottom)), 17);  // -160 dBu
    platform::ProfileStore written;
    f.app->SaveSettings(written);
    // The limit that matches no item is written back with its stored number, not with that of the
    // item shown.
    EXPECT_EQ(written.readUInt("RTASetup", "3_RTA_MAX_DB"), 855u);
}

TEST(BarPresets, ImpedanceLimits) {
    struct Case {
        double maxFreq, minFreq, maxZ;
        int highItem, lowItem, rangeItem;
        double maxAfter, minAfter;
    };
    // Each case gives the impedance limits to set, the item each list must select (-1 for none),
    // and the frequency limits expected after the frame is built.
    const Case cases[] = {
        {20, 1, 50, 9, 12, 14, 20, 1},
        {10, 2, 1, 10, 11, 24, 10, 2},
        {0, 0, 33, 0, 8, 7, 20000, 20},       // 0 stands for 20 kHz and 20 Hz; 33 ohms is no item
        {20000, 3, 700, 0, -1, 7, 20000, 3},  // 3 Hz is no item: no selection
    };
    for (const Case& c : cases) {
        // A fresh Kelb fixture per case, so that no case sees another's frame or values.
        FrameFixture f(Edition::Kelb);
        f.app->m_zMaxFreq = c.maxFreq;
        f.app->m_zMinFreq = c.minFreq;
        f.app->m_maxZ = c.maxZ;
        // Builds the frame again so the bar is made from the values just set.
        f.remakeFrame();
        platform::DialogBar& bar = f.frame->BarOf(Bar::Impedance);
        EXPECT_EQ(bar.selection(f.ctl(Ctl::ZHighFreq)), c.highItem) << c.maxFreq;
        EXPECT_EQ(bar.selection(f.ctl(Ctl::ZLowFreq)), c.lowItem) << c.minFreq;
        EXPECT_EQ(bar.selection(f.ctl(Ctl::ZRange)), c.rangeItem) << c.maxZ;
        // Only the zero frequencies are replaced (by 20000 and 20); values that match no item,
        // such as 3 Hz, are kept.
        EXPECT_EQ(f.app->m_zMaxFreq, c.maxAfter);
        EXPECT_EQ(f.app->m_zMinFreq, c.minAfter);
    }
}

TEST(BarPresets, SelectionListsScopeAndTexts) {
    FrameFixture f(Edition::Kelb);
    f.app->m_fftLengthSetting = 32768;
    f.app->m_window = engine::kWindowBlackHarris3;
    f.app->m_barsPerOctave = 12;
    f.app->m_speedTradeoff = 1;
    f.app->m_generatorFrequency = 440;
    f.app->m_generatorLevelDb = -3.25;
    f.app->m_averages = 16;
    f.app->m_zSweepLevelDb = 5;
    CMainFrame::Links links;
    // The scope slider takes its position from this link when the frame is built.
    links.triggerPosition = [] { return -37.9; };
    // The frame is built again so the bars read the values set above and the trigger link.
    f.remakeFrame(std::move(links));
    EXPECT_EQ(f.frame->BarOf(Bar::Fft).selection(f.ctl(Ctl::FftLength)), 3);
    EXPECT_EQ(f.frame->BarOf(Bar::Fft).selection(f.ctl(Ctl::FftWindow)), 6);
    EXPECT_EQ(f.frame->BarOf(Bar::Analyzer).selection(f.ctl(Ctl::RtaResolution)), 3);
    EXPECT_EQ(f.frame->BarOf(Bar::Analyzer).text(f.ctl(Ctl::SpeedTradeoff)), "40 Hz (med)");
    // -37.9 becomes -37: the fraction is cut toward zero, not rounded to -38.
    EXPECT_EQ(f.frame->BarOf(Bar::Scope).sliderPosition(f.ctl(Ctl::TriggerSlider)), -37);
    EXPECT_TRUE(f.frame->BarOf(Bar::Scope).isChecked(f.ctl(Ctl::AutoTrigger)));
    platform::DialogBar& generator = f.frame->BarOf(Bar::Generator);
    // The generator frequency and the averages are shown padded with leading spaces; the level
    // -3.25 is shown with one decimal as "-3.2", and the sweep level 5 as "5.0".
    EXPECT_EQ(generator.text(f.ctl(Ctl::GeneratorFrequency)), "  440");
    EXPECT_EQ(generator.text(f.ctl(Ctl::GeneratorLevel)), "-3.2");
    EXPECT_EQ(f.frame->BarOf(Bar::Analyzer).text(f.ctl(Ctl::Averages)), "   16");
    EXPECT_EQ(generator.text(f.ctl(Ctl::ZSweepLevel)), "5.0");

    FrameFixture quorvix(Edition::Quorvix);
    // The Z sweep level control exists in the Kelb generator bar only.
    EXPECT_FALSE(quorvix.frame->BarOf(Bar::Generator).hasControl(quorvix.ctl(Ctl::ZSweepLevel)));
}

TEST(BarPresets, BarsShownAtCreationFollowModeAndSettings) {
    // The settings text selects display mode 1, checked on the next line before the bars are
    // judged.
    FrameFixture f(Edition::Quorvix, "[FFTSetup]\n3_Mode=1\n");
    ASSERT_EQ(f.app->m_displayMode, 1);
    EXPECT_FALSE(f.barShown(Bar::Analyzer));
    EXPECT_FALSE(f.barShown(Bar::Impedance));
    EXPECT_FALSE(f.barShown(Bar::ArraySim));
    // The scope and notes bars follow their saved visibility flags, while the analyzer, impedance
    // and array bars stay hidden in this mode.
    EXPECT_EQ(f.barShown(Bar::Scope), f.app->m_scopeBarVisible != 0);
    EXPECT_EQ(f.barShown(Bar::Notes), f.app->m_notesBarVisible != 0);
}

TEST(MainFrameWindow, CannotBeMadeSmallerThan780By600) {
    FrameFixture f(Edition::Quorvix);
    f.frame->setGeometry({10, 10, 500, 400});
    f.frame->show();
    const platform::Rect placed = f.frame->normalGeometry();
    // A requested 500 × 400 is enlarged so the normal geometry is at least 780 × 600.
    EXPECT_GE(placed.width, 780);
    EXPECT_GE(placed.height, 600);
}

TEST(BarPresets, ProjectLoadBringsTheAnalyzerBarInLine) {
    FrameFixture f(Edition::Quorvix);
    platform::DialogBar& analyzer = f.frame->BarOf(Bar::Analyzer);
    f.app->m_rtaMaxDb = 0;
    f.app->m_rtaMinDb = -100;
    f.app->m_rtaMinFreq = 15;  // no entry
    f.app->m_barsPerOctave = 24;
    f.app->m_splMode = 1;
    // false keeps the bar's lists as they are, so neither the SPL texts nor the 24-band resolution
    // item appear yet.
    f.frame->SyncAnalyzerBar(false);
    EXPECT_EQ(analyzer.text(f.ctl(Ctl::RtaDbTop)), "0 dBu");
    EXPECT_NE(analyzer.selection(f.ctl(Ctl::RtaResolution)), 4);
    // true brings every list into line with the values: SPL texts for the limits, no selection for
    // the 15 Hz that has no entry, and item 4 for 24 bands per octave.
    f.frame->SyncAnalyzerBar(true);
    EXPECT_EQ(analyzer.text(f.ctl(Ctl::RtaDbTop)), "160 dB SPL");
    EXPECT_EQ(analyzer.text(f.ctl(Ctl::RtaDbBottom)), "60 dB SPL");
    EXPECT_EQ(analyzer.selection(f.ctl(Ctl::RtaLowFreq)), -1);
    EXPECT_EQ(analyzer.selection(f.ctl(Ctl::RtaResolution)), 4);
}

TEST(BarPresets, TypedNotesGoToTheWorkbenchNoteOfTheMode) {
    struct Case {
        DisplayMode mode;
        const char* typed;
        const char* scopeNote;
        const char* rtaNote;
        const char* zNote;
    };
    // The Notes bar writes what is typed into the note of the current mode only: the scope note,
    // the RTA note or the impedance note; in the array-simulation mode none of them changes.
    // Clearing the text stores " ", as the empty impedance case shows.
    for (const Case& c :
         {Case{kScopeDisplay, "scope", "scope", " ", "old"}, Case{kRtaDisplay, "rta", " ", "rta", "old"},
          Case{kImpedanceDisplay, "", " ", " ", " "}, Case{kImpedanceDisplay, "driver", " ", " ", "driver"},
          Case{kArraySimDisplay, "none", " ", " ", "old"}}) {
        FrameFixture f(Edition::Kelb);
        f.app->m_displayMode = c.mode;
        // Every case starts with the impedance note at "old", so a note left unchanged is visible.
        f.doc->m_z[0].m_notes = "old";
        f.frame->ShowNotesBarText();  // as a mode switch does
        platform::DialogBar& notes = f.frame->BarOf(Bar::Notes);
        auto* edit = qobject_cast<QPlainTextEdit*>(notes.qtControl(f.ctl(Ctl::Notes)));
        edit->selectAll();
        // Inserting over the selection replaces the bar's text, as typing would.
        edit->insertPlainText(QString::fromUtf8(c.typed));
        edit->selectAll();
        // Inserting an empty string changes nothing, so the empty case removes the selected text
        // to clear the box.
        if (*c.typed == 0) edit->textCursor().removeSelectedText();
        EXPECT_EQ(f.doc->m_rta[0].m_scopeNotes, c.scopeNote) << c.mode;
        EXPECT_EQ(f.doc->m_rta[0].m_notes, c.rtaNote) << c.mode;
        EXPECT_EQ(f.doc->m_z[0].m_notes, c.zNote) << c.mode;
    }
}

TEST(BarPresets, ABarThatOnlyShowsANoteNeverOverwritesANewerOne) {
    FrameFixture f(Edition::Kelb);
    f.app->m_displayMode = kImpedanceDisplay;
    f.frame->ShowNotesBarText();
    // The note changes after the bar has shown the old one, as when a project loads.
    f.doc->m_z[0].m_notes = "loaded with a project";
    f.frame->TakeNotesBarText();  // as a copy between records does first
    // The bar's text has not been edited, so taking it leaves the newer note in place.
    EXPECT_EQ(f.doc->m_z[0].m_notes, "loaded with a project");
    f.frame->ShowNotesBarText();
    EXPECT_EQ(f.frame->BarOf(Bar::Notes).text(f.ctl(Ctl::Notes)), "loaded with a project");
}
