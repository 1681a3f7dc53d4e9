#include "tests/support/qt/OnXvfb.h"

#include "tests/support/WaitFor.h"
#include "tests/support/qt/TestHost.h"

#include <QWidget>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

extern char** environ;

namespace testsupport {
namespace {

using namespace std::chrono_literals;

std::optional<std::string> findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const auto candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

// A child process with this one's environment plus `extra`, ended (SIGTERM) and reaped
// when the object goes unless it was waited for.
class Process {
public:
    Process(const std::vector<std::string>& arguments, const std::vector<std::string>& extra,
            posix_spawn_file_actions_t* actions = nullptr) {
        std::vector<char*> argv;
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> environment(extra);
        for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
    }
    ~Process() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return m_pid > 0; }
    // Waits for the end; true when it exited with 0.
    bool succeeded() {
        int status = -1;
        if (m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid) m_pid = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_pid = -1;
};

// Starts Xvfb into `server`. It picks a free display and writes its number to the pipe once
// it accepts clients: the number, empty when it did not start.
std::string startXvfb(const std::string& xvfb, std::optional<Process>& server) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    server.emplace(
        std::vector<std::string>{xvfb, "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string display;
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') display += c;
    ::close(pipeFds[0]);
    return server->started() ? display : std::string();
}

// The window manager has taken the display once the root window names it.
bool windowManagerRunning(const std::string& xprop, const std::string& display) {
    const std::string command =
        xprop + " -display :" + display + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
    return std::system(command.c_str()) == 0;
}

}  // namespace

XvfbRun runAgainOnXvfb(const std::string& gtestFilter, const std::string& childVariable, WindowManager manager) {
    const auto xvfb = findOnPath("Xvfb");
    if (!xvfb) return {"Xvfb is not installed"};
    const auto openbox = findOnPath("openbox");
    const auto xprop = findOnPath("xprop");
    if (manager == WindowManager::Openbox && !(openbox && xprop)) return {"openbox or xprop is not installed"};

    std::optional<Process> server;
    const std::string display = startXvfb(*xvfb, server);
    if (display.empty()) return {"Xvfb did not start"};
    const std::string onDisplay = "DISPLAY=:" + display;
    std::optional<Process> windowManager;
    if (manager == WindowManager::Openbox) {
        windowManager.emplace(std::vector<std::string>{*openbox}, std::vector<std::string>{onDisplay});
        if (!waitFor([&] { return windowManagerRunning(*xprop, display); }, 20s, sleeping(20ms)))
            return {"openbox did not start"};
    }
    Process child({"/proc/self/exe", "--gtest_filter=" + gtestFilter},
                  {childVariable + "=1", "QT_QPA_PLATFORM=xcb", onDisplay});
    XvfbRun run;
    run.passed = child.started() && child.succeeded();
    return run;
}

bool windowManagerFramesWindows() {
    QWidget probe;
    probe.resize(100, 100);
    return waitFor(
        [&] {
            probe.show();
            const bool framed = processEventsUntil([&] { return probe.frameGeometry() != probe.geometry(); }, 2s);
            probe.hide();
            return framed;
        },
        30s, nullptr);
}

}  // namespace testsupport
