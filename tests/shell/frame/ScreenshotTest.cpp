// Both editions' main windows in each display mode a user can reach, drawn
// by the X server under Xvfb and kept as PNG files in $QUORVIX_ARTIFACTS.
// The test starts a private Xvfb and runs itself again on it; without Xvfb it
// is skipped.

#include "tests/shell/support/FrameFixture.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QFrame>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QWindow>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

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

std::optional<std::string> findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const auto candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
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

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
            posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

}  // namespace

TEST(Screenshots, BothEditionsInEachReachableDisplayMode) {
    if (std::getenv(kChildVariable)) {
        takeScreenshots();
        return;
    }
    const auto xvfb = findOnPath("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";

    // Xvfb picks a free display and writes its number to the pipe once it accepts clients.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    const pid_t server =
        spawn({*xvfb, "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ASSERT_GT(server, 0);
    std::string display;
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') display += c;
    ::close(pipeFds[0]);
    if (display.empty()) {
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
        GTEST_SKIP() << "Xvfb did not start";
    }

    for (const Shot& shot : kShots) std::filesystem::remove(shotPath(shot));
    const pid_t child =
        spawn({"/proc/self/exe", "--gtest_filter=Screenshots.BothEditionsInEachReachableDisplayMode"},
              {std::string(kChildVariable) + "=1", "QT_QPA_PLATFORM=xcb", "DISPLAY=:" + display}, nullptr);
    int status = -1;
    if (child > 0) ::waitpid(child, &status, 0);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the screenshots run failed";
    for (const Shot& shot : kShots) EXPECT_TRUE(std::filesystem::exists(shotPath(shot))) << shotPath(shot);
}
