/*
 * Tests the memory commands on a FrameFixture. Its document holds m_rta and m_z records, with
 * index 0 the Workbench and 1 to 20 the memories. Commands are run by raw id or by Cmd through the
 * router, and the context counts redraws, notes taken and whether the warm-up was skipped. Queued
 * answers stand in for the user at each question.
 */
#include "tests/shell/support/FrameFixture.h"

using platform::MsgAnswer;
using resources::Cmd;
using resources::Edition;

// Raw ids: 33061 fills memory 1 and 33060 fills memory 2.
TEST(MemoryCommands, SaveToMemoryOneIs33061AndFillsMemoryOne) {
    FrameFixture f(Edition::Quorvix);
    f.app->m_displayMode = kRtaDisplay;
    f.doc->m_rta[0].m_level[7] = -42.5;
    ASSERT_TRUE(f.router.execute(33061));
    EXPECT_EQ(f.doc->m_rta[1].m_hasData, 1);
    EXPECT_EQ(f.doc->m_rta[1].m_visible, 1);
    EXPECT_EQ(f.doc->m_rta[1].m_level[7], -42.5);
    EXPECT_EQ(f.doc->m_rta[2].m_hasData, 0);
    ASSERT_TRUE(f.router.execute(33060));
    EXPECT_EQ(f.doc->m_rta[2].m_hasData, 1);
}

TEST(MemoryCommands, ModeDecidesTheRecordKind) {
    FrameFixture f(Edition::Kelb);
    f.app->m_displayMode = kImpedanceDisplay;
    // In the impedance display the Workbench is saved into m_z, not m_rta.
    f.run(Cmd::SaveToMemory5);
    EXPECT_EQ(f.doc->m_z[5].m_hasData, 1);
    EXPECT_EQ(f.doc->m_rta[5].m_hasData, 0);
    f.app->m_displayMode = kScopeDisplay;  // the oscilloscope has no memories: only a redraw
    // Counted before the run, so exactly one redraw must follow.
    const int redraws = f.context->invalidations;
    f.run(Cmd::SaveToMemory6);
    EXPECT_EQ(f.doc->m_z[6].m_hasData + f.doc->m_rta[6].m_hasData, 0);
    EXPECT_EQ(f.context->invalidations, redraws + 1);
}

TEST(MemoryCommands, ShowTogglesAndCopiesTheMemoryOntoTheWorkbench) {
    FrameFixture f(Edition::Quorvix);
    f.app->m_displayMode = kRtaDisplay;
    f.doc->m_rta[0].m_level[3] = -10;
    f.run(Cmd::SaveToMemory4);
    f.doc->m_rta[0].m_level[3] = -20;
    f.run(Cmd::ShowMemory4);  // shown: hide
    EXPECT_EQ(f.doc->m_rta[4].m_visible, 0);
    EXPECT_EQ(f.doc->m_rta[0].m_level[3], -20);
    f.run(Cmd::ShowMemory4);  // hidden: show and copy onto the Workbench
    EXPECT_EQ(f.doc->m_rta[4].m_visible, 1);
    EXPECT_EQ(f.doc->m_rta[0].m_level[3], -10);
    // Showing a memory sets the warm-up to be skipped.
    EXPECT_TRUE(f.context->warmupSkipped);
    // Only exactly 1 counts as shown.
    f.doc->m_rta[4].m_visible = 2;
    f.run(Cmd::ShowMemory4);
    // A visible value of 2 reads as hidden, so the toggle shows it and writes 1.
    EXPECT_EQ(f.doc->m_rta[4].m_visible, 1);
}

TEST(MemoryCommands, HidingTheWorkbenchKeepsTheNotesBarText) {
    FrameFixture f(Edition::Quorvix);
    f.app->m_displayMode = kRtaDisplay;
    ASSERT_EQ(f.doc->m_rta[0].m_visible, 1);
    f.run(Cmd::ShowWorkbench);
    EXPECT_EQ(f.doc->m_rta[0].m_visible, 0);
    // Hiding takes the notes once; showing again does not take them a second time.
    EXPECT_EQ(f.context->notesTaken, 1);
    f.run(Cmd::ShowWorkbench);
    EXPECT_EQ(f.doc->m_rta[0].m_visible, 1);
    EXPECT_EQ(f.context->notesTaken, 1);
}

TEST(MemoryCommands, ClearMemoryAsksAndCancelChangesNothing) {
    FrameFixture f(Edition::Quorvix);
    f.app->m_displayMode = kRtaDisplay;
    f.run(Cmd::SaveToMemory3);
    f.context->warmupSkipped = false;
    f.messages.queueAnswer(MsgAnswer::Cancel);
    f.run(Cmd::ClearMemory3);
    // Cancel leaves the data, the visibility and the warm-up flag as they were.
    EXPECT_EQ(f.messages.lastText(), "Permanently Delete the Contents of this Memory?");
    EXPECT_EQ(f.messages.messages().back().buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(f.doc->m_rta[3].m_hasData, 1);
    EXPECT_EQ(f.doc->m_rta[3].m_visible, 1);
    EXPECT_FALSE(f.context->warmupSkipped);
    f.messages.queueAnswer(MsgAnswer::Ok);
    f.run(Cmd::ClearMemory3);
    // Ok clears both flags and skips the warm-up.
    EXPECT_EQ(f.doc->m_rta[3].m_hasData, 0);
    EXPECT_EQ(f.doc->m_rta[3].m_visible, 0);
    EXPECT_TRUE(f.context->warmupSkipped);
    // Clear Workbench never asks.
    const auto asked = f.messages.messages().size();
    f.run(Cmd::ClearWorkbench);
    EXPECT_EQ(f.messages.messages().size(), asked);
}

TEST(MemoryCommands, HideAllKeepsTheRtaWorkbenchButHidesTheImpedanceWorkbench) {
    for (DisplayMode mode : {kRtaDisplay, kImpedanceDisplay}) {
        FrameFixture f(Edition::Kelb);
        f.app->m_displayMode = mode;
        f.run(Cmd::SaveToMemory1);
        f.run(Cmd::SaveToMemory20);
        if (mode == 4) f.doc->m_z[0].m_visible = 1;
        f.run(Cmd::HideAllMemories);
        const int workbench = mode == 4 ? f.doc->m_z[0].m_visible : f.doc->m_rta[0].m_visible;
        const int first = mode == 4 ? f.doc->m_z[1].m_visible : f.doc->m_rta[1].m_visible;
        const int last = mode == 4 ? f.doc->m_z[20].m_visible : f.doc->m_rta[20].m_visible;
        EXPECT_EQ(first + last, 0) << mode;
        EXPECT_EQ(workbench, mode == 4 ? 0 : 1) << mode;
        EXPECT_TRUE(f.context->warmupSkipped);
    }
}

TEST(MemoryCommands, OnlyClearWorkbenchStaysEnabledWhileTheInputRuns) {
    FrameFixture f(Edition::Quorvix);
    f.app->m_displayMode = kRtaDisplay;
    for (int n = 1; n <= 20; ++n) f.run(resources::SaveToMemory(n));
    f.StartInput();
    for (int n = 1; n <= 20; ++n) {
        EXPECT_FALSE(f.status(resources::SaveToMemory(n)).enabled()) << n;
        EXPECT_FALSE(f.status(resources::ShowMemory(n)).enabled()) << n;
        EXPECT_FALSE(f.status(resources::ClearMemory(n)).enabled()) << n;
    }
    EXPECT_FALSE(f.status(Cmd::ShowWorkbench).enabled());
    EXPECT_FALSE(f.status(Cmd::HideAllMemories).enabled());
    EXPECT_TRUE(f.status(Cmd::ClearWorkbench).enabled());
    // Disabled means not run from the memory toolbar either.
    EXPECT_FALSE(f.frame->MemoryToolBar()->click(f.id(Cmd::ShowMemory1)));
    EXPECT_EQ(f.doc->m_rta[1].m_visible, 1);
}

TEST(MemoryCommands, ShowAndClearNeedDataInTheMode) {
    FrameFixture f(Edition::Quorvix);
    f.app->m_displayMode = kRtaDisplay;
    EXPECT_FALSE(f.status(Cmd::ShowMemory7).enabled());
    EXPECT_FALSE(f.status(Cmd::ClearMemory7).enabled());
    EXPECT_TRUE(f.status(Cmd::SaveToMemory7).enabled());
    f.run(Cmd::SaveToMemory7);
    EXPECT_TRUE(f.status(Cmd::ShowMemory7).enabled());
    EXPECT_TRUE(f.status(Cmd::ClearMemory7).enabled());
    f.app->m_displayMode = kFftDisplay;  // the FFT display has no memories
    EXPECT_FALSE(f.status(Cmd::ShowMemory7).enabled());
    // Saving to a memory stays enabled in the FFT display, while show and clear do not.
    EXPECT_TRUE(f.status(Cmd::SaveToMemory7).enabled());
}
