// Both editions' main windows under a window manager that maximises every window as it
// appears: Qt's window is the one on screen, the bars and the view fill it, and the settings
// keep the placement they started with. The test starts a private Xvfb with openbox and runs
// itself again on it; without them it fails unless the run opted out (QUORVIX_NO_XVFB=1).

#include "tests/shell/support/AppFixture.h"
#include "tests/support/qt/OnXvfb.h"

#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

#include <cstdlib>
#include <ostream>

namespace {

using namespace std::chrono_literals;

constexpr const char* kChildVariable = "QUORVIX_MAXIMISED_MAIN_WINDOW";
constexpr const char* kPlacement = "[WndProperties]\r\n3_x=100\r\n3_y=150\r\n3_width=900\r\n3_height=700\r\n";

class MaximisedMainWindow : public AppFixture {};

}  // namespace

// For gtest's messages.
void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
void PrintTo(const QPoint& p, std::ostream* out) { *out << p.x() << "," << p.y(); }

namespace {

TEST_F(MaximisedMainWindow, BothEditionsFillTheWindowAndKeepTheirPlacement) {
    if (!std::getenv(kChildVariable)) {
        const testsupport::XvfbRun run =
            testsupport::runAgainOnXvfb(kChildVariable, testsupport::WindowManager::OpenboxMaximising);
        if (!run.missing.empty()) XVFB_SET_UP_MISSING(run.missing);
        EXPECT_TRUE(run.passed) << run.failure << " (its output is above)";
        return;
    }
    ASSERT_TRUE(testsupport::windowManagerFramesWindows()) << "the window manager frames no window";
    for (const appstate::EditionBuild* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        SCOPED_TRACE(build->programName);
        ASSERT_TRUE(Start(*build, kPlacement));
        QMainWindow& window = *App().MainWindow()->qtWindow();
        const QRect screen = window.screen()->availableGeometry();
        // Maximised, the window reaches the screen's far corner (the frame is only a title bar).
        const auto filled = [&] {
            return window.isMaximized() && window.geometry() == window.windowHandle()->geometry() &&
                   window.geometry().bottomRight() == screen.bottomRight();
        };
        processEventsUntil(filled, 10s);
        ASSERT_TRUE(window.isMaximized()) << "the window manager did not maximise the window";
        EXPECT_EQ(window.geometry(), window.windowHandle()->geometry()) << "Qt's window is the one on screen";
        EXPECT_EQ(window.geometry().bottomRight(), screen.bottomRight());
        // The status bar lies along the window's foot, the view above it.
        const QRect status = window.statusBar()->geometry();
        EXPECT_EQ(status.bottomRight(), window.rect().bottomRight());
        EXPECT_EQ(status.width(), window.width());
        EXPECT_GT(window.centralWidget()->height(), window.height() / 2);
        Exit();
        const std::string settings = SettingsText();
        for (const char* kept : {"3_x=100\r\n", "3_y=150\r\n", "3_width=900\r\n", "3_height=700\r\n"})
            EXPECT_NE(settings.find(kept), std::string::npos) << kept;
    }
}

}  // namespace
