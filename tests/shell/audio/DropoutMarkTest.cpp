// A measurement taken across a buffer the stream reported lost is marked in
// the message pane, from the render tick that shows it.

#include "engine/audio/AudioBackend.h"
#include "resources/Commands.h"
#include "shell/audio/AudioCommands.h"
#include "shell/frame/MainFrame.h"
#include "tests/shell/support/AppSession.h"
#include "tests/shell/support/FakeSoundCard.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using resources::Cmd;

namespace {

constexpr const char* kFrameDropout = "Audio dropout: samples are missing from this frame.";
constexpr const char* kSweepDropout = "Audio dropout: samples are missing from this sweep.";
constexpr const char* kRunning = "The analyzer is running...press Alt+Space to stop.";

class DropoutMarkTest : public testing::Test {
protected:
    static std::string message(CApp& app) { return dynamic_cast<CMainFrame*>(app.MainWindow())->StatusBar().message(); }
    void run(CApp& app, Cmd cmd) { app.handleCommand(resources::CommandId(resources::Edition::Quorvix, cmd)); }
    // The captured buffers modified the document: the close asks to save it.
    void declineSave() { session.messages().queueAnswer(platform::MsgAnswer::No); }

    testsupport::FakeSoundCard audio;
    engine::FakeAudioBackend*& fake = audio.fake;
    AppSession session;
};

TEST_F(DropoutMarkTest, AnalyzerFramesHoldingALostBufferAreMarked) {
    session.run(appstate::kQuorvixBuild, {}, {}, [&](CApp& app) {
        app.m_displayMode = kRtaDisplay;
        app.m_barsPerOctave = 3;
        app.m_speedTradeoff = 1;
        app.m_cpuSpeed = 5;  // an FFT of 8192 from four buffers of 2048
        run(app, Cmd::StartAudioInput);
        ASSERT_EQ(app.m_inputRunning, 1);
        const int blocks = app.m_blocksPerFrame, frames = app.m_inputFramesPerBuffer;
        ASSERT_EQ(blocks, 4);
        const std::vector<float> in(2 * static_cast<size_t>(frames), 0.1f);
        const auto deliver = [&](unsigned status) {
            ASSERT_TRUE(fake->deliverInput(in.data(), static_cast<unsigned long>(frames), status));
            app.Hooks().renderTick(app);
        };
        deliver(0);
        EXPECT_EQ(message(app), kRunning);
        deliver(engine::kInputOverflow);
        EXPECT_EQ(message(app), kFrameDropout);
        for (int b = 1; b < blocks; ++b) deliver(0);
        EXPECT_EQ(message(app), kFrameDropout) << "the lost buffer is still in the frame";
        deliver(0);
        EXPECT_EQ(message(app), kRunning);
        run(app, Cmd::StopAudioInput);
        declineSave();
    });
}

// A lost buffer is the graver flaw: its mark wins over that of samples that
// were not numbers, taken before it or after it.
TEST_F(DropoutMarkTest, ASweepThatLostABufferStaysMarkedAfterItEnds) {
    constexpr int kClean = -1;
    const struct {
        int damagedBuffer;  // the buffer holding a sample that is not a number
        unsigned flaws;
    } cases[] = {{kClean, engine::kLostInput},
                 {0, engine::kLostInput | engine::kDamagedInput},
                 {2, engine::kLostInput | engine::kDamagedInput}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "damaged buffer " << c.damagedBuffer);
        session.run(appstate::kQuorvixBuild, {}, {}, [&](CApp& app) {
            shell::AudioCommands& audio = shell::AudioCommandsOf(app);
            engine::DuplexStreamParams params;
            params.framesPerBuffer = 4;
            params.capture.sequenceBuffers = 3;
            ASSERT_TRUE(audio.StartSweepStreams(params).Ok());
            app.m_inputRunning = 1;
            const std::vector<float> clean(8, 0.1f);
            std::vector<float> damaged = clean;
            damaged[3] = std::numeric_limits<float>::quiet_NaN();
            std::vector<float> out(4);
            int buffer = 0;
            for (unsigned status : {0u, +engine::kOutputUnderflow, 0u}) {
                const std::vector<float>& in = buffer++ == c.damagedBuffer ? damaged : clean;
                ASSERT_TRUE(fake->deliverDuplex(in.data(), out.data(), 4, status));
                app.Hooks().renderTick(app);
            }
            EXPECT_EQ(message(app), kSweepDropout);
            EXPECT_EQ(audio.SequenceFlaws(), c.flaws);
            run(app, Cmd::StopAudioInput);
            EXPECT_EQ(message(app), kSweepDropout);
            declineSave();
        });
    }
}

}  // namespace
