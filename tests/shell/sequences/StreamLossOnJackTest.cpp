// The sound server goes away (ends) or hangs (is stopped, then let go on)
// while the program's streams run: the running analyzer, the scope, the
// generator alone, Quick Sweep, and in the test-system edition the impedance
// sweep and a loudspeaker procedure. Each time the program notices within a
// few render ticks, says so, stops what ran (a measurement fails and puts its
// records back: the project saves as it did before) and keeps answering.
// A server that hung and goes on again is used again, and so is a new one
// after one that ended, without a restart of the program.

#include "memories/AppDoc.h"
#include "shell/frame/MainFrame.h"
#include "state/DisplayMode.h"
#include "tests/shell/support/AppOnJack.h"
#include "tests/support/Files.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackDummyServer.h"
#include "tests/tools/JackNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

namespace {

using resources::Cmd;

enum class Loss { Ends, Hangs };

struct Case {
    const char* name;
    const appstate::EditionBuild& build;
    Cmd command;
    bool measurement;  // a sequence that must fail and put its records back
    DisplayMode mode = kRtaDisplay;
};

const Case kCases[] = {
    {"Analyzer", appstate::kQuorvixBuild, Cmd::StartAudioInput, false},
    {"Scope", appstate::kQuorvixBuild, Cmd::StartAudioInput, false, kScopeDisplay},
    {"GeneratorAlone", appstate::kQuorvixBuild, Cmd::GeneratorOnOff, false},
    {"QuickSweep", appstate::kQuorvixBuild, Cmd::QuickSweep, true},
    {"ImpedanceSweep", appstate::kKelbBuild, Cmd::ImpedanceSweep, true, kImpedanceDisplay},
    {"FreeAirParameters", appstate::kKelbBuild, Cmd::MeasureFreeAirParameters, true, kImpedanceDisplay},
};

class StreamLossOnJack : public testing::TestWithParam<std::tuple<size_t, Loss>> {
protected:
    // Render ticks, each after a short wait, until `done` holds; false after `limit`.
    static bool TickUntil(CApp& app, const std::function<bool()>& done,
                          std::chrono::seconds limit = std::chrono::seconds(20)) {
        return testsupport::waitFor(done, limit, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            app.Hooks().renderTick(app);
        });
    }

    void Run(const Case& c, Loss loss) {
        std::optional<tests::JackDummyServer> server;
        server.emplace(tests::uniqueJackName("lost"), 44100);
        if (server->slotsBusy()) AUDIO_SET_UP_MISSING("every JACK server slot of this machine is in use");
        ASSERT_TRUE(server->running());
        std::optional<tests::ScopedJackServer> use(server->name());
        const std::string name = server->name();
        tests::AppOnJack jack(c.build, tests::uniqueJackName("app"), [name](const std::string& client) {
            return tests::JackTestClient(name).connectLoopback(client);
        });
        ASSERT_TRUE(jack.Started()) << jack.messages.lastText();
        CApp& app = *jack.app;
        app.m_skipInitialConnectDialog = 1;
        app.m_displayMode = c.mode;
        jack.messages.clear();  // the test-system edition misses its hardware at start-up
        shell::AudioCommands& audio = shell::AudioCommandsOf(app);
        // The project as a saved and opened one saves: a first save and open stamp it.
        const auto project = m_folder / "project.prj";
        ASSERT_TRUE(app.Document()->DoSave(project.string()));
        ASSERT_TRUE(app.Document()->OnOpenDocument(project.string()));
        ASSERT_TRUE(app.Document()->DoSave(project.string()));
        const std::string before = testsupport::readFile(project);

        ASSERT_TRUE(app.Commands().executeIfEnabled(app.Id(c.command)));
        const std::uint64_t flowing = audio.Engine().CallbackCount() + 2;
        ASSERT_TRUE(TickUntil(app, [&] { return audio.Engine().CallbackCount() >= flowing; }))
            << jack.messages.lastText();
        ASSERT_TRUE(app.m_inputRunning || app.m_generatorOn);
        if (loss == Loss::Ends)
            server->end();
        else
            server->freeze();

        // Told well before the sweep's own ten-second watchdog, with everything stopped.
        ASSERT_TRUE(TickUntil(
            app, [&] { return !jack.messages.messages().empty(); }, std::chrono::seconds(8)));
        EXPECT_NE(jack.messages.lastText().find("The sound device stopped or does not answer"), std::string::npos)
            << jack.messages.lastText();
        EXPECT_EQ(jack.messages.messages().size(), 1u) << jack.messages.lastText();
        EXPECT_EQ(app.m_inputRunning, 0);
        EXPECT_EQ(app.m_generatorOn, 0);
        EXPECT_EQ(app.m_measurementRunning, 0);
        EXPECT_FALSE(jack.Sequences().Runner().Running());
        if (c.measurement) EXPECT_EQ(jack.Sequences().Runner().LastEnd(), engine::procedures::SequenceEnd::Failed);
        if (c.command == Cmd::StartAudioInput)
            EXPECT_EQ(MainFrameOf(app)->StatusBar().message(), "The analyzer is stopped...press Alt+Space to start.");

        // The window goes on answering: the project saves and opens again.
        ASSERT_TRUE(app.Document()->DoSave(project.string()));
        if (c.measurement) {
            const std::string after = testsupport::readFile(project);
            const auto differs = std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first;
            EXPECT_TRUE(after == before) << "the project changed at byte " << differs - before.begin();
        }
        EXPECT_TRUE(app.Document()->OnOpenDocument(project.string())) << jack.messages.lastText();

        // The test-system edition's input runs in its measurements: its impedance sweep runs instead.
        const bool kelb = &c.build == &appstate::kKelbBuild;
        const Cmd start = kelb ? Cmd::ImpedanceSweep : Cmd::StartAudioInput;
        app.m_displayMode = kelb ? kImpedanceDisplay : kRtaDisplay;
        jack.messages.clear();
        if (loss == Loss::Ends) {
            // A new server: the audio library starts afresh in the same process.
            server.emplace(tests::uniqueJackName("back"), 44100);
            ASSERT_TRUE(server->running());
            use.emplace(server->name());
            if (!tests::kFreshAudioLibraryRuns) return;
        } else {
            server->thaw();
            ASSERT_TRUE(TickUntil(app, [&] { return !audio.Engine().LibraryBusy(); }));
        }
        // The server back: the program captures again.
        ASSERT_TRUE(app.Commands().executeIfEnabled(app.Id(start))) << jack.messages.lastText();
        ASSERT_EQ(app.m_inputRunning, 1) << jack.messages.lastText();
        const std::uint64_t again = audio.Engine().CallbackCount() + 3;
        EXPECT_TRUE(TickUntil(app, [&] { return audio.Engine().CallbackCount() >= again; }));
        for (const auto& message : jack.messages.messages())  // the library started again: the edition's notice at most
            EXPECT_NE(message.text.find("Hardware Was NOT FOUND"), std::string::npos) << message.text;
        if (!jack.Sequences().Runner().Cancel()) app.Commands().executeIfEnabled(app.Id(start));
    }

    testsupport::TempDir m_folder;
};

TEST_P(StreamLossOnJack, TheProgramStopsWhatRanSaysSoAndGoesOn) {
    if (!tests::jackTestServer()) AUDIO_SET_UP_MISSING("no JACK test set-up");
    Run(kCases[std::get<0>(GetParam())], std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Server, StreamLossOnJack,
                         testing::Combine(testing::Range<size_t>(0, std::size(kCases)),
                                          testing::Values(Loss::Ends, Loss::Hangs)),
                         [](const testing::TestParamInfo<std::tuple<size_t, Loss>>& info) {
                             return std::string(kCases[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == Loss::Ends ? "_ServerEnds" : "_ServerHangs");
                         });

}  // namespace
