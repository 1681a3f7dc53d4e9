// Streams whose server or device went away or hangs: the engine notices them
// on the render tick, gives them up, and never waits on the library again
// while a stop it gave up is still inside it.

#include "FakeEngineFixture.h"
#include "tests/support/WaitFor.h"

#include <condition_variable>
#include <mutex>

namespace engine {
namespace {

class StreamLossTest : public FakeEngineTest {
protected:
    StreamLossTest() {
        engine->SetClock([this] { return now; });
    }

    std::chrono::steady_clock::time_point now{};
};

TEST_F(StreamLossTest, AStreamThatEndedOrFellSilentIsGivenUpOnce) {
    struct Case {
        const char* what;
        bool ended;
        std::chrono::milliseconds silent;
        bool lost;
    };
    const Case cases[] = {
        {"buffers keep coming", false, std::chrono::milliseconds(0), false},
        {"silent a little less than the limit", false, kStreamSilenceLimit - std::chrono::milliseconds(1), false},
        {"silent for the limit", false, kStreamSilenceLimit, true},
        {"ended by itself", true, std::chrono::milliseconds(0), true},
    };
    const std::vector<float> in(8, 0.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake->streamsEnded = false;
        ASSERT_TRUE(engine->StartInput(inputParams(4, 4)).Ok());
        ASSERT_TRUE(engine->StartGenerator({}).Ok());
        for (int tick = 0; tick < 3; ++tick) {  // a buffer before each tick keeps both alive
            now += kStreamSilenceLimit;
            ASSERT_TRUE(fake->deliverInput(in.data(), 4));
            std::vector<float> out(4);
            ASSERT_TRUE(fake->deliverOutput(out.data(), 4));
            EXPECT_FALSE(engine->TakeLostStreams().Any());
        }
        now += c.silent;
        fake->streamsEnded = c.ended;
        const LostStreams lost = engine->TakeLostStreams();
        EXPECT_EQ(lost.input, c.lost);
        EXPECT_EQ(lost.generator, c.lost);
        EXPECT_EQ(engine->InputRunning(), !c.lost);
        EXPECT_FALSE(engine->TakeLostStreams().Any()) << "named once";
        engine->StopInput();
        engine->StopGenerator();
        EXPECT_EQ(fake->openStreamCount(), 0);
        // After a loss nothing opens until the library has started again.
        EXPECT_EQ(engine->StartInput(inputParams(4, 4)).Ok(), !c.lost);
        engine->StopInput();
        if (c.lost) EXPECT_TRUE(engine->InitializeDevices({}).ready);
    }
}

// Long buffers are not silence: the limit grows to three of them.
TEST_F(StreamLossTest, TheLimitCoversThreeLongBuffers) {
    InputStreamParams params = inputParams(4, 32768);
    params.sampleRate = 8000;  // 4.1 s a buffer
    ASSERT_TRUE(engine->StartInput(params).Ok());
    now += std::chrono::seconds(12);
    EXPECT_FALSE(engine->TakeLostStreams().Any());
    now += std::chrono::milliseconds(400);
    EXPECT_TRUE(engine->TakeLostStreams().input);
}

// A stop that never comes back (a server that stopped answering) is given up
// after its bound; from then on starts and the library's restart are refused
// at once, until the stop is through. A late buffer of the stream given up
// reaches nothing.
TEST_F(StreamLossTest, AStopThatHangsIsGivenUpAndTheLibraryIsLeftAlone) {
    std::mutex mutex;
    std::condition_variable released;
    bool hang = true;
    fake->inStop = [&] {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return !hang; });
    };
    ASSERT_TRUE(engine->StartInput(inputParams(4, 4)).Ok());
    const auto callback = fake->streams().back().callback;
    engine->StopInput();
    EXPECT_FALSE(engine->InputRunning());
    EXPECT_TRUE(engine->LibraryBusy());
    const std::vector<float> in(8, 0.5f);
    const std::uint64_t buffers = engine->Capture().BuffersCaptured();
    callback->Process(in.data(), nullptr, 4, 0);
    EXPECT_EQ(engine->Capture().BuffersCaptured(), buffers) << "a buffer of the stream given up was captured";

    const AudioResult refused = engine->StartInput(inputParams(4, 4));
    EXPECT_FALSE(refused.Ok());
    EXPECT_NE(refused.text.find("does not answer"), std::string::npos) << refused.text;
    EXPECT_FALSE(engine->InitializeDevices({}).init.Ok());
    EXPECT_TRUE(fake->initialized()) << "the library was ended under a stop that hangs";

    {
        std::lock_guard lock(mutex);
        hang = false;
    }
    released.notify_all();
    ASSERT_TRUE(testsupport::waitFor([&] { return !engine->LibraryBusy(); }));
    EXPECT_TRUE(engine->StartInput(inputParams(4, 4)).Ok());
    engine->StopInput();
    EXPECT_EQ(fake->openStreamCount(), 0);
}

}  // namespace
}  // namespace engine
