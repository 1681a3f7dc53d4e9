/*
 * Checks both editions' keyboard accelerator tables. Every entry must name a command the edition
 * knows, and no chord may be bound twice. Selected chords must find the expected command or none.
 * Shifted digit characters must map back to their digit keys.
 */
#include "resources/Resources.h"

#include <gtest/gtest.h>

using platform::digitKey;
using platform::kAlt;
using platform::kCtrl;
using platform::KeyChord;
using platform::kShift;
using platform::letterKey;
using resources::Cmd;
using resources::CommandId;
using resources::Edition;

TEST(Accelerators, EveryChordIsBoundOnceToAKnownCommand) {
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        const auto table = resources::Accelerators(edition);
        // Compares each pair once, with i before j, so a duplicate chord is reported once and
        // names both ids.
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_TRUE(resources::CommandForId(edition, table[i].id).has_value()) << table[i].id;
            for (std::size_t j = i + 1; j < table.size(); ++j)
                EXPECT_FALSE(table[i].chord == table[j].chord) << table[i].id << " and " << table[j].id;
        }
    }
}

TEST(Accelerators, MemoryKeysPerEdition) {
    struct Case {
        Edition edition;
        KeyChord chord;
        Cmd cmd;  // Cmd::Count: nothing bound
    };
    const Case cases[] = {
        {Edition::Quorvix, {digitKey(1), kAlt}, Cmd::SaveToMemory1},
        {Edition::Quorvix, {digitKey(2), kAlt}, Cmd::SaveToMemory2},
        {Edition::Quorvix, {digitKey(0), kAlt | kShift}, Cmd::SaveToMemory20},
        {Edition::Quorvix, {digitKey(1), kCtrl | kShift}, Cmd::ShowMemory11},
        {Edition::Kelb, {digitKey(1), kCtrl | kShift}, Cmd::ShowMemory11},
        {Edition::Quorvix, {letterKey('Z'), kCtrl | kShift}, Cmd::ShowMemory20},
        {Edition::Quorvix, {digitKey(0), kCtrl | kShift}, Cmd::Count},
        {Edition::Kelb, {digitKey(0), kCtrl | kShift}, Cmd::ShowMemory20},
        {Edition::Kelb, {letterKey('Z'), kCtrl | kShift}, Cmd::Count},
        {Edition::Quorvix, {digitKey(0), kCtrl}, Cmd::ShowMemory10},
        {Edition::Quorvix, {digitKey(0), kCtrl | kAlt | kShift}, Cmd::ClearMemory20},
        {Edition::Kelb, {letterKey('W'), kCtrl}, Cmd::ShowWorkbench},
        {Edition::Quorvix, {platform::Key::Escape, 0}, Cmd::EscapeKey},
        {Edition::Kelb, {platform::Key::Escape, 0}, Cmd::Count},
        {Edition::Kelb, {letterKey('I'), kCtrl}, Cmd::ImpedanceMode},
        {Edition::Quorvix, {letterKey('I'), kCtrl}, Cmd::Count},
    };
    for (const Case& c : cases) {
        // findAccelerator yields a command id. It is compared with the edition's own id for the
        // command, since the same Cmd can have different ids in each edition.
        const auto bound = platform::findAccelerator(resources::Accelerators(c.edition), c.chord);
        if (c.cmd == Cmd::Count)
            EXPECT_FALSE(bound.has_value()) << static_cast<int>(c.chord.key);
        else
            EXPECT_EQ(bound, CommandId(c.edition, c.cmd)) << resources::CommandName(c.cmd);
    }
}

TEST(Accelerators, ShiftedDigitCharactersMapBackToTheirKeys) {
    // '!', '(' and ')' are Shift+1, Shift+9 and Shift+0 on a US layout. A letter gives Key::None.
    EXPECT_EQ(platform::digitKeyForShiftedCharacter(U'!'), digitKey(1));
    EXPECT_EQ(platform::digitKeyForShiftedCharacter(U'('), digitKey(9));
    EXPECT_EQ(platform::digitKeyForShiftedCharacter(U')'), digitKey(0));
    EXPECT_EQ(platform::digitKeyForShiftedCharacter(U'a'), platform::Key::None);
}
