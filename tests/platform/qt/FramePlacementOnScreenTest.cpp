// Where the main window lands on a real desktop: a window manager puts a frame around the
// client area, so the placement the settings keep (the outer rectangle) and the one a start
// asks for must both be that frame. Runs itself again under Xvfb with openbox; fails
// without them unless the run opted out (QUORVIX_NO_XVFB=1).

#include "platform/qt/FrameWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/OnXvfb.h"
#include "tests/support/qt/TestHost.h"

#include <QMainWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>

using platform::FrameWindow;
using platform::Rect;

namespace platform {
void PrintTo(const Rect& r, std::ostream* out) { *out << r.x << "," << r.y << " " << r.width << "x" << r.height; }
}  // namespace platform

namespace {

using namespace std::chrono_literals;

constexpr const char* kChildVariable = "QUORVIX_FRAME_PLACEMENT_ON_SCREEN";

Rect outerOf(const QMainWindow& window) {
    const QRect frame = window.frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

bool decorated(const QMainWindow& window) { return window.frameGeometry() != window.geometry(); }

void placeOnScreen() {
    ASSERT_TRUE(testsupport::windowManagerFramesWindows()) << "the window manager frames no window";
    struct Case {
        const char* what;
        Rect asked;
    };
    const Case cases[] = {
        {"where the user left it", {100, 150, 900, 700}},
        {"the restored defaults in the screen's corner", {0, 0, 800, 600}},
        {"the smallest outer size", {20, 40, 780, 600}},
    };
    for (const Case& c : cases) {
        FrameWindow window;
        window.setMinimumSize({780, 600});
        std::optional<Rect> kept;
        window.setPlacementHook([&](const Rect& normal) { kept = normal; });
        window.setGeometry(c.asked);
        window.show();
        const QMainWindow& qt = *window.qtWindow();
        // The frame comes from the window manager, some time after the window shows.
        processEventsUntil([&] { return decorated(qt) && outerOf(qt) == c.asked && kept == c.asked; }, 10s);
        ASSERT_TRUE(decorated(qt)) << c.what << ": the window manager never framed the window";
        EXPECT_EQ(outerOf(qt), c.asked) << c.what << ": the frame on screen";
        EXPECT_EQ(kept, c.asked) << c.what << ": the placement the settings keep";
        EXPECT_EQ(window.normalGeometry(), c.asked) << c.what;
        EXPECT_GT(qt.geometry().y(), c.asked.y) << c.what << ": the title bar lies below the frame's top";
    }
}

}  // namespace

TEST(FramePlacementOnScreen, TheFrameLandsWhereTheSettingsSayAndTheyKeepIt) {
    if (std::getenv(kChildVariable)) {
        placeOnScreen();
        return;
    }
    const testsupport::XvfbRun run = testsupport::runAgainOnXvfb(kChildVariable, testsupport::WindowManager::Openbox);
    if (!run.missing.empty()) XVFB_SET_UP_MISSING(run.missing);
    EXPECT_TRUE(run.passed) << run.failure << " (its output is above)";
}

// Where Xvfb and its tools cannot be found the test fails and names the opt-out;
// a run that opted out skips it. So too where Xvfb is found and the window
// manager's tools are not (a stand-in for Xvfb alone on the path).
TEST(XvfbSetUp, WithoutTheToolsTheTestsOnXvfbFailUnlessTheRunOptsOut) {
    testsupport::expectTheSetUpRule("FramePlacementOnScreen.*", {"PATH=/nonexistent"}, "QUORVIX_NO_XVFB");
    const testsupport::TempDir xvfbAlone;
    std::filesystem::create_symlink("/bin/true", xvfbAlone / "Xvfb");
    testsupport::expectTheSetUpRule("FramePlacementOnScreen.*", {"PATH=" + xvfbAlone.path().string()},
                                    "QUORVIX_NO_XVFB");
}
