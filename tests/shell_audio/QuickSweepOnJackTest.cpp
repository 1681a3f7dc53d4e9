// Quick Sweep through a plain loopback on the JACK dummy server: the response
// of a wire is flat, and the sequence ends after its ninth buffer with the
// user's window, waveform and warm-up back.

#include "engine/audio/PortAudioBackend.h"
#include "engine/dsp/BandTables.h"
#include "memories/AppDoc.h"
#include "platform/qt/AppHost.h"
#include "shell/App.h"
#include "shell/AudioCommands.h"
#include "shell/MeasurementSequences.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/TempDir.h"
#include "tests/tools/JackTestClient.h"
#include "view/AppView.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// PortAudio, with the program's output wired to both its inputs when a
// full-duplex stream starts: after the open (the ports exist), before the
// start (no sample goes unheard).
class LoopbackOnStart final : public engine::AudioBackend {
public:
    // Delegates every call to PortAudio and only watches stream handles to make the loopback at
    // the right moment.
    LoopbackOnStart(std::string server, std::string client)
        : m_server(std::move(server)), m_client(client), m_pa(client) {}

    int Initialize() override { return m_pa.Initialize(); }
    void Terminate() override { m_pa.Terminate(); }
    int DeviceCount() override { return m_pa.DeviceCount(); }
    std::optional<engine::AudioDeviceInfo> DeviceInfo(int device) override { return m_pa.DeviceInfo(device); }
    int DefaultInputDevice() override { return m_pa.DefaultInputDevice(); }
    int DefaultOutputDevice() override { return m_pa.DefaultOutputDevice(); }
    bool FormatSupported(const engine::StreamRequest& request) override { return m_pa.FormatSupported(request); }
    int OpenStream(const engine::StreamRequest& request, engine::StreamCallback& callback,
                   engine::StreamHandle& stream) override {
        const int opened = m_pa.OpenStream(request, callback, stream);
        // Only a stream with both input and output channels is remembered as the duplex stream.
        if (opened == 0 && request.inputChannels > 0 && request.outputChannels > 0) m_duplex = stream;
        return opened;
    }
    int StartStream(engine::StreamHandle stream) override {
        // The loopback is made after the open, when the ports exist, and before the start, so the
        // first samples played are already heard.
        if (stream == m_duplex) loopbackConnected = tests::JackTestClient(m_server).connectLoopback(m_client);
        return m_pa.StartStream(stream);
    }
    int StopStream(engine::StreamHandle stream) override { return m_pa.StopStream(stream); }
    int AbortStream(engine::StreamHandle stream) override { return m_pa.AbortStream(stream); }
    int CloseStream(engine::StreamHandle stream) override {
        // Forgotten on close, so a later stream is not taken for this one.
        if (stream == m_duplex) m_duplex = nullptr;
        return m_pa.CloseStream(stream);
    }
    std::string ErrorText(int code) override { return m_pa.ErrorText(code); }

    bool loopbackConnected = false;

private:
    std::string m_server, m_client;
    engine::PortAudioBackend m_pa;
    engine::StreamHandle m_duplex = nullptr;
};

// Argument count and vector for the host, kept in static storage so they outlive it.
int g_argc = 1;
char g_name[] = "shell_audio_tests";
char* g_argv[] = {g_name, nullptr};

TEST(QuickSweepOnJack, ALoopbackMeasuresFlatAndTheSequenceEndsAfterItsNinthBuffer) {
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    if (!server) GTEST_SKIP() << "no JACK dummy server (JACK_DEFAULT_SERVER unset)";
    const int rate = tests::JackTestClient(server).sampleRate();
    ASSERT_GT(rate, 0);
    testsupport::TempDir folder;
    // Settings go to a fresh temporary folder, away from the user's own; the variables stay set
    // for the rest of the process.
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);

    const std::string client = "qv-qsweep-" + std::to_string(getpid());
    LoopbackOnStart* backend = nullptr;
    // The factory records the backend it makes so the test can check loopbackConnected after the
    // sweep starts.
    auto previous = std::exchange(shell::makeAudioBackend, [&](CApp&) {
        auto made = std::make_unique<LoopbackOnStart>(server, client);
        backend = made.get();
        return made;
    });
    platform::ScriptedMessageService messages;
    platform::AppHost host(g_argc, g_argv, "Quorvix");
    platform::ScopedMessageService scripted(messages);
    auto app = std::make_unique<CApp>(appstate::kQuorvixBuild, 1u);
    // Restored as soon as the application owns its backend.
    shell::makeAudioBackend = previous;
    // No splash screen.
    ASSERT_TRUE(app->InitInstance(host, platform::parseCommandLine({"--no-splash"})));
    ASSERT_EQ(app->m_audioReady, 1) << messages.lastText();

    app->m_inputSampleRate = app->m_outputSampleRate = rate;
    // Window and waveform are set, then saved, so the checks after the sequence can confirm it put
    // them back.
    app->m_sweepLength = 32768;
    app->m_window = engine::kWindowHann;
    app->m_waveform = engine::kSine;
    const int window = app->m_window, waveform = app->m_waveform;
    shell::MeasurementSequences& sequences = shell::SequencesOf(*app);
    const engine::InputCapture& capture = shell::AudioCommandsOf(*app).Engine().Capture();

    // Runs only if the command is enabled; a disabled command fails here.
    ASSERT_TRUE(app->Commands().executeIfEnabled(app->Id(resources::Cmd::QuickSweep)));
    ASSERT_TRUE(sequences.Runner().Running()) << messages.lastText();
    EXPECT_TRUE(backend->loopbackConnected);
    int endedAt = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sequences.Runner().Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The count of duplex buffers captured before this tick; if the tick ends the sequence it
        // is the count the sequence ended with.
        const int before = capture.DuplexBufferCount();
        app->Hooks().renderTick(*app);
        if (!sequences.Runner().Running()) endedAt = before;
        // Nine buffers in while still running means the sequence went past its last buffer.
        if (sequences.Runner().Running()) ASSERT_LT(before, 9) << "still running with all its buffers in";
    }
    ASSERT_FALSE(sequences.Runner().Running());
    EXPECT_EQ(sequences.Runner().LastEnd(), engine::procedures::SequenceEnd::Completed) << messages.lastText();
    // The sequence may end only once at least nine buffers have arrived.
    EXPECT_GE(endedAt, 9);
    EXPECT_EQ(app->m_window, window);
    EXPECT_EQ(app->m_waveform, waveform);
    EXPECT_EQ(app->m_pView->m_warmupCount, engine::kNoWarmupPending);
    EXPECT_EQ(app->m_measurementRunning, 0);
    EXPECT_EQ(app->m_inputRunning, 0);

    // The 1/24-octave levels of a wire: flat from 50 Hz to 15 kHz.
    const CAppDoc& doc = *app->m_pDoc;
    std::vector<double> levels;
    std::vector<double> at;
    // The block of 1/24-octave bands; slots run from block.first for valueCount entries.
    const engine::BandBlock& block = *engine::BandBlockFor(24);
    for (int slot = block.first; slot < block.first + block.valueCount; ++slot) {
        const double hz = doc.m_bandCentreHz[slot];
        // Bands outside 50 Hz to 15 kHz are left out of the flatness check.
        if (hz < 50.0 || hz > 15000.0) continue;
        levels.push_back(doc.m_rta[0].m_level[slot]);
        at.push_back(hz);
    }
    // From 50 Hz to 15 kHz is log2(300), about 8.2 octaves, which at 24 bands per octave is about
    // 197 bands, so more than 190 are expected.
    ASSERT_GT(levels.size(), 190u);  // 8.2 octaves of 24 bands
    double mean = 0;
    // Mean level over the kept bands; each band must lie within 0.5 of it for the response to
    // count as flat.
    for (double level : levels) mean += level / double(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], mean, 0.5) << at[i] << " Hz";

    // Cleared so closing the window raises no save prompt.
    app->Document()->SetModifiedFlag(false);
    app->CloseMainWindow(false);
    EXPECT_EQ(app->ExitInstance(), 0);
    // Any message box shown during the whole session fails the test, and the last one is printed.
    EXPECT_TRUE(messages.messages().empty()) << messages.lastText();
}

}  // namespace
