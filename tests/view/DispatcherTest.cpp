// When frames are composed and shown, the notes bar, and the end of the Quick
// Sweep sequence.

#include <gtest/gtest.h>

#include "tests/support/RecordingDrawingContext.h"
#include "tests/view/ViewFixture.h"

using platform::RecordingDrawingContext;

namespace {

using viewtest::FakeWindow;

class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override { world.view.AttachWindow(&window); }
    void TearDown() override { world.view.AttachWindow(nullptr); }
    viewtest::ViewWorld world;
    FakeWindow window;
};

TEST_F(Dispatcher, TickComposesOnlyWhenAskedAndNotWhileStartingUp) {
    world.view.OnRenderTick();
    EXPECT_EQ(window.context.presented, 1);
    world.view.OnRenderTick();
    EXPECT_EQ(window.context.presented, 1);  // nothing new
    world.app->m_startingUp = 1;
    world.view.Invalidate();
    world.view.OnRenderTick();
    EXPECT_EQ(window.context.presented, 1);
    world.app->m_startingUp = 0;
    world.view.Invalidate();
    world.view.OnRenderTick();
    EXPECT_EQ(window.context.presented, 2);
}

TEST_F(Dispatcher, NotesBarShowsTheLastDrawnRecordWhileStoppedAndTheWorkbenchWhileRunning) {
    world.Workbench().m_notes = "workbench notes";
    world.Memory(3).m_notes = "memory notes";
    world.view.OnRenderTick();
    ASSERT_FALSE(world.host.notesShown.empty());
    EXPECT_EQ(world.host.notesShown.back(), "workbench notes");
    EXPECT_EQ(world.view.m_pCurrentRta, &world.Workbench());

    world.Workbench().m_visible = 0;
    world.view.Invalidate();
    world.view.OnRenderTick();
    EXPECT_EQ(world.host.notesShown.back(), "memory notes");
    EXPECT_EQ(world.view.m_pCurrentRta, &world.doc->m_rta[3]);
    // Showing them stored nothing anywhere.
    EXPECT_EQ(world.Workbench().m_notes, "workbench notes");

    world.app->m_inputRunning = 1;
    world.view.Invalidate();
    world.view.OnRenderTick();
    EXPECT_EQ(world.host.notesShown.back(), "workbench notes");
}

TEST_F(Dispatcher, QuickSweepEndsOnceItsBuffersAreInEvenWhenMinimised) {
    world.app->m_measurementRunning = 1;
    world.app->m_savedWaveform = 6;
    world.app->m_window = 0;
    world.view.OnRenderTick();  // the pending first frame: the sequence hides it
    EXPECT_EQ(window.context.presented, 0);
    EXPECT_EQ(world.view.m_sequenceFrameCount, 1);
    window.minimised = true;
    world.host.sequenceComplete = true;
    world.view.OnRenderTick();
    EXPECT_EQ(world.app->m_measurementRunning, 0);
    EXPECT_EQ(world.app->m_waveform, 6);
    EXPECT_EQ(world.app->m_window, 5);
    EXPECT_EQ(world.view.m_warmupCount, engine::kNoWarmupPending);
    EXPECT_EQ(world.view.m_sequenceFrameCount, 0);
    EXPECT_EQ(world.host.calls, (std::vector<std::string>{"StopAudioInput", "StopGenerator",
                                                          "RecomputeFftAndBufferSize", "MarkDocumentModified",
                                                          "EndWaitCursor", "RefreshBars", "BuildMeasurementNotes"}));
}

TEST_F(Dispatcher, CalibrationSweepStoresTheCorrectionAndSweepsAgain) {
    world.app->m_measurementRunning = 1;
    world.app->m_sysCalPending = 1;
    world.host.sequenceComplete = true;
    world.Workbench().m_fftSize = 1 << 20;  // a size beyond the arrays copies no more than they hold
    std::fill(world.view.m_relativeReference.begin(), world.view.m_relativeReference.end(), 0.5);
    world.view.OnRenderTick();
    EXPECT_EQ(world.app->m_sysCalPending, 0);
    EXPECT_EQ(world.app->m_sysCalUsed, 1);
    EXPECT_EQ(world.app->m_sysCalCurve[65535], 0.5);
    const std::vector<std::string> tail{"ToggleRelativeMode",   "ToggleRelativeMode", "SaveSoundSystemCalibration",
                                        "StartQuickSweep",      "EndWaitCursor",      "RefreshBars",
                                        "BuildMeasurementNotes"};
    ASSERT_GE(world.host.calls.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), world.host.calls.end() - tail.size()));
}

TEST_F(Dispatcher, WarmUpHidesFramesOfARunningInputOnly) {
    world.app->m_inputRunning = 1;
    world.view.m_warmupCount = 0;
    world.view.Invalidate();
    world.view.OnRenderTick();  // no frame published yet: nothing analysed, nothing shown
    EXPECT_EQ(window.context.presented, 0);
    world.app->m_inputRunning = 0;
    world.view.Invalidate();
    world.view.OnRenderTick();  // stopped: the stored curves are shown
    EXPECT_EQ(window.context.presented, 1);
}

}  // namespace
