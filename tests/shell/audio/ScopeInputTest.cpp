// Start Audio Input in the oscilloscope display.

#include "tests/shell/support/AudioAppFixture.h"

#include <vector>

using resources::Cmd;

TEST_F(AudioAppTest, StartInTheOscilloscopeDisplayOpensAStreamSizedByTheTimeBase) {
    initAudio();
    app->m_displayMode = kScopeDisplay;
    app->m_msPerDiv = 2;
    app->m_inputSampleRate = 48000;
    ASSERT_TRUE(status(Cmd::StartAudioInput).enabled());
    ASSERT_TRUE(run(Cmd::StartAudioInput));
    EXPECT_EQ(app->m_inputRunning, 1);
    ASSERT_EQ(fake->openStreamCount(), 1);
    // 100 ms a buffer at 2 ms/div and CPU speed 2.
    EXPECT_EQ(fake->streams().back().request.framesPerBuffer, 4800u);
    EXPECT_TRUE(fake->streams().back().started);

    // Its buffers reach the ring, left at even and right at odd indices.
    std::vector<float> buffer(2 * 4800);
    for (size_t k = 0; k < buffer.size(); ++k) buffer[k] = k % 2 ? -0.5f : 0.5f;
    ASSERT_TRUE(fake->deliverInput(buffer.data(), 4800));
    const auto ring = audio().Engine().Capture().Ring().Elements();
    EXPECT_EQ(ring[2], 0.5);
    EXPECT_EQ(ring[3], -0.5);
}
