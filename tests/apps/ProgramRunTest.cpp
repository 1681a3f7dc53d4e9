#include "platform/core/Paths.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/SetUpMissing.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Program {
    const char* path;
    const char* name;
    std::vector<const char*> settingsLines;  // some of what a fresh start writes at exit
};

const Program kPrograms[] = {
    {QUORVIX_PROGRAM, "Quorvix", {"3_Mode=3\r\n", "3.5_DVM_Level_Cal=3450365\r\n", "3_amplitude=19000\r\n"}},
    {KELB_PROGRAM, "Kelb", {"3_RnB_Test_Level=170\r\n", "Lead Resistance=2500\r\n", "3_msec_per_div=200\r\n"}},
};

// Whether `pid` has a handler for SIGTERM: the host installs it before anything else.
bool catchesTermination(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// Waits for the child; -1 when it did not end within the time (it is killed then).
int waitForExit(pid_t pid, std::chrono::seconds limit) {
    int status = 0;
    if (!testsupport::waitFor([&] { return waitpid(pid, &status, WNOHANG) != 0; }, limit)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class ProgramRun : public testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    }

    // The settings file each edition writes after the run.
    void expectSettingsOfAFreshStart() {
        const std::string text = testsupport::readFile(platform::settingsFilePath(GetParam().name));
        for (const char* line : GetParam().settingsLines)
            EXPECT_NE(text.find(line), std::string::npos) << line << " missing from\n" << text;
    }

    testsupport::TempDir folder;
};

TEST_P(ProgramRun, StartsOffscreenAndEndsTheOrderlyWayOnTermination) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string path = GetParam().path;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
    testsupport::waitFor([&] { return catchesTermination(pid); }, std::chrono::seconds(20),
                         testsupport::sleeping(std::chrono::milliseconds(5)));
    // Sent at any time once caught, the signal is handled by the event loop after start-up.
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(pid, std::chrono::seconds(30)), 0);
    expectSettingsOfAFreshStart();
}

TEST_P(ProgramRun, ShowsItsMainWindowUnderXvfb) {
    for (const char* tool : {"Xvfb", "xwininfo", "import"})
        if (!tests::onPath(tool)) XVFB_SET_UP_MISSING(tool << " is not installed");
    const char* artifacts = std::getenv("QUORVIX_ARTIFACTS");
    const std::filesystem::path screenshot =
        (artifacts && *artifacts ? std::filesystem::path(artifacts) : folder.path()) /
        (std::string(GetParam().name) + "-xvfb.png");
    std::filesystem::remove(screenshot);
    // Under the leak checker: the X11 side of Qt leaves D-Bus's own allocations behind.
    setenv("LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS, 0);
    const std::string command = std::string("'") + XVFB_SCREENSHOT_SCRIPT + "' '" + GetParam().path + "' ' - " +
                                GetParam().name + "' '" + screenshot.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no main window with the edition's title";
    EXPECT_GT(std::filesystem::exists(screenshot) ? std::filesystem::file_size(screenshot) : 0u, 0u);
    expectSettingsOfAFreshStart();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ProgramRun, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
