// Where the main window lands on a real desktop: a window manager puts a frame around the
// client area, so the placement the settings keep (the outer rectangle) and the one a start
// asks for must both be that frame. Runs itself again under Xvfb with openbox; fails
// without them unless the run opted out (QUORVIX_NO_XVFB=1).

#include "platform/qt/FrameWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/OnXvfb.h"
#include "tests/support/qt/TestHost.h"

#include <QImage>
#include <QMainWindow>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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
constexpr const char* kMaximisedChildVariable = "QUORVIX_FRAME_MAXIMISED_ON_SCREEN";
const QColor kContent(255, 0, 255);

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

// Under a window manager that maximises every window as it appears, the window is what the
// window manager made it: Qt's window is the one on screen, and the content fills it. The
// placement asked for is kept, and it is where the window goes once it is normal again.
void fillWhatTheWindowManagerGives() {
    ASSERT_TRUE(testsupport::windowManagerFramesWindows()) << "the window manager frames no window";
    FrameWindow window;
    window.setMinimumSize({780, 600});
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(QPalette(kContent));
    window.setCentralWidget(content);
    std::optional<Rect> kept;
    window.setPlacementHook([&](const Rect& normal) { kept = normal; });
    const Rect asked{100, 150, 900, 700};
    window.setGeometry(asked);
    window.show();
    QMainWindow& qt = *window.qtWindow();
    const QRect screen = qt.screen()->availableGeometry();
    // The screen's corner far from where the window was asked to go shows the content.
    const auto cornerShown = [&] {
        const QImage shot = qt.screen()->grabWindow(0).toImage();
        return shot.pixelColor(screen.right() - 2, screen.bottom() - 2) == kContent;
    };
    // Maximised, the window reaches the screen's far corner (the frame is only a title bar).
    const auto filled = [&] { return qt.geometry().bottomRight() == screen.bottomRight(); };
    processEventsUntil([&] { return window.isMaximized() && filled() && cornerShown() && kept == asked; }, 10s);
    ASSERT_TRUE(window.isMaximized()) << "the window manager did not maximise the window";
    EXPECT_TRUE(filled()) << "Qt's window ends at " << qt.geometry().bottomRight().x() << ","
                          << qt.geometry().bottomRight().y();
    EXPECT_EQ(qt.geometry(), qt.windowHandle()->geometry()) << "Qt's window is the one on screen";
    EXPECT_EQ(content->geometry(), qt.rect()) << "the content fills the window";
    EXPECT_TRUE(cornerShown()) << "the screen's far corner does not show the content";
    EXPECT_EQ(window.normalGeometry(), asked);
    EXPECT_EQ(kept, asked) << "the placement the settings keep";

    window.showNormal();
    processEventsUntil([&] { return !window.isMaximized() && outerOf(qt) == asked && kept == asked; }, 10s);
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(outerOf(qt), asked) << "the frame once normal again";
    EXPECT_EQ(kept, asked);
    EXPECT_EQ(content->geometry(), qt.rect());
}

// Runs the test proper under Xvfb with `manager`, this test's child being the one that has
// `childVariable` set.
void onXvfb(const char* childVariable, testsupport::WindowManager manager) {
    const testsupport::XvfbRun run = testsupport::runAgainOnXvfb(childVariable, manager);
    if (!run.missing.empty()) XVFB_SET_UP_MISSING(run.missing);
    EXPECT_TRUE(run.passed) << run.failure << " (its output is above)";
}

}  // namespace

TEST(FramePlacementOnScreen, TheFrameLandsWhereTheSettingsSayAndTheyKeepIt) {
    if (std::getenv(kChildVariable)) return placeOnScreen();
    onXvfb(kChildVariable, testsupport::WindowManager::Openbox);
}

TEST(FramePlacementOnScreen, AWindowTheWindowManagerMaximisesAsItAppearsIsFilledAndKeepsItsPlacement) {
    if (std::getenv(kMaximisedChildVariable)) return fillWhatTheWindowManagerGives();
    onXvfb(kMaximisedChildVariable, testsupport::WindowManager::OpenboxMaximising);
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
