/*
 * Checks how Cmd values map to numeric command ids in each edition. Within an edition each id is
 * used once and maps back to its command. Some commands have different ids in the two editions,
 * and edition names map to an Edition.
 */
#include "resources/Commands.h"

#include <gtest/gtest.h>

#include <set>

using resources::Cmd;
using resources::CommandForId;
using resources::CommandId;
using resources::Edition;

TEST(CommandNumbers, EachNumberNamesOneCommandPerEdition) {
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        std::set<int> seen;
        for (int i = 0; i < resources::kCommandCount; ++i) {
            const Cmd cmd = static_cast<Cmd>(i);
            const int id = CommandId(edition, cmd);
            // Id 0 means the command has no id in this edition. It is skipped, so 0 may repeat.
            if (id == 0) continue;
            // insert's second is false when the id is already in the set, which flags a reused
            // number.
            EXPECT_TRUE(seen.insert(id).second) << resources::CommandName(cmd) << " reuses " << id;
            EXPECT_EQ(CommandForId(edition, id), cmd);
        }
    }
}

TEST(CommandNumbers, EditionsDifferWhereTheirResourcesDo) {
    struct Case {
        Cmd cmd;
        int quorvix;
        int kelb;
    };
    // Some rows share one id across editions and others differ. A 0 marks a command with no id in
    // that edition.
    const Case cases[] = {
        {Cmd::SaveToMemory1, 33061, 33061},   {Cmd::SaveToMemory2, 33060, 33060},
        {Cmd::SaveToMemory11, 33105, 33105},  {Cmd::ShowMemory11, 33095, 33115},
        {Cmd::ShowMemory20, 33104, 33104},    {Cmd::ClearMemory20, 33134, 33134},
        {Cmd::ScopeMode, 33432, 33430},       {Cmd::FftMode, 33435, 33433},
        {Cmd::RtaMode, 33433, 33431},         {Cmd::ImpedanceMode, 33434, 33432},
        {Cmd::ArraySimMode, 33460, 33461},    {Cmd::KeyboardReference, 33438, 33437},
        {Cmd::UserInformation, 0, 1354},      {Cmd::AudioDeviceSelection, 33431, 33429},
        {Cmd::MeasureInductor, 33457, 33460}, {Cmd::ArraySimCalculate, 1648, 33462},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandId(Edition::Quorvix, c.cmd), c.quorvix) << resources::CommandName(c.cmd);
        EXPECT_EQ(CommandId(Edition::Kelb, c.cmd), c.kelb) << resources::CommandName(c.cmd);
    }
    // One number, two commands: the editions must never be mixed up.
    EXPECT_EQ(CommandForId(Edition::Quorvix, 33432), Cmd::ScopeMode);
    // 33432 is ScopeMode in Quorvix and ImpedanceMode in Kelb, as in the table above.
    EXPECT_EQ(CommandForId(Edition::Kelb, 33432), Cmd::ImpedanceMode);
    // 1354 exists only in Kelb, so Quorvix finds no command for it.
    EXPECT_FALSE(CommandForId(Edition::Quorvix, 1354).has_value());
    EXPECT_EQ(resources::EditionFromId("Kelb"), Edition::Kelb);
    // A name with a suffix, such as "Quorvix_3", still maps to its edition.
    EXPECT_EQ(resources::EditionFromId("Quorvix_3"), Edition::Quorvix);
}
