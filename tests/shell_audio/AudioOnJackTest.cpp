// The audio commands on the JACK dummy server: the generator's output wired
// back to the input reaches the capture ring and the analysis frame.

#include "engine/audio/PortAudioBackend.h"
#include "shell/App.h"
#include "shell/AudioCommands.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/tools/JackTestClient.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <thread>

using resources::Cmd;

namespace {

// Needs a running JACK dummy server named by JACK_DEFAULT_SERVER; without one it is skipped, not
// failed.
TEST(AudioOnJack, StartAudioInputCapturesStereoInputAndTheGeneratorPlays) {
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    if (!server) GTEST_SKIP() << "no JACK dummy server (JACK_DEFAULT_SERVER unset)";
    // The process id keeps the client name unique when several test processes share the server.
    const std::string client = "qv-shell-" + std::to_string(getpid());
    // The factory is swapped only for the constructor, which makes the backend, and is restored
    // just below.
    auto previous = std::exchange(shell::makeAudioBackend,
                                  [&](CApp&) { return std::make_unique<engine::PortAudioBackend>(client); });
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scripted(messages);
    auto made = std::make_unique<CApp>(appstate::kQuorvixBuild, 1u);  // megabytes: not on the stack
    CApp& app = *made;
    shell::makeAudioBackend = previous;
    const auto id = [&](Cmd cmd) { return resources::CommandId(resources::Edition::Quorvix, cmd); };

    // The server's own rate is used so the stream opens without resampling.
    const int rate = tests::JackTestClient(server).sampleRate();
    ASSERT_GT(rate, 0);
    app.m_inputDeviceName = app.m_outputDeviceName = "system";
    app.m_inputSampleRate = app.m_outputSampleRate = rate;
    app.m_displayMode = 3;
    app.m_barsPerOctave = 3;
    app.m_speedTradeoff = 2;
    app.m_cpuSpeed = 5;
    // Analysis reads the left channel only.
    app.m_analyzerInput = engine::kInputLeft;
    app.m_averages = 1;
    app.m_waveform = engine::kSine;
    app.m_generatorFrequency = 1000.0;
    app.m_generatorLevelDb = -10.0;
    app.Hooks().initAudioHardware(app);
    ASSERT_EQ(app.m_audioReady, 1) << messages.lastText();
    EXPECT_EQ(app.m_inputDeviceNames[static_cast<size_t>(app.m_inputDeviceId)], "system");

    app.handleCommand(id(Cmd::GeneratorOnOff));
    app.handleCommand(id(Cmd::StartAudioInput));
    ASSERT_EQ(app.m_generatorOn, 1) << messages.lastText();
    ASSERT_EQ(app.m_inputRunning, 1) << messages.lastText();
    // Wired after both commands so the program's ports exist to be connected.
    ASSERT_TRUE(tests::JackTestClient(server).connectLoopback(client));

    // Three frames made after the connection, taken in by the render tick.
    shell::AudioCommands& audio = shell::AudioCommandsOf(app);
    std::span<const double> frame;
    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Counts frames reported fresh, sleeping 10 ms between render ticks, for at most 10 seconds.
    while (frames < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        app.Hooks().renderTick(app);
        bool fresh = false;
        frame = audio.AcquireAnalysisFrame(fresh);
        frames += fresh;
    }
    ASSERT_EQ(frames, 3);
    EXPECT_EQ(app.m_inputFramesPerBuffer, 4096);
    // 16 blocks of 4096 frames make a 65536-sample analysis frame.
    EXPECT_EQ(app.m_blocksPerFrame, 16);
    const double amplitude = app.m_generatorAmplitude;
    // The last 4096 samples of the 65536 are the newest buffer, taken after the loopback was made,
    // so its peak is the generator's amplitude.
    const auto newest = frame.subspan(65536 - 4096, 4096);
    EXPECT_NEAR(*std::max_element(newest.begin(), newest.end()), amplitude, 1e-3);

    // Both channels carry the tone in the newest frames of the ring.
    std::vector<double> ring(4096);
    ASSERT_EQ(audio.Engine().Capture().Ring().CopyNewest(ring), ring.size());
    double peak = 0;
    // The ring holds interleaved left and right samples; the loopback feeds both inputs from one
    // output, so each pair must be equal.
    for (size_t i = 0; i + 1 < ring.size(); i += 2) {
        EXPECT_EQ(ring[i], ring[i + 1]) << i;
        peak = std::max(peak, ring[i]);
    }
    EXPECT_NEAR(peak, amplitude, 1e-3);

    // The same command toggles, so a second call stops input; the generator is toggled off the
    // same way.
    app.handleCommand(id(Cmd::StartAudioInput));  // Alt+Space again stops
    app.handleCommand(id(Cmd::GeneratorOnOff));
    EXPECT_EQ(app.m_inputRunning, 0);
    EXPECT_EQ(app.m_generatorOn, 0);
    // The client's ports must all be gone once both streams stop.
    const auto left = tests::JackTestClient(server).ports("^" + client + ":");
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(messages.messages().empty());
}

}  // namespace
