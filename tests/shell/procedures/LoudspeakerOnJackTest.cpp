// The loudspeaker procedures of the test-system edition from end to end on the
// JACK dummy server: the program's own streams through PortAudio, wired
// through the simulated speaker jig. The free-air run of the test driver
// (Re 6 ohm, Le 0.5 mH, fs 40 Hz, Qms 4, Qes 0.5) finds its parameters, and
// the rub-and-buzz test passes an identical unit, fails one whose resonance
// is at 60 Hz and one with an open coil, each verdict's OK measuring the next
// unit at once.

#include "memories/AppDoc.h"
#include "platform/qt/AppHost.h"
#include "platform/qt/ModalDialog.h"
#include "resources/Resources.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/sequences/MeasurementSequences.h"
#include "tests/shell/support/WiredOnStart.h"
#include "tests/support/QtUser.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackSpeakerJig.h"
#include "tests/tools/JackTestClient.h"
#include "tests/tools/JackXrunWatch.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::ModalDialog;
using resources::Cmd;
using resources::Ctl;
using testsupport::JigDevice;

int g_argc = 1;
char g_name[] = "shell_audio_tests";
char* g_argv[] = {g_name, nullptr};

constexpr double kRe = 6, kLe = 0.5e-3, kFs = 40, kQms = 4, kQes = 0.5;

JigDevice Driver(double fs = kFs) { return JigDevice::loudspeaker(kRe, kLe, fs, kQms, kQes); }

struct Verdict {
    int templateId;
    std::string fsError, zmaxError;
    double unitFs;  // Memory 2's f(s)
};

class LoudspeakerOnJack : public testing::Test {
protected:
    void SetUp() override {
        const char* server = tests::jackTestServer();
        if (!server) AUDIO_SET_UP_MISSING("no JACK dummy server (JACK_DEFAULT_SERVER unset)");
        m_server = server;
        m_rate = tests::JackTestClient(m_server).sampleRate();
        ASSERT_GT(m_rate, 0);
        setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_folder / "data").c_str(), 1);
        const std::string client = "kb-speaker-" + std::to_string(getpid());
        auto previous = std::exchange(shell::makeAudioBackend, [this, client](CApp&) {
            return std::make_unique<tests::WiredOnStart>(
                client, [this](const std::string& c) { return m_jig && m_jig->connectProgram(c); });
        });
        m_host.emplace(g_argc, g_argv, "Kelb");
        m_scripted.emplace(m_messages);
        m_app = std::make_unique<CApp>(appstate::kKelbBuild, 1u);
        shell::makeAudioBackend = previous;
        ASSERT_TRUE(m_app->InitInstance(*m_host, platform::parseCommandLine({"--no-splash"})));
        ASSERT_EQ(m_app->m_audioReady, 1) << m_messages.lastText();
        m_messages.clear();  // JACK's card is not the jig's USB interface: the edition says so at start-up
        m_app->m_inputSampleRate = m_app->m_outputSampleRate = m_rate;
    }

    void TearDown() override {
        if (!m_app) return;
        m_app->Document()->SetModifiedFlag(false);
        m_app->CloseMainWindow(false);
        EXPECT_EQ(m_app->ExitInstance(), 0);
        m_app.reset();
        m_jig.reset();
    }

    void Connect(const JigDevice& device) {
        m_jig.reset();  // one jig client at a time
        m_jig.emplace(m_server, device);
        ASSERT_TRUE(m_jig->ready());
    }

    // Runs the render tick until `done` holds; false after 60 s without it.
    bool TickUntil(const std::function<bool()>& done) {
        return testsupport::waitFor(done, std::chrono::seconds(60), [this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_app->Hooks().renderTick(*m_app);
        });
    }

    bool Running() { return shell::SequencesOf(*m_app).Runner().Running(); }
    CDocZ& Record(int slot) { return m_app->m_pDoc->m_z[static_cast<size_t>(slot)]; }

    std::string m_server;
    int m_rate = 0;
    testsupport::TempDir m_folder;
    std::optional<tests::JackSpeakerJig> m_jig;
    platform::ScriptedMessageService m_messages;
    std::optional<platform::AppHost> m_host;
    std::optional<platform::ScopedMessageService> m_scripted;
    std::unique_ptr<CApp> m_app;
};

TEST_F(LoudspeakerOnJack, FreeAirParametersOfTheSimulatedDriver) {
    CApp& app = *m_app;
    Connect(Driver());
    app.m_skipInitialConnectDialog = 1;
    Record(0).m_pistonDiameterMm = 130;
    // Measured again when the server had an xrun meanwhile (a loaded machine, not the program).
    tests::JackXrunWatch(m_server).RunWithoutXrun([&] {
        ASSERT_TRUE(app.Commands().executeIfEnabled(app.Id(Cmd::MeasureFreeAirParameters)));
        ASSERT_TRUE(Running()) << m_messages.lastText();
        ASSERT_TRUE(TickUntil([&] { return !Running(); }));
    });
    if (HasFatalFailure()) return;
    EXPECT_TRUE(m_messages.messages().empty()) << m_messages.lastText();

    const CDocZ& wb = Record(0);
    const double qts = kQms * kQes / (kQms + kQes);
    EXPECT_NEAR(wb.m_fs, kFs, 2 * wb.m_binWidth);
    EXPECT_TRUE(wb.m_re >= kRe - 0.006 && wb.m_re <= kRe + 0.025) << "R(e) " << wb.m_re;
    EXPECT_NEAR(wb.m_qes, kQes, 0.03 * kQes);
    EXPECT_NEAR(wb.m_qts, qts, 0.03 * qts);
    EXPECT_TRUE(wb.m_qms >= 0.94 * kQms && wb.m_qms <= 1.01 * kQms) << "Q(ms) " << wb.m_qms;
    EXPECT_DOUBLE_EQ(wb.m_sd, 0.01327);
    EXPECT_FALSE(Running());
}

TEST_F(LoudspeakerOnJack, RubAndBuzzPassesTheSameUnitAndFailsAnother) {
    CApp& app = *m_app;
    app.m_rnbContinuousTesting = 1;
    app.m_rnbSkipConnectDialog = 1;
    app.m_rnbTestLevelDb = -30;
    app.m_rnbFsTolerance = 40;
    app.m_rnbZmaxTolerance = 100;
    Connect(Driver());

    // The first verdict's OK measures the next unit: it is on the jig by then.
    std::vector<Verdict> verdicts;
    platform::ScopedModalDriver driver([&](ModalDialog& dialog) {
        const auto text = [&](Ctl control) {
            return dialog.text(resources::ControlId(resources::Edition::Kelb, control));
        };
        verdicts.push_back({dialog.TemplateId(), text(Ctl::RnbFsError), text(Ctl::RnbZmaxError), Record(2).m_fs});
        const bool next = verdicts.size() < 3;
        if (verdicts.size() == 1) Connect(Driver(60));
        if (verdicts.size() == 2) Connect(JigDevice::resistor(1e9));
        testsupport::click(dialog.qtControl(next ? platform::kIdOk : platform::kIdCancel));
    });
    m_messages.queueAnswer(platform::MsgAnswer::Ok);  // "Initialization Complete": the first unit
    ASSERT_TRUE(app.Commands().executeIfEnabled(app.Id(Cmd::RubAndBuzzReference)));
    ASSERT_TRUE(Running()) << m_messages.lastText();
    ASSERT_TRUE(TickUntil([&] { return verdicts.size() == 3 && !Running(); }))
        << verdicts.size() << " verdicts; " << m_messages.lastText();

    EXPECT_EQ(verdicts[0].templateId, 200);
    EXPECT_EQ(verdicts[0].fsError, "F(s) error =   0 %");
    EXPECT_EQ(verdicts[0].zmaxError, "Z(max) error =   0 %");
    EXPECT_EQ(verdicts[1].templateId, 199);
    EXPECT_NEAR(Record(1).m_fs, kFs, 2 * Record(1).m_binWidth);
    EXPECT_NEAR(verdicts[1].unitFs, 60, 2 * Record(2).m_binWidth);
    EXPECT_EQ(verdicts[2].templateId, 199);
    EXPECT_EQ(verdicts[2].fsError, "No current flowed through the device: its coil is open, or nothing is connected.");
    EXPECT_EQ(verdicts[2].unitFs, 0) << "Memory 2 holds the open coil";
    EXPECT_FALSE(Running());
    ASSERT_EQ(m_messages.messages().size(), 1u) << "no connection prompt with the skip option";
    EXPECT_EQ(m_messages.lastText(),
              "\nRub and Buzz Initialization Complete.\n\nConnect the First Test Unit\nand Press OK.\n");
}

}  // namespace
