/*
 * Tests the toolbars, dialog bars and status bar that each edition's resources describe. Main
 * toolbar buttons must name known commands and carry tips, and the memory toolbar must exist for
 * Quorvix alone with pinned button ids. Dialog bar templates need unique bar ids per edition and
 * unique nonzero control ids per template, and hold or lack given controls. Chosen controls' item
 * lists and limits, and the second status pane, are checked too.
 */
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <set>

using platform::ControlKind;
using resources::Bar;
using resources::Cmd;
using resources::CommandId;
using resources::Ctl;
using resources::Edition;

// Separators carry no command, so they are skipped before the id and tip checks.
TEST(Toolbars, MainToolbarsCarryKnownCommandsAndTheMemoryBarIsQuorvixOnly) {
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        const auto bar = resources::MainToolbar(edition);
        EXPECT_EQ(bar.resourceId, edition == Edition::Kelb ? 33440 : 128);
        for (const auto& button : bar.buttons) {
            if (button.isSeparator()) continue;
            EXPECT_TRUE(resources::CommandForId(edition, button.id).has_value()) << button.label;
            EXPECT_FALSE(button.tip.empty()) << button.label;
        }
    }
    // MemoryToolbar gives an optional, empty for Kelb.
    EXPECT_FALSE(resources::MemoryToolbar(Edition::Kelb).has_value());
    const auto memory = resources::MemoryToolbar(Edition::Quorvix);
    ASSERT_TRUE(memory.has_value());
    EXPECT_EQ(memory->resourceId, 167);
    // ASSERT on the count stops the test before index 20 could be read past the end.
    ASSERT_EQ(memory->buttons.size(), 21u);
    EXPECT_EQ(memory->buttons[0].id, 33080);
    EXPECT_EQ(memory->buttons[1].id, 33030);
    EXPECT_EQ(memory->buttons[11].id, 33095);
    EXPECT_EQ(memory->buttons[20].id, 33104);
}

TEST(Toolbars, ModeButtonsPerEdition) {
    // True when any main toolbar button has the command's id in that edition.
    auto carries = [](Edition edition, Cmd cmd) {
        for (const auto& button : resources::MainToolbar(edition).buttons)
            if (button.id == CommandId(edition, cmd)) return true;
        return false;
    };
    EXPECT_TRUE(carries(Edition::Quorvix, Cmd::ScopeMode));
    EXPECT_TRUE(carries(Edition::Quorvix, Cmd::RtaMode));
    EXPECT_TRUE(carries(Edition::Quorvix, Cmd::DisplayLeftPlusRight));
    EXPECT_FALSE(carries(Edition::Quorvix, Cmd::KeyboardReference));
    EXPECT_TRUE(carries(Edition::Kelb, Cmd::ImpedanceMode));
    EXPECT_TRUE(carries(Edition::Kelb, Cmd::KeyboardReference));
    EXPECT_TRUE(carries(Edition::Kelb, Cmd::ShowPhaseResponse));
    EXPECT_FALSE(carries(Edition::Kelb, Cmd::DisplayLeftMinusRight));
    // CommandTip takes a numeric id rather than a Cmd, so the id is looked up first.
    EXPECT_EQ(resources::CommandTip(Edition::Kelb, CommandId(Edition::Kelb, Cmd::KeyboardReference)),
              "Show the Keyboard Reference");
}

TEST(DialogBars, TemplatesHoldTheirEditionsControls) {
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        // barIds spans all bars of one edition, so two templates sharing a bar id fail, naming the
        // second template.
        std::set<int> barIds;
        for (Bar bar : resources::kAllBars) {
            const auto tmpl = resources::DialogBar(edition, bar);
            EXPECT_TRUE(barIds.insert(tmpl.barId).second) << tmpl.templateId;
            // ids restarts for each template: a control id may recur in another template but not
            // twice in one, across all its groups. Controls with id 0 are left out.
            std::set<int> ids;
            for (const auto& group : tmpl.groups)
                for (const auto& control : group.controls)
                    if (control.id != 0) {
                        EXPECT_TRUE(ids.insert(control.id).second) << tmpl.templateId << ": " << control.id;
                    }
        }
    }
    struct Case {
        Edition edition;
        Bar bar;
        int controlId;
        bool present;
    };
    // find gives nullptr when the template lacks the control, so absence is checked as well as
    // presence.
    const Case cases[] = {
        {Edition::Kelb, Bar::Generator, 1649, true},      {Edition::Kelb, Bar::Generator, 1650, true},
        {Edition::Quorvix, Bar::Generator, 1661, false},  {Edition::Quorvix, Bar::Generator, 1660, false},
        {Edition::Kelb, Bar::Generator, 32932, true},     {Edition::Quorvix, Bar::Generator, 32932, false},
        {Edition::Quorvix, Bar::Parameters, 1656, false}, {Edition::Kelb, Bar::Parameters, 1641, true},
        {Edition::Quorvix, Bar::Parameters, 1659, false}, {Edition::Kelb, Bar::Parameters, 1357, true},
        {Edition::Quorvix, Bar::Impedance, 1338, true},   {Edition::Kelb, Bar::Impedance, 33458, true},
        {Edition::Quorvix, Bar::ArraySim, 1648, true},    {Edition::Kelb, Bar::ArraySim, 33462, true},
        {Edition::Quorvix, Bar::Scope, 32780, true},      {Edition::Quorvix, Bar::Notes, 1134, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resources::DialogBar(c.edition, c.bar).find(c.controlId) != nullptr, c.present) << c.controlId;
}

TEST(DialogBars, ListsAndLimits) {
    const auto analyzer = resources::DialogBar(Edition::Quorvix, Bar::Analyzer);
    const auto* top = analyzer.find(1108);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->kind, ControlKind::Stepper);
    ASSERT_EQ(top->items.size(), 18u);
    EXPECT_EQ(top->items[2], "0 dBu");
    EXPECT_EQ(top->items[17], "-150 dBu");
    EXPECT_EQ(analyzer.find(1106)->items.back(), "-160 dBu");
    EXPECT_EQ(analyzer.find(1118)->items.size(), 11u);
    EXPECT_EQ(analyzer.find(1090)->items[1], "40 Hz (med)");
    // The dB SPL lists come from their own functions, not from a bar template.
    EXPECT_EQ(resources::DbSplTopItems()[2], "160 dB SPL");
    EXPECT_EQ(resources::DbSplBottomItems().back(), "0 dB SPL");

    const auto impedance = resources::DialogBar(Edition::Kelb, Bar::Impedance);
    EXPECT_EQ(impedance.find(1596)->items.size(), 25u);
    EXPECT_EQ(impedance.find(1596)->items[24], "1 Ohm");
    EXPECT_EQ(impedance.find(1293)->items.size(), 13u);
    EXPECT_EQ(resources::DialogBar(Edition::Quorvix, Bar::Fft).find(1061)->items[6], "Black-Harris 3");

    const auto notesBar = resources::DialogBar(Edition::Kelb, Bar::Notes);
    const auto* notes = notesBar.find(1134);
    EXPECT_EQ(notes->kind, ControlKind::MultiLineEdit);
    EXPECT_EQ(notes->maxLength, 5000);
    EXPECT_TRUE(resources::DialogBar(Edition::Quorvix, Bar::Scope).find(32798)->isCommand);
}

TEST(StatusBar, RecordTargetPaneIsSizedPerEdition) {
    // Exactly two Quorvix panes; Kelb's second pane is sized by a different text.
    const auto quorvix = resources::StatusBar(Edition::Quorvix);
    ASSERT_EQ(quorvix.size(), 2u);
    EXPECT_EQ(quorvix[1].id, 105);
    EXPECT_EQ(quorvix[1].sizingText, "000 % CPU Usage at Speed 00");
    EXPECT_EQ(resources::StatusBar(Edition::Kelb)[1].sizingText, " Memory 999  ");
}
