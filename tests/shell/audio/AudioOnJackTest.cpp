// The audio commands on the JACK dummy server: the generator's output wired
// back to the input reaches the capture ring and the analysis frame.

#include "engine/audio/PortAudioBackend.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/WaitFor.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackNames.h"
#include "tests/tools/JackTestClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <thread>

using resources::Cmd;

namespace {

// The application of the analyzer edition on the test's JACK server, its
// devices brought up.
class AudioOnJack : public testing::Test {
protected:
    void SetUp() override {
        const char* name = tests::jackTestServer();
        if (!name) AUDIO_SET_UP_MISSING("no JACK dummy server (JACK_DEFAULT_SERVER unset)");
        server = name;
        client = tests::uniqueJackName("shell");
        auto previous = std::exchange(shell::makeAudioBackend,
                                      [&](CApp&) { return std::make_unique<engine::PortAudioBackend>(client); });
        application = std::make_unique<CApp>(appstate::kQuorvixBuild, 1u);  // megabytes: not on the stack
        shell::makeAudioBackend = previous;

        rate = tests::JackTestClient(server).sampleRate();
        ASSERT_GT(rate, 0);
        CApp& app = *application;
        app.m_inputDeviceName = app.m_outputDeviceName = "system";
        app.m_inputSampleRate = app.m_outputSampleRate = rate;
        app.m_displayMode = kRtaDisplay;
        app.m_barsPerOctave = 3;
        app.m_speedTradeoff = 2;
        app.m_cpuSpeed = 5;
        app.m_analyzerInput = engine::kInputLeft;
        app.m_averages = 1;
        app.m_waveform = engine::kSine;
        app.m_generatorFrequency = 1000.0;
        app.m_generatorLevelDb = -10.0;
        app.Hooks().initAudioHardware(app);
        ASSERT_EQ(app.m_audioReady, 1) << messages.lastText();
        EXPECT_EQ(app.m_inputDeviceNames[static_cast<size_t>(app.m_inputDeviceId)], "system");
    }

    void run(Cmd cmd) { application->handleCommand(resources::CommandId(resources::Edition::Quorvix, cmd)); }
    std::vector<std::string> ourPorts() const { return tests::JackTestClient(server).ports("^" + client + ":"); }

    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scripted{messages};
    std::string server, client;
    int rate = 0;
    std::unique_ptr<CApp> application;
};

TEST_F(AudioOnJack, StartAudioInputCapturesStereoInputAndTheGeneratorPlays) {
    CApp& app = *application;
    run(Cmd::GeneratorOnOff);
    run(Cmd::StartAudioInput);
    ASSERT_EQ(app.m_generatorOn, 1) << messages.lastText();
    ASSERT_EQ(app.m_inputRunning, 1) << messages.lastText();
    ASSERT_TRUE(tests::JackTestClient(server).connectLoopback(client));

    // Three frames made after the connection, taken in by the render tick.
    shell::AudioCommands& audio = shell::AudioCommandsOf(app);
    std::span<const double> frame;
    int frames = 0;
    ASSERT_TRUE(testsupport::waitFor([&] {
        app.Hooks().renderTick(app);
        bool fresh = false;
        frame = audio.AcquireAnalysisFrame(fresh);
        frames += fresh;
        return frames >= 3;
    }));
    // 1/3 octave at 80 Hz: N = 4096 in two buffers of 2048 at CPU speed 5.
    EXPECT_EQ(app.m_inputFramesPerBuffer, 2048);
    EXPECT_EQ(app.m_blocksPerFrame, 2);
    const double amplitude = app.m_generatorAmplitude;
    const auto newest = frame.subspan(4096 - 2048, 2048);
    EXPECT_NEAR(*std::max_element(newest.begin(), newest.end()), amplitude, 1e-3);

    // Both channels carry the tone in the newest frames of the ring.
    std::vector<double> ring(4096);
    ASSERT_EQ(audio.Engine().Capture().Ring().CopyNewest(ring), ring.size());
    double peak = 0;
    for (size_t i = 0; i + 1 < ring.size(); i += 2) {
        EXPECT_EQ(ring[i], ring[i + 1]) << i;
        peak = std::max(peak, ring[i]);
    }
    EXPECT_NEAR(peak, amplitude, 1e-3);

    run(Cmd::StartAudioInput);  // Alt+Space again stops
    run(Cmd::GeneratorOnOff);
    EXPECT_EQ(app.m_inputRunning, 0);
    EXPECT_EQ(app.m_generatorOn, 0);
    const auto left = ourPorts();
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(messages.messages().empty());
}

// The server runs at one rate: a start at another is refused with a message
// that names the rate asked for and the server's, and a start at that rate then runs.
TEST_F(AudioOnJack, ARefusedRateIsNamedAndTheNextStartAtTheServersRateRuns) {
    struct Rate {
        Cmd command;
        int hz;
    };
    const Rate rates[] = {{Cmd::InputRate44100, 44100}, {Cmd::InputRate48000, 48000}};
    const auto server = std::find_if(std::begin(rates), std::end(rates), [&](const Rate& r) { return r.hz == rate; });
    ASSERT_NE(server, std::end(rates)) << "the test set-up's server runs at " << rate << " Hz";
    const Rate& other = rates[server == rates ? 1 : 0];
    CApp& app = *application;
    run(other.command);
    run(Cmd::StartAudioInput);
    EXPECT_EQ(app.m_inputRunning, 0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_NE(messages.lastText().find("Invalid sample rate"), std::string::npos) << messages.lastText();
    const std::string named =
        std::to_string(other.hz) + " Hz is needed, but the audio device runs at " + std::to_string(server->hz) + " Hz";
    EXPECT_NE(messages.lastText().find(named), std::string::npos) << messages.lastText();
    EXPECT_TRUE(ourPorts().empty());

    run(server->command);
    run(Cmd::StartAudioInput);
    ASSERT_EQ(app.m_inputRunning, 1) << messages.lastText();
    EXPECT_EQ(messages.messages().size(), 1u) << messages.lastText();
    const engine::InputCapture& capture = shell::AudioCommandsOf(app).Engine().Capture();
    EXPECT_TRUE(testsupport::waitFor([&] { return capture.BuffersCaptured() > 2; }));
    run(Cmd::StopAudioInput);
    EXPECT_TRUE(ourPorts().empty());
}

// Every test of this binary on JACK takes the audio set-up's rule.
TEST(AudioSetUp, WithoutAServerTheTestsOnJackFailUnlessTheRunOptsOut) {
    tests::expectTheAudioSetUpRule("*OnJack.*-AudioSetUp.*");
}

}  // namespace
