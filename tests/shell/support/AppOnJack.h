#pragma once
// The application started in a private settings folder on the JACK test
// server (JACK_DEFAULT_SERVER), its full-duplex streams wired by the test
// when they start, and the render tick driven until a sequence ends.

#include "platform/qt/AppHost.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/sequences/MeasurementSequences.h"
#include "tests/shell/support/WiredOnStart.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackTestClient.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tests {

class AppOnJack {
public:
    // The server's name; null when there is none (AUDIO_SET_UP_MISSING then ends the test).
    static const char* Server() { return tests::jackTestServer(); }

    // Starts the edition with a PortAudio client named `clientPrefix-<pid>`
    // whose duplex streams `wire` connects; Started() tells whether it came up.
    AppOnJack(const appstate::EditionBuild& build, const std::string& clientPrefix, WiredOnStart::Wire wire)
        : m_host(m_argc, m_argv, build.programName), m_scripted(messages) {
        setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_folder / "data").c_str(), 1);
        rate = JackTestClient(Server()).sampleRate();
        const std::string client = clientPrefix + "-" + std::to_string(getpid());
        auto previous = std::exchange(shell::makeAudioBackend, [&](CApp&) {
            auto made = std::make_unique<WiredOnStart>(client, std::move(wire));
            backend = made.get();
            return made;
        });
        app = std::make_unique<CApp>(build, 1u);
        shell::makeAudioBackend = previous;
        m_started = app->InitInstance(m_host, platform::parseCommandLine({"--no-splash"})) && app->m_audioReady;
        // The program measures at the server's one rate.
        app->m_inputSampleRate = app->m_outputSampleRate = rate;
    }
    ~AppOnJack() {
        app->Document()->SetModifiedFlag(false);
        app->CloseMainWindow(false);
        app->ExitInstance();
    }
    AppOnJack(const AppOnJack&) = delete;
    AppOnJack& operator=(const AppOnJack&) = delete;

    bool Started() const { return m_started && rate > 0; }
    shell::MeasurementSequences& Sequences() { return shell::SequencesOf(*app); }

    // Render ticks until the running sequence ends (30 s at most), each after
    // a short wait; `buffers` is the capture's count the sequence ends by.
    // Fails the test when the sequence goes on once `needed` buffers were in
    // before a tick; returns the count before the tick that ended it.
    int TickToTheEnd(const std::function<int()>& buffers, int needed) {
        int endedAt = 0;
        const auto ended = [this] { return !Sequences().Runner().Running(); };
        const bool done = testsupport::waitFor(ended, std::chrono::seconds(30), [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const int before = buffers();
            app->Hooks().renderTick(*app);
            if (ended())
                endedAt = before;
            else
                EXPECT_LT(before, needed) << "still running with all its buffers in";
        });
        EXPECT_TRUE(done) << "the sequence did not end";
        return endedAt;
    }

    int rate = 0;
    platform::ScriptedMessageService messages;
    WiredOnStart* backend = nullptr;
    std::unique_ptr<CApp> app;

private:
    int m_argc = 1;
    char m_name[18] = "shell_audio_tests";
    char* m_argv[2] = {m_name, nullptr};
    testsupport::TempDir m_folder;
    platform::AppHost m_host;
    platform::ScopedMessageService m_scripted;
    bool m_started = false;
};

}  // namespace tests
