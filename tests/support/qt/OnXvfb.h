#pragma once
// Tests that need a real X server: the test starts a private Xvfb (and, when
// asked, the openbox window manager on it) and runs itself again on that
// display, in a child of this binary with QT_QPA_PLATFORM=xcb. The child
// knows it is the one by a variable of the test's own:
//
//     if (std::getenv("MY_TEST_ON_XVFB")) { ...the test proper...; return; }
//     const XvfbRun run = runAgainOnXvfb("MY_TEST_ON_XVFB", WindowManager::Openbox);
//     if (!run.missing.empty()) XVFB_SET_UP_MISSING(run.missing);
//     EXPECT_TRUE(run.passed) << run.failure;

#include "tests/support/SetUpMissing.h"

#include <string>

namespace testsupport {

// OpenboxMaximising maximises every window as it appears.
enum class WindowManager { None, Openbox, OpenboxMaximising };

struct XvfbRun {
    std::string missing;  // the tools that are not installed; empty when all are
    bool passed = false;  // the child ran the running test, that one alone, and it passed
    std::string failure;  // why it did not pass
};

// Runs the running test again on the display. Xvfb picks a display no other
// server holds. Xvfb, the window manager and the child end before this returns;
// the child's output is written to this process's.
XvfbRun runAgainOnXvfb(const std::string& childVariable, WindowManager manager);

// In the child: waits until the window manager frames a window it shows. A window
// manager that is still starting may let a window go unmanaged: the probe shows again.
bool windowManagerFramesWindows();

}  // namespace testsupport
