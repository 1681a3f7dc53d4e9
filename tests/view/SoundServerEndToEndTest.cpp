// Quorvix as a user runs it when the sound server goes away: the analyzer runs on a
// private JACK server, the server ends (or hangs); within seconds the program says so in a
// message box and its window answers; a new server is taken up by the next start, without
// a restart of the program; and the program ends the orderly way, also while its server
// hangs.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <string>

#include "tests/support/WaitFor.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/view/ProgramOnScreen.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string Settings(int rate) {
    return "[Application Setup]\n3_Input Sample Rate=" + std::to_string(rate) +
           "\n3_Output Sample Rate=" + std::to_string(rate) + "\n";
}

class SoundServerEndToEnd : public viewtest::ProgramOnScreen {
protected:
    bool Capturing() { return ProgramPorts(viewtest::kQuorvix).find("Quorvix:in_") != std::string::npos; }

    // F5 starts the analyzer. A key that came before the window took keys is pressed
    // again, but only while no input stream is open (a second press would stop it).
    void StartAnalyzer() {
        auto retry = Clock::now() + 5s;
        PressKeys("F5");
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                if (Capturing()) return true;
                if (Clock::now() > retry) {
                    PressKeys("F5");
                    retry = Clock::now() + 5s;
                }
                return false;
            },
            30s, testsupport::sleeping(50ms)))
            << "F5 started no input stream";
    }

    // The program's message box (titled with the program's name alone) shows, and OK closes it.
    void MessageShowsAndCloses(const std::string& what) {
        const std::string box = WaitForWindow("^Quorvix$", 15);
        if (box.empty()) Keep(Shot(), "sound-server-" + what + "-no-message");
        ASSERT_FALSE(box.empty()) << "no message after the server " << what;
        PressKeys("Return", box);
        ASSERT_TRUE(testsupport::waitFor([&] { return !HasWindow("^Quorvix$"); }, 10s, testsupport::sleeping(50ms)))
            << "the message did not close: the window does not answer";
    }
};

TEST_F(SoundServerEndToEnd, AServerThatEndsIsToldAndANewOneIsTakenUpWithoutARestart) {
    Start(viewtest::kQuorvix, Settings(SampleRate()));
    ASSERT_NO_FATAL_FAILURE(StartAnalyzer());
    EndServer();
    ASSERT_NO_FATAL_FAILURE(MessageShowsAndCloses("ended"));
    StartServerAgain();
    if (tests::kFreshAudioLibraryRuns) ASSERT_NO_FATAL_FAILURE(StartAnalyzer());
    const int status = EndProgramStatus();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

TEST_F(SoundServerEndToEnd, AServerThatHangsIsToldAndTheProgramEndsAllTheSame) {
    Start(viewtest::kQuorvix, Settings(SampleRate()));
    ASSERT_NO_FATAL_FAILURE(StartAnalyzer());
    FreezeServer();
    ASSERT_NO_FATAL_FAILURE(MessageShowsAndCloses("hung"));
    const int status = EndProgramStatus();
    ThawServer();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

}  // namespace
