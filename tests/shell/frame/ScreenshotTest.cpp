// Both editions' main windows in each display mode a user can reach, drawn
// by the X server under Xvfb and kept as PNG files in $QUORVIX_ARTIFACTS.
// The test starts a private Xvfb and runs itself again on it; without Xvfb it
// fails unless the run opted out (QUORVIX_NO_XVFB=1).

#include "tests/shell/support/FrameFixture.h"
#include "tests/support/qt/OnXvfb.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QFrame>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <string>

using resources::Cmd;
using resources::Edition;

namespace {

using namespace std::chrono_literals;

constexpr const char* kChildVariable = "QUORVIX_MAINFRAME_SCREENSHOTS";

struct Shot {
    Edition edition;
    Cmd mode;
    const char* name;
};

// The displays each edition's menus, toolbars and keys reach.
const Shot kShots[] = {
    {Edition::Quorvix, Cmd::ScopeMode, "quorvix-oscilloscope"},
    {Edition::Quorvix, Cmd::RtaMode, "quorvix-rta"},
    {Edition::Kelb, Cmd::ScopeMode, "kelb-generator"},
    {Edition::Kelb, Cmd::ImpedanceMode, "kelb-impedance"},
};

std::filesystem::path artifactFolder() {
    const char* folder = std::getenv("QUORVIX_ARTIFACTS");
    return folder && *folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
}

std::filesystem::path shotPath(const Shot& shot) {
    return artifactFolder() / (std::string("mainframe-") + shot.name + ".png");
}

// The bar a display shows on its right or left besides the generator: the one the picture
// must show.
resources::Bar modeBar(Cmd mode) {
    switch (mode) {
        case Cmd::RtaMode:
            return resources::Bar::Analyzer;
        case Cmd::ImpedanceMode:
            return resources::Bar::Impedance;
        default:
            return resources::Bar::Scope;
    }
}

QPoint centreIn(const QWidget& widget, const QWidget& window) {
    return widget.mapTo(&window, QPoint(widget.width() / 2, widget.height() / 2));
}

// Runs on the Xvfb display: makes each window and keeps its picture.
void takeScreenshots() {
    std::filesystem::create_directories(artifactFolder());
    for (const Shot& shot : kShots) {
        FrameFixture f(shot.edition);
        // Every bar and toolbar on, as after a restore of the default settings.
        CAppState& app = *f.app;
        app.m_scopeBarVisible = app.m_rtaBarVisible = app.m_fftBarVisible = app.m_generatorBarVisible = 1;
        app.m_notesBarVisible = app.m_memoryBarVisible = 1;
        f.remakeFrame();
        auto* viewArea = new QFrame;  // where the view draws
        viewArea->setStyleSheet(QStringLiteral("background: black"));
        f.frame->setCentralWidget(viewArea);
        f.frame->setGeometry({0, 0, 1024, 720});
        f.frame->show();
        f.run(shot.mode);
        QMainWindow& window = *f.frame->qtWindow();
        QWidget& bar = *f.frame->BarOf(modeBar(shot.mode)).qtDock();
        // On screen once the X server shows the window and the display's bar has its place.
        ASSERT_TRUE(processEventsUntil(
            [&] {
                return window.windowHandle() && window.windowHandle()->isExposed() && bar.isVisible() &&
                       bar.width() > 0;
            },
            10s))
            << shot.name << ": the window never showed";
        const QString path = QString::fromStdString(shotPath(shot).string());
        ASSERT_TRUE(window.grab().save(path)) << shotPath(shot);
        // What the user sees in the kept file: the view area, and the display's bar beside it.
        const QImage kept(path);
        ASSERT_FALSE(kept.isNull()) << shotPath(shot);
        EXPECT_EQ(kept.pixel(centreIn(*viewArea, window)) & 0xFFFFFF, 0u) << shot.name << ": the view area";
        const QPoint inBar = bar.mapTo(&window, QPoint(bar.width() - 4, bar.height() - 4));
        EXPECT_NE(kept.pixel(inBar) & 0xFFFFFF, 0u) << shot.name << ": the display's bar";
    }
}

}  // namespace

TEST(Screenshots, BothEditionsInEachReachableDisplayMode) {
    if (std::getenv(kChildVariable)) {
        takeScreenshots();
        return;
    }
    for (const Shot& shot : kShots) std::filesystem::remove(shotPath(shot));
    const testsupport::XvfbRun run = testsupport::runAgainOnXvfb(kChildVariable, testsupport::WindowManager::None);
    if (!run.missing.empty()) XVFB_SET_UP_MISSING(run.missing);
    EXPECT_TRUE(run.passed) << run.failure << " (its output is above)";
    for (const Shot& shot : kShots) EXPECT_TRUE(std::filesystem::exists(shotPath(shot))) << shotPath(shot);
}
