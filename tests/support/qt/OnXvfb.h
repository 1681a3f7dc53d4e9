#pragma once
// Tests that need a real X server: the test starts a private Xvfb (and, when
// asked, the openbox window manager on it) and runs itself again on that
// display, in a child of this binary with QT_QPA_PLATFORM=xcb. The child
// knows it is the one by a variable of the test's own:
//
//     if (std::getenv("MY_TEST_ON_XVFB")) { ...the test proper...; return; }
//     const XvfbRun run = runAgainOnXvfb("Suite.Name", "MY_TEST_ON_XVFB", WindowManager::Openbox);
//     if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
//     EXPECT_TRUE(run.passed);

#include <string>

namespace testsupport {

enum class WindowManager { None, Openbox };

struct XvfbRun {
    std::string skipped;  // why the run did not happen (a tool missing); empty when it did
    bool passed = false;  // the child ran `gtestFilter` and passed
};

// Xvfb, the window manager and the child end before this returns.
XvfbRun runAgainOnXvfb(const std::string& gtestFilter, const std::string& childVariable, WindowManager manager);

// In the child: waits until the window manager frames a window it shows. A window
// manager that is still starting may let a window go unmanaged: the probe shows again.
bool windowManagerFramesWindows();

}  // namespace testsupport
