/*
 * Tests the audio commands against the fake backend of the AudioAppTest fixture. They cover how
 * devices are found and chosen from saved names, and how input and generator streams start, stop,
 * roll back after a failure and reopen after a rate or waveform change. They also cover sweep
 * tables, how captured buffers reach the analysis frame through the render tick, and the device
 * dialog. Every fixture test calls initAudio before it runs any command. It then reads the outcome
 * from app members, from status(cmd) and from the fake's count of open streams. The last test of
 * the first group checks shell::DeviceSelection on its own, without the fixture.
 */
#include "tests/shell/support/AudioAppFixture.h"

#include "shell/audio/DeviceSelection.h"

using resources::Cmd;

namespace {

// Returns the stream the fake opened most recently; at least one must exist, since back() on an
// empty list is undefined.
const engine::FakeAudioBackend::Stream& lastStream(const engine::FakeAudioBackend& fake) {
    return fake.streams().back();
}

TEST_F(AudioAppTest, NoDeviceMeansOneMessageAndAudioCommandsDisabled) {
    // With an empty device list, initialization fails, which is the case this test checks: one
    // message, audio not ready, and all three commands disabled.
    fake->devices.clear();
    initAudio();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.lastText(), "Could not initialize audio hardware!");
    EXPECT_EQ(app->m_audioReady, 0);
    for (Cmd cmd : {Cmd::StartAudioInput, Cmd::StopAudioInput, Cmd::GeneratorOnOff})
        EXPECT_FALSE(status(cmd).enabled()) << static_cast<int>(cmd);
}

TEST_F(AudioAppTest, SavedNamesChooseTheDevicesAndTheRestTakeTheDefaults) {
    app->m_inputDeviceName = "Mic";
    app->m_outputDeviceName = "Phones";
    initAudio();
    // The fake's devices are indexed with "Mic" at 0 (input only), "Card" at 1 (both) and "Phones"
    // at 2 (output only); a device without a given direction has a blank name in that list.
    EXPECT_EQ(app->m_inputDeviceId, 0);
    EXPECT_EQ(app->m_outputDeviceId, 2);
    EXPECT_EQ(app->m_audioReady, 1);
    EXPECT_EQ(app->m_inputDeviceNames[1], "Card");
    EXPECT_EQ(app->m_outputDeviceNames[0], "");

    app->m_inputDeviceName = "Phones";  // an output device's name does not choose the input
    initAudio();
    // No input is named "Phones", so the input falls back to device 1, and this still counts as
    // found with no message.
    EXPECT_EQ(app->m_inputDeviceId, 1);
    EXPECT_EQ(app->m_inputDeviceFound, 1);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(status(Cmd::StartAudioInput).enabled());
}

class KelbAudioTest : public AudioAppTest {
protected:
    // The same fixture built as the Kelb edition, whose initialization looks for its own hardware
    // among the devices.
    KelbAudioTest() : AudioAppTest(appstate::kKelbBuild) {}
};

// The Kelb hardware is not among the fake's devices: one message reports this, yet audio is ready
// on the default input, device 1.
TEST_F(KelbAudioTest, MissingHardwareIsToldAndTheDefaultsServe) {
    initAudio();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_NE(messages.lastText().find("The Kelb Hardware Was NOT FOUND."), std::string::npos);
    EXPECT_EQ(app->m_audioReady, 1);
    EXPECT_EQ(app->m_inputDeviceId, 1);
}

TEST_F(AudioAppTest, StartOpensTheSizedStreamAndAltSpaceStopsAndClosesIt) {
    initAudio();
    ASSERT_TRUE(run(Cmd::StartAudioInput));
    EXPECT_EQ(app->m_inputRunning, 1);
    ASSERT_EQ(fake->openStreamCount(), 1);
    const engine::StreamRequest& request = lastStream(*fake).request;
    EXPECT_EQ(request.inputDevice, app->m_inputDeviceId);
    // A start opens one stream at the default 44100 Hz with two input channels; while it runs, the
    // rate and CPU speed commands are disabled.
    EXPECT_EQ(request.sampleRate, 44100.0);
    EXPECT_EQ(request.inputChannels, 2);
    EXPECT_TRUE(status(Cmd::StartAudioInput).ui.check() == 1);
    EXPECT_FALSE(status(Cmd::InputRate48000).enabled());
    EXPECT_FALSE(status(Cmd::CpuSpeed3).enabled());

    ASSERT_TRUE(run(Cmd::StartAudioInput));  // toggles
    EXPECT_EQ(app->m_inputRunning, 0);
    EXPECT_EQ(fake->openStreamCount(), 0);
    EXPECT_TRUE(status(Cmd::InputRate48000).enabled());
}

TEST_F(AudioAppTest, FailedStartsRollBackAndSaySo) {
    initAudio();
    // The fake's start fails with this code; the message must contain the fake's own text for it.
    fake->startResult = -9985;
    app->m_window = engine::kWindowHann;
    run(Cmd::StartAudioInput);
    EXPECT_EQ(app->m_inputRunning, 0);
    EXPECT_EQ(app->m_window, 2);  // the start's window choice is undone too
    EXPECT_EQ(fake->openStreamCount(), 0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_NE(messages.lastText().find(fake->ErrorText(-9985)), std::string::npos);

    fake->startResult = 0;
    // Now the open fails instead, this time for the generator's stream, and a second message is
    // added.
    fake->openResult = -9997;
    run(Cmd::GeneratorOnOff);
    EXPECT_EQ(app->m_generatorOn, 0);
    EXPECT_EQ(fake->openStreamCount(), 0);
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_NE(messages.lastText().find(fake->ErrorText(-9997)), std::string::npos);

    fake->openResult = 0;  // nothing is wedged: both start now
    run(Cmd::StartAudioInput);
    run(Cmd::GeneratorOnOff);
    EXPECT_EQ(fake->openStreamCount(), 2);
}

TEST_F(AudioAppTest, InputRateCommandRestartsARunningInputAtTheNewRate) {
    initAudio();
    run(Cmd::StartAudioInput);
    run(Cmd::InputRate48000);
    EXPECT_EQ(app->m_inputSampleRate, 48000);
    EXPECT_EQ(app->m_inputRunning, 1);
    // Still one open stream: the old one is closed before the input reopens at 48000 Hz.
    EXPECT_EQ(fake->openStreamCount(), 1);
    EXPECT_EQ(lastStream(*fake).request.sampleRate, 48000.0);
    EXPECT_TRUE(status(Cmd::InputRate48000).ui.check() == 1);
}

TEST_F(AudioAppTest, GeneratorPlaysTheChosenWaveformAtTheClampedLevel) {
    initAudio();
    app->m_generatorLevelDb = 25.0;
    run(Cmd::GeneratorOnOff);
    EXPECT_EQ(app->m_generatorOn, 1);
    EXPECT_EQ(app->m_generatorLevelDb, 20.0);
    // The level clamps at 20 dB, and the amplitude is ten times the 0 dB base 0.774597 /
    // 1.17109258; at -20 dB it is a tenth of that base.
    EXPECT_NEAR(app->m_generatorAmplitude, 10.0 * 0.774597 / 1.17109258, 1e-4);

    app->m_generatorLevelDb = -20.0;
    run(Cmd::WaveSquare);  // restarts the running generator with the new waveform
    EXPECT_EQ(fake->openStreamCount(), 1);
    std::vector<float> out(64);
    ASSERT_TRUE(fake->deliverOutput(out.data(), 64));
    // The square's high level is the -20 dB amplitude times 0.706; sample 0 falls in its positive
    // half and sample 40 in its negative half.
    const float high = static_cast<float>(0.1 * 0.774597 / 1.17109258 * 0.706);
    EXPECT_NEAR(out[0], high, 1e-6);
    EXPECT_NEAR(out[40], -high, 1e-6);
    EXPECT_TRUE(status(Cmd::WaveSquare).ui.check() == 1);

    run(Cmd::OutputRate48000);
    // Changing the output rate while the generator runs reopens its stream at the new rate.
    EXPECT_EQ(lastStream(*fake).request.sampleRate, 48000.0);
    run(Cmd::GeneratorOnOff);
    EXPECT_EQ(app->m_generatorOn, 0);
    EXPECT_EQ(fake->openStreamCount(), 0);
}

TEST_F(AudioAppTest, SweepLengthPlaysOnlyAReadyTable) {
    initAudio();
    int synthesised = 0;
    // Counting calls to the replaced synthesizer shows that Sweep32k builds the sweep table
    // exactly once.
    audio().synthesizeLogSweep = [&] { ++synthesised; };
    run(Cmd::Sweep32k);
    EXPECT_EQ(app->m_sweepLength, 32768);
    EXPECT_EQ(app->m_waveform, engine::kLogSweep);
    EXPECT_EQ(synthesised, 1);
    EXPECT_TRUE(status(Cmd::Sweep32k).ui.check() == 1);
    EXPECT_FALSE(status(Cmd::Sweep8k).ui.check() == 1);
}

TEST_F(AudioAppTest, CaptureReachesTheRenderTick) {
    initAudio();
    app->m_analyzerInput = engine::kInputLeft;
    app->m_cpuSpeed = 5;
    run(Cmd::StartAudioInput);  // 1/3 octave at 80 Hz: N = 4096, so 2048-frame buffers are the newest of 2
    std::vector<float> in(2 * 2048, 0.25f);
    ASSERT_TRUE(fake->deliverInput(in.data(), 2048));
    app->Hooks().renderTick(*app);
    bool fresh = false;
    const auto frame = audio().AcquireAnalysisFrame(fresh);
    EXPECT_TRUE(fresh);
    // The frame holds 4096 values; after one 2048-frame buffer, the older half up to index 2047 is
    // still zero and the newest half holds the left channel.
    EXPECT_EQ(frame[4095 - 2048], 0.0);
    EXPECT_EQ(frame[4095], 0.25);
    EXPECT_EQ(app->m_inputFramesPerBuffer, 2048);
}

TEST_F(AudioAppTest, DeviceSelectionStopsAudioAndKeepsEachItemsDevice) {
    initAudio();
    run(Cmd::StartAudioInput);
    std::vector<platform::ChoiceGroup> shown;
    // The stub records the groups the dialog was given and picks item 0 in each.
    audio().runDeviceDialog = [&](const platform::ChoiceDialogRequest& request) -> std::optional<std::vector<int>> {
        shown = request.groups;
        return std::vector<int>{0, 0};  // "Mic" and "Card": the first output is device 1
    };
    run(Cmd::AudioDeviceSelection);
    EXPECT_EQ(app->m_inputRunning, 0);
    EXPECT_EQ(fake->openStreamCount(), 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].items, (std::vector<std::string>{"Mic", "Card"}));
    // The output group lists only devices that have outputs, so its item 0 is "Card", which is
    // device 1.
    EXPECT_EQ(shown[1].items, (std::vector<std::string>{"Card", "Phones"}));
    EXPECT_EQ(app->m_inputDeviceId, 0);
    EXPECT_EQ(app->m_outputDeviceId, 1);
    EXPECT_EQ(app->m_inputDeviceName, "Mic");
    EXPECT_EQ(app->m_outputDeviceName, "Card");

    // Returning nullopt acts as Cancel.
    audio().runDeviceDialog = [](const platform::ChoiceDialogRequest&) { return std::nullopt; };
    run(Cmd::AudioDeviceSelection);  // Cancel: the names stay; the ids follow them
    EXPECT_EQ(app->m_inputDeviceName, "Mic");
    EXPECT_EQ(app->m_outputDeviceId, 1);
}

TEST(DeviceSelection, StoredIdsWithoutADeviceStartAtTheDefaults) {
    const std::vector<std::string> inputs = {"A", "B", "C", ""};
    const std::vector<std::string> outputs = {"", "", "", "D"};
    // The stored ids 55 match no device, so selection starts at the default ids 2 and 3: input
    // item 2 is "C", and output item 0 is "D", the only output with a name.
    shell::DeviceSelection selection(inputs, outputs, 55, 55, 2, 3);
    EXPECT_EQ(selection.SelectedInputItem(), 2);
    EXPECT_EQ(selection.SelectedOutputItem(), 0);
    selection.SelectOutput(0);
    EXPECT_EQ(selection.OutputId(), 3);
    selection.SelectInput(1);
    EXPECT_EQ(selection.InputName(), "B");
    selection.SelectInput(7);  // no such item: unchanged
    EXPECT_EQ(selection.InputId(), 1);
}

}  // namespace

namespace {

// In the Kelb build, the generator in scope mode also starts and stops the input, which makes two
// open streams.
TEST_F(KelbAudioTest, GeneratorSwitchesTheInputWithItInOscilloscopeMode) {
    initAudio();
    messages.clear();
    app->m_displayMode = kRtaDisplay;
    run(Cmd::GeneratorOnOff);  // only in the generator (oscilloscope) mode
    EXPECT_EQ(app->m_generatorOn, 0);
    EXPECT_EQ(fake->openStreamCount(), 0);

    app->m_displayMode = kScopeDisplay;
    run(Cmd::GeneratorOnOff);
    EXPECT_EQ(app->m_generatorOn, 1);
    EXPECT_EQ(app->m_inputRunning, 1);
    EXPECT_EQ(fake->openStreamCount(), 2);
    run(Cmd::GeneratorOnOff);
    EXPECT_EQ(app->m_generatorOn, 0);
    EXPECT_EQ(app->m_inputRunning, 0);
    EXPECT_EQ(fake->openStreamCount(), 0);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(AudioAppTest, SweepFrameIsHandedOverAsFarAsItIsCaptured) {
    initAudio();
    app->m_analyzerInput = engine::kInputLeft;
    engine::DuplexStreamParams params;
    params.framesPerBuffer = 4;
    // Two buffers of 4 frames make a sequence of 8 captured frames; the third buffer arrives after
    // the sequence ends and is not kept.
    params.capture.sequenceBuffers = 2;
    for (int sweep = 0; sweep < 2; ++sweep) {
        ASSERT_TRUE(audio().StartSweepStreams(params).Ok());
        bool fresh = true;
        audio().AcquireAnalysisFrame(fresh);
        // Right after the sweep streams start, no fresh frame is available yet.
        EXPECT_FALSE(fresh);
        const std::vector<float> in(8, float(sweep + 1));
        std::vector<float> out(4);
        for (int buffer = 0; buffer < 3; ++buffer) ASSERT_TRUE(fake->deliverDuplex(in.data(), out.data(), 4));
        EXPECT_TRUE(audio().SequenceComplete());
        const auto frame = audio().AcquireAnalysisFrame(fresh);
        EXPECT_TRUE(fresh);
        EXPECT_EQ(frame[7], sweep + 1);
        EXPECT_EQ(frame[8], 0.0);  // the third buffer came after the end
        // Stopping clears SequenceComplete, so the second round starts from an empty sequence.
        run(Cmd::StopAudioInput);
        EXPECT_FALSE(audio().SequenceComplete());
    }
}

}  // namespace
