// When frames are composed and shown, the notes bar, and the frames of a
// running measurement sequence.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/RecordingDrawingContext.h"
#include "tests/view/ViewFixture.h"

using platform::RecordingDrawingContext;

namespace {

using viewtest::FakeWindow;

class Dispatcher : public ::testing::Test {
protected:
    // The window is a fixture member destroyed with the fixture, so TearDown detaches it from the
    // view first.
    void SetUp() override { world.view.AttachWindow(&window); }
    void TearDown() override { world.view.AttachWindow(nullptr); }
    viewtest::ViewWorld world;
    FakeWindow window;
};

TEST_F(Dispatcher, TickComposesOnlyWhenAskedAndNotWhileStartingUp) {
    // No Invalidate has been called yet, but the first tick still presents one frame.
    world.view.OnRenderTick();
    EXPECT_EQ(window.context.presented, 1);
    world.view.OnRenderTick();
    EXPECT_EQ(window.context.presented, 1);  // nothing new
    // While starting up, an invalidated view still composes nothing. Once the flag clears, the
    // same request is honoured and the count reaches 2.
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
    // Both records get notes so the test can tell which one was drawn last.
    world.Workbench().m_notes = "workbench notes";
    world.Memory(3).m_notes = "memory notes";
    world.view.OnRenderTick();
    ASSERT_FALSE(world.host.notesShown.empty());
    EXPECT_EQ(world.host.notesShown.back(), "workbench notes");
    // m_pCurrentRta points at the record whose notes went to the bar.
    EXPECT_EQ(world.view.m_pCurrentRta, &world.Workbench());

    // With the Workbench hidden, memory 3 becomes the last record drawn. Its notes replace the
    // Workbench's.
    world.Workbench().m_visible = 0;
    world.view.Invalidate();
    world.view.OnRenderTick();
    EXPECT_EQ(world.host.notesShown.back(), "memory notes");
    EXPECT_EQ(world.view.m_pCurrentRta, &world.doc->m_rta[3]);
    // Showing them stored nothing anywhere.
    EXPECT_EQ(world.Workbench().m_notes, "workbench notes");

    // While the input runs, the Workbench's notes are shown even though it is hidden.
    world.app->m_inputRunning = 1;
    world.view.Invalidate();
    world.view.OnRenderTick();
    EXPECT_EQ(world.host.notesShown.back(), "workbench notes");
}

TEST_F(Dispatcher, ARunningSequenceHidesItsFramesAndItsAnalysisRunsEvenWhenMinimised) {
    // A running measurement sequence counts the frame in m_sequenceFrameCount but presents
    // nothing.
    world.app->m_inputRunning = 1;
    world.app->m_measurementRunning = 1;
    world.app->m_window = engine::kWindowRectangular;
    world.app->m_dvmLevelCal = 1.0;
    // 65536 samples of a 3000-amplitude sine at 1015.9 Hz, sampled at 48 kHz. This puts the energy
    // in the band kBand1016.
    world.host.frame.assign(65536, 0.0);
    for (size_t i = 0; i < world.host.frame.size(); ++i)
        world.host.frame[i] = 3000 * std::sin(2 * M_PI * 1015.9 * double(i) / 48000.0);
    world.view.OnRenderTick();
    EXPECT_EQ(window.context.presented, 0);
    EXPECT_EQ(world.view.m_sequenceFrameCount, 1);

    // Minimised, the view composes nothing, but the analysis asked for runs.
    window.minimised = true;
    // Levels are reset first, so the check below sees only what AnalyseNewestFrame wrote.
    world.Workbench().m_level.fill(CDocRTA::kNoLevel);
    world.view.AnalyseNewestFrame();
    const auto& level = world.Workbench().m_level;
    // The sine's band must stand more than 40 dB above the band ten slots lower.
    EXPECT_GT(level[viewtest::kBand1016], level[viewtest::kBand1016 - 10] + 40.0);

    // Once the sequence has ended, the next tick shows the result.
    window.minimised = false;
    world.app->m_measurementRunning = 0;
    world.app->m_inputRunning = 0;
    world.view.Invalidate();
    // After the sequence ends, the tick presents once and resets the sequence frame count to 0.
    world.view.OnRenderTick();
    EXPECT_EQ(window.context.presented, 1);
    EXPECT_EQ(world.view.m_sequenceFrameCount, 0);
}

TEST_F(Dispatcher, WarmUpHidesFramesOfARunningInputOnly) {
    world.app->m_inputRunning = 1;
    // A warm-up count of 0 with the input running hides the frame. Stopping the input lets the
    // stored curves through.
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
