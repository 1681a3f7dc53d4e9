#include "tests/support/qt/OnXvfb.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/Openbox.h"
#include "tests/support/WaitFor.h"
#include "tests/support/qt/TestHost.h"

#include <QWidget>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace testsupport {
namespace {

using namespace std::chrono_literals;

// Starts Xvfb into `server`. It picks a free display and writes its number once it
// accepts clients: the number, empty when it did not start.
std::string startXvfb(std::optional<tests::TiedChild>& server) {
    tests::Pipe display;
    server.emplace(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, tests::ChildStreams{.out = display.write});
    display.closeWrite();
    std::string number;
    char c;
    while (::read(display.read, &c, 1) == 1 && c != '\n') number += c;
    return server->started() ? number : std::string();
}

std::string missingTools(WindowManager manager) {
    std::vector<const char*> tools = {"Xvfb"};
    if (manager != WindowManager::None) tools.insert(tools.end(), {"openbox", "xprop"});
    std::string missing;
    for (const char* tool : tools)
        if (!tests::onPath(tool)) missing += (missing.empty() ? "" : ", ") + std::string(tool);
    return missing.empty() ? missing : missing + " not installed";
}

// The running test's own name, as a filter that picks it alone.
std::string runningTest() {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    return std::string(test.test_suite_name()) + "." + test.name();
}

// A child that exits 0 may still have run nothing (a filter that matched no test) or
// skipped: its summary must say that one test ran and passed.
std::string childFailure(const tests::ChildRun& child) {
    if (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0) return "the run on the X display failed";
    for (const char* line : {"[==========] 1 test from 1 test suite ran.", "[  PASSED  ] 1 test."})
        if (child.output.find(line) == std::string::npos)
            return std::string("the run on the X display did not say \"") + line + "\"";
    return {};
}

}  // namespace

XvfbRun runAgainOnXvfb(const std::string& childVariable, WindowManager manager) {
    XvfbRun run;
    run.missing = missingTools(manager);
    if (!run.missing.empty()) return run;

    std::optional<tests::TiedChild> server;
    const std::string display = startXvfb(server);
    if (display.empty()) {
        run.failure = "Xvfb did not start";
        return run;
    }
    const std::string onDisplay = "DISPLAY=:" + display;
    std::optional<Openbox> windowManager;
    if (manager != WindowManager::None) {
        windowManager.emplace(":" + display, manager == WindowManager::OpenboxMaximising
                                                 ? OpenboxRules::MaximiseEveryWindow
                                                 : OpenboxRules::Defaults);
        if (!windowManager->running()) {
            run.failure = "openbox did not start";
            return run;
        }
    }
    // Slow under the sanitizers; a child that hangs is ended well before ctest's limit.
    const tests::ChildRun child = tests::runToEnd({"/proc/self/exe", "--gtest_filter=" + runningTest()},
                                                  {childVariable + "=1", "QT_QPA_PLATFORM=xcb", onDisplay}, 600s);
    std::fputs(tests::shownOutput(child).c_str(), stdout);
    run.failure = childFailure(child);
    run.passed = run.failure.empty();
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
