// The JACK tools keep test processes apart and leave nothing behind: probes
// have names of their own, and a dummy server, private or shared, ends with
// the process that started it however that process ends.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackAudioClient.h"
#include "tests/tools/JackDummyServer.h"
#include "tests/tools/JackNames.h"
#include "tests/tools/JackServerRegistry.h"
#include "tests/tools/JackTestClient.h"
#include "tests/tools/JackXrunWatch.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tests {
namespace {

using namespace std::chrono_literals;

// Dead: no such process, or a zombie nobody has reaped yet.
bool processGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z' || text[close + 2] == 'X';
}

// The pid of `parent`'s child running `command`, or -1.
pid_t childRunning(pid_t parent, const std::string& command) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        const size_t open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && text.substr(open + 1, close - open - 1) == command) return std::stoi(text);
    }
    return -1;
}

// The sockets and semaphores in JACK's folder whose names hold `text`.
std::string jackFilesMentioning(const std::string& text) {
    std::string files;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm"))
        if (entry.path().filename().string().find(text) != std::string::npos) files += entry.path().string() + " ";
    return files;
}

bool holdsSlot(const std::string& name) {
    const auto slots = jackServerSlots();
    return std::any_of(slots.begin(), slots.end(), [&](const JackServerSlot& slot) { return slot.name == name; });
}

// SIGKILLs `starter`, then expects `server` (its jackd) to die too, and its
// registry slot and files to be reclaimed once it is reaped.
void expectServerDiesWith(pid_t starter, pid_t server, const std::string& name) {
    ASSERT_FALSE(processGone(server));
    ASSERT_TRUE(JackTestClient(name).connected());
    ASSERT_TRUE(holdsSlot(name));
    kill(starter, SIGKILL);
    waitpid(starter, nullptr, 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return processGone(server); }, 30s)) << "jackd " << server << " lives on";
    EXPECT_FALSE(JackTestClient(name).connected());

    ASSERT_TRUE(testsupport::waitFor([&] { return kill(server, 0) == -1 && errno == ESRCH; }, 60s))
        << "nobody reaps the dead jackd";
    // Tests running beside this one reclaim too, and hold the slot and files
    // for a moment while they do: wait until all is gone.
    const std::string serverFiles = "_" + name + "_", starterFiles = "-" + std::to_string(starter) + "-";
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            reclaimDeadJackServers();
            return !holdsSlot(name) && jackFilesMentioning(serverFiles).empty() &&
                   jackFilesMentioning(starterFiles).empty();
        },
        30s))
        << "left behind: " << (holdsSlot(name) ? "the registry slot, " : "") << jackFilesMentioning(serverFiles)
        << jackFilesMentioning(starterFiles);
}

// An audio test without its server fails and says why: a run that could not test the
// audio must not pass. Only a run that opts out (QUORVIX_NO_JACK=1) skips them.
TEST(AudioSetUp, WithoutAServerAudioTestsFailUnlessTheRunOptsOut) {
    expectTheAudioSetUpRule("-AudioSetUp.*");  // every other test of this binary is on JACK
}

TEST(JackTestClient, ProbesHaveNamesOfTheirOwn) {
    if (!jackTestServer()) AUDIO_SET_UP_MISSING("no JACK test set-up");
    const JackTestClient first(jackTestServer()), second(jackTestServer());
    ASSERT_TRUE(first.connected());
    ASSERT_TRUE(second.connected());  // opened under exactly its name: no clash, no renaming
    EXPECT_NE(first.name(), second.name());
    EXPECT_NE(first.name().find("-" + std::to_string(getpid()) + "-"), std::string::npos) << first.name();
}

TEST(JackDummyServer, StopsInOrderAndLeavesNothingBehind) {
    if (!jackTestServer()) AUDIO_SET_UP_MISSING("no JACK test set-up");
    const std::string name = uniqueJackName("server");
    pid_t pid = -1;
    {
        JackDummyServer server(name, 48000, 256);
        if (server.slotsBusy()) AUDIO_SET_UP_MISSING("every JACK server slot of this machine is in use");
        ASSERT_TRUE(server.running());
        pid = server.pid();
        ASSERT_TRUE(JackTestClient(name).connected());
    }
    EXPECT_TRUE(kill(pid, 0) == -1 && errno == ESRCH) << "jackd was not reaped";
    EXPECT_FALSE(holdsSlot(name));
    EXPECT_EQ(jackFilesMentioning("_" + name + "_"), "");
}

// A client that overruns its cycle makes an xrun: the watch counts it, and a
// measurement that saw one runs again.
TEST(JackXrunWatch, CountsAnOverrunCycleAndMeasuresAgainAfterIt) {
    if (!jackTestServer()) AUDIO_SET_UP_MISSING("no JACK test set-up");
    JackDummyServer server(uniqueJackName("xrun-server"), 48000, 256);
    if (server.slotsBusy()) AUDIO_SET_UP_MISSING("every JACK server slot of this machine is in use");
    ASSERT_TRUE(server.running());
    JackXrunWatch watch(server.name());
    ASSERT_TRUE(watch.watching());

    int runs = 0;
    const bool clean = watch.RunWithoutXrun([&] {
        if (++runs > 1) return;
        std::atomic<bool> overrun{false};
        JackAudioClient late(server.name(), "late");
        ASSERT_TRUE(late.activate(
            [](std::uint32_t, void* flag) {
                // Once, far longer than the 5 ms cycle.
                if (!static_cast<std::atomic<bool>*>(flag)->exchange(true))
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return 0;
            },
            &overrun));
        EXPECT_TRUE(testsupport::waitFor([&] { return watch.xruns() > 0; }, 10s)) << "no xrun was counted";
    });
    EXPECT_TRUE(clean);
    EXPECT_EQ(runs, 2);
}

// The program speaker-jig starts a private server the way tests do; killed,
// it must take the server with it.
TEST(JackDummyServer, DiesWithTheProcessThatStartedIt) {
    if (!jackTestServer()) AUDIO_SET_UP_MISSING("no JACK test set-up");
    Pipe output;
    const pid_t jig = spawnTiedChild({SPEAKER_JIG_PROGRAM, "--private-server", "48000", "resistor", "8"}, {},
                                     {.out = output.write, .err = STDERR_FILENO});
    ASSERT_GT(jig, 0);
    output.closeWrite();
    const std::string line = readLine(output.read, 60.0);
    const std::string prefix = "JACK_DEFAULT_SERVER=";
    if (line.empty() && jackServerSlotsFull()) AUDIO_SET_UP_MISSING("every JACK server slot of this machine is in use");
    ASSERT_TRUE(line.starts_with(prefix)) << "speaker-jig said \"" << line << "\"";
    expectServerDiesWith(jig, childRunning(jig, "jackd"), line.substr(prefix.size()));
}

// test.sh's shared server, started by the script it sources.
TEST(SharedJackServerScript, ServerDiesWithTheShellThatStartedIt) {
    if (!jackTestServer()) AUDIO_SET_UP_MISSING("no JACK test set-up");
    testsupport::TempDir scratch;
    Pipe input, output;
    const char* script =
        R"(source "$0" && start_jack_dummy "$1" && echo "$JACK_DEFAULT_SERVER $JACK_DUMMY_PID" && read -r _)";
    const pid_t shell = spawnTiedChild({"bash", "-c", script, JACK_DUMMY_SCRIPT, scratch.path().string()}, {},
                                       {.in = input.read, .out = output.write, .err = STDERR_FILENO});
    ASSERT_GT(shell, 0);
    output.closeWrite();
    std::istringstream line(readLine(output.read, 60.0));
    std::string name;
    pid_t server = -1;
    if (line.str().empty() && jackServerSlotsFull())
        AUDIO_SET_UP_MISSING("every JACK server slot of this machine is in use");
    ASSERT_TRUE(line >> name >> server) << "the script did not start a server";
    expectServerDiesWith(shell, server, name);
}

}  // namespace
}  // namespace tests
