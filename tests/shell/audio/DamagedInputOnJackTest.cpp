// A faulty driver or plug-in upstream on JACK hands the program samples that
// are not numbers. The running analyzer takes them as silence and says so in
// the message pane; its meters read the sine, and the project saved
// afterwards holds those readings and opens again.

#include "memories/AppDoc.h"
#include "resources/Commands.h"
#include "shell/frame/MainFrame.h"
#include "tests/shell/support/AppOnJack.h"
#include "tests/support/TempDir.h"
#include "tests/tools/JackAudioClient.h"

#include <jack/jack.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <limits>
#include <numbers>

using resources::Cmd;

namespace {

constexpr double kAmplitude = 0.5;
constexpr double kHz = 1000;
constexpr const char* kDamagedFrameText = "Damaged input: samples that were not numbers are silent in this frame.";

// Plays a sine on its port "out" with a NaN, an infinity and a negative
// infinity in every 1000 samples. JACK's real-time thread: arithmetic only.
class DamagedSine {
public:
    explicit DamagedSine(const std::string& server) : m_client(server, "damaged-sine") {
        m_out = m_client.addPort("out", false);
        m_radiansPerFrame = 2 * std::numbers::pi * kHz / std::max(1, m_client.sampleRate());
        if (m_out) m_client.activate(Process, this);
    }
    bool ready() const { return m_client.active(); }
    std::string port() const { return m_client.name() + ":out"; }
    bool connect(const std::string& destination) { return m_client.connect(port(), destination); }

private:
    static int Process(std::uint32_t frames, void* self) {
        auto& sine = *static_cast<DamagedSine*>(self);
        auto* out = static_cast<float*>(jack_port_get_buffer(sine.m_out, frames));
        for (std::uint32_t i = 0; i < frames; ++i, ++sine.m_frame) {
            const std::uint64_t k = sine.m_frame % 1000;
            out[i] = k == 100   ? std::numeric_limits<float>::quiet_NaN()
                     : k == 400 ? std::numeric_limits<float>::infinity()
                     : k == 700
                         ? -std::numeric_limits<float>::infinity()
                         : static_cast<float>(kAmplitude * std::sin(sine.m_radiansPerFrame * double(sine.m_frame)));
        }
        return 0;
    }

    _jack_port* m_out = nullptr;
    double m_radiansPerFrame = 0;
    std::uint64_t m_frame = 0;
    tests::JackAudioClient m_client;  // last: its callback stops first
};

TEST(DamagedInputOnJack, TheAnalyzerReadsTheSineAndItsProjectOpensAgain) {
    const char* server = tests::AppOnJack::Server();
    if (!server) AUDIO_SET_UP_MISSING("no JACK dummy server (JACK_DEFAULT_SERVER unset)");
    tests::AppOnJack jack(appstate::kQuorvixBuild, "qv-damaged", [](const std::string&) { return true; });
    ASSERT_TRUE(jack.Started()) << jack.messages.lastText();
    CApp& app = *jack.app;
    const std::string client = "qv-damaged-" + std::to_string(getpid());
    DamagedSine sine(server);
    ASSERT_TRUE(sine.ready());

    app.m_displayMode = kRtaDisplay;
    app.m_inputGainOn = 0;
    ASSERT_TRUE(app.Commands().execute(app.Id(Cmd::StartAudioInput)));
    ASSERT_EQ(app.m_inputRunning, 1) << jack.messages.lastText();
    const auto inputs = tests::JackTestClient(server).ports("^" + client + ":in_");
    ASSERT_EQ(inputs.size(), 2u);
    for (const std::string& input : inputs) ASSERT_TRUE(sine.connect(input));

    // Readings of the sine alone, taken after the damage was seen and marked.
    const engine::InputCapture& capture = shell::AudioCommandsOf(app).Engine().Capture();
    CDocRTA& workbench = app.m_pDoc->m_rta[0];
    const double rms = kAmplitude / std::numbers::sqrt2 * app.m_dvmLevelCal;
    const double peak = kAmplitude * app.m_dvmLevelCal;
    const auto readsTheSine = [&] {
        return std::abs(workbench.m_rmsLevelMv - rms) < 0.02 * rms &&
               std::abs(workbench.m_peakLevelMv - peak) < 0.02 * peak;
    };
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return capture.DamagedSamples() > 0 && app.m_pFrame->StatusBar().message() == kDamagedFrameText; },
        std::chrono::seconds(30), [&] { app.Hooks().renderTick(app); }))
        << app.m_pFrame->StatusBar().message();
    EXPECT_TRUE(testsupport::waitFor(readsTheSine, std::chrono::seconds(30), [&] { app.Hooks().renderTick(app); }))
        << workbench.m_rmsLevelMv << " mV rms, " << workbench.m_peakLevelMv << " mV peak";
    ASSERT_TRUE(app.Commands().execute(app.Id(Cmd::StopAudioInput)));

    testsupport::TempDir folder;
    const std::string path = (folder / "damaged.rta").string();
    ASSERT_TRUE(app.m_pDoc->OnSaveDocument(path)) << jack.messages.lastText();
    workbench.m_rmsLevelMv = workbench.m_peakLevelMv = 0;
    ASSERT_TRUE(app.m_pDoc->OnOpenDocument(path)) << jack.messages.lastText();
    EXPECT_TRUE(readsTheSine()) << workbench.m_rmsLevelMv << " mV rms, " << workbench.m_peakLevelMv << " mV peak";
    EXPECT_TRUE(jack.messages.messages().empty()) << jack.messages.lastText();
}

}  // namespace
