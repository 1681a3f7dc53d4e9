/*
 * Exercises device matching and stream lifetimes against a fake audio backend. MatchDevices and
 * InitializeDevices are checked for how saved names and defaults choose the input and output. The
 * start paths are checked for opening streams with the right shape, reporting failures with the
 * backend's text, and closing on stop or reinitialisation. The generator is checked through the
 * callbacks the fake delivers.
 */
#include "FakeEngineFixture.h"

namespace engine {
namespace {

using EngineLifecycleTest = FakeEngineTest;

// Input and output names are matched separately. A name matches on its first 30 characters, and
// when several devices match, the later one wins.
TEST(DeviceMatching, SavedNamesMatchOnTheirFirstThirtyCharactersInTheirOwnDirection) {
    const std::vector<AudioDeviceInfo> devices = {
        {"Line In 1234567890123456789012345 A", 2, 0},  // 0
        {"Line In 1234567890123456789012345 B", 2, 0},  // 1: same first 30, later wins
        {"Speakers", 0, 2},                             // 2
        {"Line In 1234567890123456789012345 C", 0, 2},  // 3: an output of that name
    };
    // The choice holds the saved input name first and the output name second.
    const DeviceTables tables = MatchDevices(devices, {"Line In 1234567890123456789012345 X", "Speakers"});
    EXPECT_TRUE(tables.inputFound);
    EXPECT_EQ(tables.inputId, 1);
    EXPECT_TRUE(tables.outputFound);
    EXPECT_EQ(tables.outputId, 2);  // the input name does not pick the output device 3
    // The name tables are indexed by device id and are empty where a device lacks that direction.
    EXPECT_EQ(tables.inputNames[1], devices[1].name);
    EXPECT_EQ(tables.inputNames[2], "");
    EXPECT_EQ(tables.outputNames[3], devices[3].name);

    // "Speakers" has no inputs and an empty output name matches nothing, so both directions stay
    // unfound with id kNoDevice.
    const DeviceTables none = MatchDevices(devices, {"Speakers", ""});
    EXPECT_FALSE(none.inputFound);
    EXPECT_EQ(none.inputId, kNoDevice);
    EXPECT_FALSE(none.outputFound);
}

// With no input name given and the flag set, the first USB-named device (id 1) is picked. With the
// flag off, nothing is found.
TEST(DeviceMatching, TestSystemEditionPrefersTheFirstUsbAudioInterface) {
    const std::vector<AudioDeviceInfo> devices = {
        {"Built-in", 2, 2}, {"Kelb USB Audio CODEC", 2, 0}, {"Other USB Audio", 2, 2}};
    DeviceChoice choice{"", "Built-in", true};
    const DeviceTables tables = MatchDevices(devices, choice);
    EXPECT_EQ(tables.inputId, 1);
    EXPECT_EQ(tables.inputName, "Kelb USB Audio CODEC");
    EXPECT_EQ(tables.outputId, 0);  // matched by name already
    choice.preferUsbAudio = false;
    EXPECT_FALSE(MatchDevices(devices, choice).inputFound);
}

// "Card" matches the input directly. "Nothing" matches no output, so the default output is used
// and the found flag stays false to mark it as a fallback.
TEST_F(EngineLifecycleTest, UnmatchedDirectionsTakeTheDefaultDevices) {
    fake->devices = {{"Mic", 2, 0}, {"Phones", 0, 2}, {"Card", 2, 2}};
    fake->defaultInput = 0;
    fake->defaultOutput = 1;
    const DeviceSetup setup = engine->InitializeDevices({"Card", "Nothing"});
    EXPECT_TRUE(setup.ready);
    EXPECT_EQ(setup.tables.inputId, 2);
    EXPECT_TRUE(setup.tables.inputFound);
    EXPECT_EQ(setup.tables.outputId, 1);
    EXPECT_FALSE(setup.tables.outputFound);
    EXPECT_EQ(setup.devices.size(), 3u);
}

// A failed library start leaves the library uninitialised. A successful start that finds no
// devices is still not ready and still carries an error text.
TEST_F(EngineLifecycleTest, NoLibraryOrNoDeviceIsNotReady) {
    fake->initializeResult = -10000;
    DeviceSetup setup = engine->InitializeDevices({});
    EXPECT_FALSE(setup.ready);
    EXPECT_EQ(setup.init.code, -10000);
    EXPECT_FALSE(fake->initialized());

    fake->initializeResult = 0;
    fake->devices.clear();
    setup = engine->InitializeDevices({});
    EXPECT_FALSE(setup.ready);
    EXPECT_FALSE(setup.init.Ok());
    EXPECT_FALSE(setup.init.text.empty());
}

// Reinitialising must close every open stream, not just stop it.
TEST_F(EngineLifecycleTest, ReinitialisingStopsRunningStreams) {
    ASSERT_TRUE(engine->StartInput(inputParams(4096, 1024)).Ok());
    ASSERT_TRUE(engine->StartGenerator({}).Ok());
    engine->InitializeDevices({});
    EXPECT_FALSE(engine->InputRunning());
    EXPECT_FALSE(engine->GeneratorRunning());
    EXPECT_EQ(fake->openStreamCount(), 0);
}

TEST_F(EngineLifecycleTest, FailedOpenOrStartLeavesNothingOpen) {
    struct Case {
        int openResult, startResult;
    };
    for (const Case c : {Case{-9997, 0}, Case{0, -9989}}) {
        fake->openResult = c.openResult;
        fake->startResult = c.startResult;
        // Only one step fails in each case, so the expected code is whichever of the two is
        // non-zero.
        const int expected = c.openResult ? c.openResult : c.startResult;

        const AudioResult input = engine->StartInput(inputParams(4096, 1024));
        EXPECT_EQ(input.code, expected);
        EXPECT_EQ(input.text, fake->ErrorText(expected));
        EXPECT_FALSE(engine->InputRunning());

        const AudioResult generator = engine->StartGenerator({});
        EXPECT_EQ(generator.code, expected);
        EXPECT_FALSE(engine->GeneratorRunning());

        EXPECT_FALSE(engine->StartDuplex({}).Ok());
        EXPECT_FALSE(engine->DuplexRunning());
        // Even when start fails after a successful open, no stream may be left open.
        EXPECT_EQ(fake->openStreamCount(), 0);
    }
}

// failingStops = 1 makes the first stop call fail. The streams still close, and none of them
// closes while running, so the stop must have been repeated first.
TEST_F(EngineLifecycleTest, AStopThatFailsIsRepeatedBeforeTheStreamCloses) {
    ASSERT_TRUE(engine->StartInput(inputParams(4096, 1024)).Ok());
    ASSERT_TRUE(engine->StartGenerator({}).Ok());
    fake->failingStops = 1;
    engine->StopInput();
    fake->failingStops = 1;
    engine->StopGenerator();
    EXPECT_EQ(fake->openStreamCount(), 0);
    EXPECT_EQ(fake->closedWhileRunning, 0);
}

// The fake refuses a rate that differs from deviceRate. Only that refusal gets the sentence naming
// both rates.
TEST_F(EngineLifecycleTest, ARefusedRateNamesTheRateNeededAndTheOneTheDeviceRunsAt) {
    fake->deviceRate = 48000;
    InputStreamParams params = inputParams(4096, 1024);
    params.sampleRate = 44100;
    EXPECT_EQ(engine->StartInput(params).text,
              fake->ErrorText(-9997) + "\n\n44100 Hz is needed, but the audio device runs at 48000 Hz.");
    params.sampleRate = 48000;
    fake->openResult = -9993;  // refused for another reason: no rate named
    EXPECT_EQ(engine->StartInput(params).text, fake->ErrorText(-9993));
    fake->openResult = 0;
    EXPECT_TRUE(engine->StartInput(params).Ok());
}

TEST_F(EngineLifecycleTest, StreamsOpenWithTheirShapesAndCloseOnStop) {
    ASSERT_TRUE(engine->StartInput(inputParams(4096, 20)).Ok());
    ASSERT_TRUE(engine->StartGenerator({}).Ok());
    ASSERT_EQ(fake->streams().size(), 2u);
    const StreamRequest& input = fake->streams()[0].request;
    EXPECT_EQ(input.inputChannels, 2);
    EXPECT_EQ(input.outputChannels, 0);
    EXPECT_EQ(input.framesPerBuffer, 80u);  // raised to the minimum
    const StreamRequest& output = fake->streams()[1].request;
    EXPECT_EQ(output.inputChannels, 0);
    EXPECT_EQ(output.outputChannels, 1);
    EXPECT_EQ(output.framesPerBuffer, 8192u);

    engine->StopInput();
    engine->StopGenerator();
    EXPECT_EQ(fake->openStreamCount(), 0);

    // A duplex sweep takes over the input and silences the generator stream.
    ASSERT_TRUE(engine->StartInput(inputParams(4096, 1024)).Ok());
    ASSERT_TRUE(engine->StartGenerator({}).Ok());
    // The duplex stream replaces both running streams, and no generator stream can start while it
    // runs.
    ASSERT_TRUE(engine->StartDuplex({}).Ok());
    EXPECT_EQ(fake->openStreamCount(), 1);
    EXPECT_TRUE(engine->DuplexRunning());
    EXPECT_FALSE(engine->StartGenerator({}).Ok());
}

// Output is prefilled with 9, so any sample left unwritten fails the comparisons. Both channels of
// each frame must carry the same square-wave value.
TEST_F(EngineLifecycleTest, GeneratorFillsEveryOutputChannel) {
    GeneratorStreamParams params;
    params.channels = 2;
    params.generator.waveform = kSquare;
    params.generator.frequency = 1000.0;
    params.generator.amplitude = 1.0f;
    ASSERT_TRUE(engine->StartGenerator(params).Ok());
    std::vector<float> out(2 * 64, 9.0f);
    ASSERT_TRUE(fake->deliverOutput(out.data(), 64));
    for (size_t n = 0; n < 64; ++n) {
        EXPECT_EQ(out[2 * n], out[2 * n + 1]);
        EXPECT_FLOAT_EQ(std::abs(out[2 * n]), 0.706f);
    }
    // This is the frame count of the delivered callback, not the 8192 frames the stream opened
    // with.
    EXPECT_EQ(engine->OutputFramesPerBuffer(), 64);
}

// A measurement's sweep plays once and ends with its duplex stream; the
// generator's own start after it plays its sweep again.
TEST_F(EngineLifecycleTest, ASweepEndsWithItsDuplexStream) {
    // Two 4096-frame buffers play through the 4096-sample sweep, so it reads as finished. Stopping
    // the duplex stream clears that state.
    const std::vector<double> table(4096, 0.25);
    DuplexStreamParams duplex;
    duplex.framesPerBuffer = 4096;
    duplex.generator.waveform = kLogSweep;
    duplex.generator.amplitude = 1.0f;
    duplex.generator.sweepTable = table;
    duplex.generator.sweepLength = 4096;
    ASSERT_TRUE(engine->StartDuplex(duplex).Ok());
    std::vector<float> in(2 * 4096), out(4096);
    for (int buffers = 0; buffers < 2; ++buffers) ASSERT_TRUE(fake->deliverDuplex(in.data(), out.data(), 4096));
    EXPECT_TRUE(engine->Generator().SweepFinished());
    engine->StopInput();
    EXPECT_FALSE(engine->Generator().SweepFinished());

    GeneratorStreamParams generator;
    generator.framesPerBuffer = 4096;
    generator.generator = duplex.generator;
    ASSERT_TRUE(engine->StartGenerator(generator).Ok());
    ASSERT_TRUE(fake->deliverOutput(out.data(), 4096));
    // The first sample comes from the start of the table again, which shows the generator's own
    // start replays the sweep.
    EXPECT_FLOAT_EQ(out[0], 0.25f * 1.601f);
    engine->StopGenerator();
}

}  // namespace
}  // namespace engine
