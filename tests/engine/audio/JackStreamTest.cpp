#include "JackFixture.h"
#include "platform/core/NumberText.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackDummyServer.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace engine {
namespace {

using JackStreamTest = JackTest;

// Start and stop the analyzer input and the generator many times on a server
// of the given rate (a JACK server runs at one rate, so each rate gets a
// private server, with short periods so that the cycles are quick). Every
// stop closes its stream: no port stays registered, and audio still flows.
//
// Closing streams this fast meets a race inside libjack (see the PortAudio
// backend's CloseStream). The tests run 100 cycles at each rate;
// scripts/start-stop-stress.sh runs a thousand, repeatedly.
int StartStopCycleCount() {
    const char* text = std::getenv("QUORVIX_START_STOP_CYCLES");
    const std::optional<int> cycles = text ? platform::parseInt(text) : std::nullopt;
    return cycles && *cycles > 0 ? *cycles : 100;
}

class StartStopCycles : public testing::TestWithParam<int> {};

TEST_P(StartStopCycles, LeaveNoStreamOrPortBehind) {
    if (!tests::jackTestServer()) AUDIO_SET_UP_MISSING("no JACK test set-up");
    const int rate = GetParam();
    tests::JackDummyServer server(uniqueJackName("server"), rate, 128);
    if (server.slotsBusy()) AUDIO_SET_UP_MISSING("every JACK server slot of this machine is in use");
    ASSERT_TRUE(server.running());
    tests::ScopedJackServer use(server.name());
    const std::string client = uniqueJackName("engine");
    AudioEngine engine(std::make_unique<PortAudioBackend>(client));
    const DeviceSetup setup = engine.InitializeDevices({"system", "system"});
    ASSERT_TRUE(setup.ready) << setup.init.text;

    InputStreamParams input;
    input.device = setup.tables.inputId;
    input.sampleRate = rate;
    input.framesPerBuffer = 1024;
    GeneratorStreamParams generator;
    generator.device = setup.tables.outputId;
    generator.sampleRate = rate;
    generator.framesPerBuffer = 1024;
    generator.generator.sampleRate = rate;
    for (int cycle = 0, cycles = StartStopCycleCount(); cycle < cycles; ++cycle) {
        ASSERT_TRUE(engine.StartInput(input).Ok()) << cycle;
        if (cycle % 2) {
            ASSERT_TRUE(engine.StartGenerator(generator).Ok()) << cycle;
        }
        engine.StopInput();
        engine.StopGenerator();
    }
    EXPECT_FALSE(engine.InputRunning());
    EXPECT_FALSE(engine.GeneratorRunning());
    EXPECT_TRUE(tests::JackTestClient(server.name()).ports("^" + client + ":").empty());

    ASSERT_TRUE(engine.StartInput(input).Ok());
    EXPECT_TRUE(waitFor([&] { return engine.Capture().BuffersCaptured() > 2; }));
    engine.StopInput();
}

INSTANTIATE_TEST_SUITE_P(Rates, StartStopCycles, testing::Values(44100, 48000));

TEST_F(JackStreamTest, RateTheServerDoesNotRunFailsCleanly) {
    const AudioResult result = engine->StartInput(inputParams(44100));
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.text, "Invalid sample rate\n\n44100 Hz is needed, but the audio device runs at 48000 Hz.");
    EXPECT_FALSE(engine->InputRunning());
    EXPECT_TRUE(ourPorts(serverName).empty());
    EXPECT_TRUE(engine->StartInput(inputParams(48000)).Ok());
}

// Without its server the JACK device is gone: the engine neither finds it nor
// crashes. A machine with a sound card of its own falls back to that card's
// default devices; one without has no audio, and says so.
TEST(JackWithoutServer, NoServerMeansNoJackDeviceAndNoCrash) {
    if (!tests::jackTestServer()) AUDIO_SET_UP_MISSING("no JACK test set-up");
    tests::ScopedJackServer missing(uniqueJackName("missing"));
    AudioEngine engine(std::make_unique<PortAudioBackend>(uniqueJackName("engine")));
    const DeviceSetup setup = engine.InitializeDevices({"system", "system"});
    EXPECT_FALSE(setup.tables.inputFound);
    EXPECT_FALSE(setup.tables.outputFound);
    if (setup.ready) return;  // the machine's own card stands in: its streams are not this test's to open
    EXPECT_FALSE(setup.init.Ok());
    EXPECT_FALSE(setup.init.text.empty());
    EXPECT_FALSE(engine.StartInput({}).Ok());
    EXPECT_FALSE(engine.StartGenerator({}).Ok());
    EXPECT_FALSE(engine.InputRunning());
}

// A server that ends while no stream runs spoils the library's instance for
// good (opening a stream on it, or ending it, would end the program): the
// next start is refused with the reason, and once a server is back the
// library starts afresh and the input runs again, in the same process.
TEST(JackServerEnds, TheNextStartSaysWhyAndANewServerIsUsedWithoutARestart) {
    if (!tests::jackTestServer()) AUDIO_SET_UP_MISSING("no JACK test set-up");
    std::optional<tests::JackDummyServer> server;
    server.emplace(uniqueJackName("ends"), 48000, 256);
    if (server->slotsBusy()) AUDIO_SET_UP_MISSING("every JACK server slot of this machine is in use");
    ASSERT_TRUE(server->running());
    std::optional<tests::ScopedJackServer> use(server->name());
    AudioEngine engine(std::make_unique<PortAudioBackend>(uniqueJackName("engine")));
    DeviceSetup setup = engine.InitializeDevices({"system", "system"});
    ASSERT_TRUE(setup.ready) << setup.init.text;
    InputStreamParams input;
    input.device = setup.tables.inputId;
    input.sampleRate = 48000;
    input.framesPerBuffer = 1024;

    server->end();
    const AudioResult refused = engine.StartInput(input);
    EXPECT_FALSE(refused.Ok());
    EXPECT_FALSE(refused.text.empty());
    EXPECT_TRUE(engine.RestartNeeded());

    server.emplace(uniqueJackName("back"), 48000, 256);
    ASSERT_TRUE(server->running());
    use.emplace(server->name());
    setup = engine.InitializeDevices({"system", "system"});
    if (!tests::kFreshAudioLibraryRuns) return;
    ASSERT_TRUE(setup.ready) << setup.init.text;
    EXPECT_TRUE(setup.tables.inputFound);
    EXPECT_FALSE(engine.RestartNeeded());
    input.device = setup.tables.inputId;
    ASSERT_TRUE(engine.StartInput(input).Ok());
    EXPECT_TRUE(waitFor([&] { return engine.Capture().BuffersCaptured() > 2; }));
    engine.StopInput();
}

TEST_F(JackStreamTest, EngineDestroyedWhileStreamsRun) {
    ASSERT_TRUE(engine->StartInput(inputParams(48000)).Ok());
    ASSERT_TRUE(engine->StartGenerator(generatorParams(48000, kPinkNoise, 0.0, 0.1f)).Ok());
    EXPECT_TRUE(waitFor([&] { return engine->Capture().BuffersCaptured() > 1; }));
    engine.reset();
    EXPECT_TRUE(ourPorts(serverName).empty());
}

TEST_F(JackStreamTest, SlidingFrameCarriesTheGeneratorThroughTwoStreams) {
    const float amplitude = 0.5f;
    ASSERT_TRUE(engine->StartGenerator(generatorParams(48000, kSine, 1000.0, amplitude)).Ok());
    ASSERT_TRUE(engine->StartInput(inputParams(48000, 4096, 1024)).Ok());
    connectLoopback();
    // Four buffers of 1024 make one frame; wait for a frame made after the
    // connection.
    const std::uint64_t start = engine->Capture().BuffersCaptured();
    ASSERT_TRUE(waitFor([&] { return engine->Capture().BuffersCaptured() > start + 8; }));
    const auto frame = engine->Capture().AcquireFrame();
    engine->StopInput();
    engine->StopGenerator();
    EXPECT_EQ(engine->Capture().BlocksPerFrame(), 4);
    // Every period in the frame is 48 samples long: the blocks are in order.
    std::vector<double> crossings;
    for (size_t i = 1; i < 4096; ++i)
        if (frame[i - 1] < 0 && frame[i] >= 0) crossings.push_back(i - 1 + frame[i - 1] / (frame[i - 1] - frame[i]));
    ASSERT_GT(crossings.size(), 80u);
    for (size_t i = 1; i < crossings.size(); ++i) EXPECT_NEAR(crossings[i] - crossings[i - 1], 48.0, 0.01) << i;
    EXPECT_NEAR(*std::max_element(frame.begin(), frame.begin() + 4096), amplitude, 1e-3);
}

// Long input buffers, as at slow CPU settings: the ring must continue each
// buffer at the next frame, so the tone it holds keeps its frequency and has
// no step at the buffer edges.
TEST_F(JackStreamTest, CaptureRingHoldsTheToneUnbrokenAcrossBufferEdges) {
    const int rate = tests::JackTestClient(serverName).sampleRate();
    ASSERT_GT(rate, 0);
    constexpr int kFrames = 8192;
    ASSERT_TRUE(engine->StartGenerator(generatorParams(rate, kSine, 1000.0, 0.5f)).Ok());
    ASSERT_TRUE(engine->StartInput(inputParams(rate, kFrames, kFrames)).Ok());
    connectLoopback();
    const std::uint64_t start = engine->Capture().BuffersCaptured();
    ASSERT_TRUE(waitFor([&] { return engine->Capture().BuffersCaptured() >= start + 4; }));
    // Three buffers read while the capture runs.
    std::vector<double> ring(2 * 3 * kFrames);
    ASSERT_EQ(engine->Capture().Ring().CopyNewest(ring), ring.size());
    engine->StopInput();
    engine->StopGenerator();

    const double period = SamplesPerPeriodFor(kSine, rate, 1000.0);
    const double twoCos = 2.0 * std::cos(2.0 * std::numbers::pi / period);
    for (int channel = 0; channel < 2; ++channel) {
        SCOPED_TRACE(channel == 0 ? "left" : "right");
        std::vector<double> x;
        for (size_t i = static_cast<size_t>(channel); i < ring.size(); i += 2) x.push_back(ring[i]);
        std::vector<double> crossings;
        for (size_t i = 1; i < x.size(); ++i)
            if (x[i - 1] < 0 && x[i] >= 0) crossings.push_back(double(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
        ASSERT_GT(crossings.size(), 400u);
        const double measured = double(crossings.size() - 1) * rate / (crossings.back() - crossings.front());
        EXPECT_NEAR(measured, rate / period, 0.01);
        // A sampled sine satisfies x[n-1] + x[n+1] = 2 cos(w) x[n]; a lost or
        // repeated sample breaks that by far more than the float rounding.
        double worst = 0.0;
        for (size_t n = 1; n + 1 < x.size(); ++n)
            worst = std::max(worst, std::abs(x[n - 1] + x[n + 1] - twoCos * x[n]));
        EXPECT_LT(worst, 1e-4);
    }
}

}  // namespace
}  // namespace engine
