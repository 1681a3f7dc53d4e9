/*
 * Runs a CApp through a whole session the way main() does: a Qt host, scripted message boxes, the
 * undeclared-edit check and the edition's wiring, then start-up, one posted callback, closing the
 * main window and ExitInstance. The constructor points the XDG variables at the session's
 * temporary folder before any application exists, and the settings helpers read and write the file
 * the platform derives from the build's program name.
 */
#include "tests/shell/support/AppSession.h"

#include "platform/core/Paths.h"
#include "platform/qt/AppHost.h"
#include "platform/qt/FrameWindow.h"
#include "tests/shell/support/ProgramWiring.h"
#include "tests/support/Files.h"
#include "tests/support/memories/UndeclaredEdits.h"

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Argument count and vector for every host built here, kept in static storage so they outlive any
// host that holds on to them.
int g_argc = 1;
char g_programName[] = "shell_tests";
char* g_argv[] = {g_programName, nullptr};

}  // namespace

AppSession::AppSession() {
    // Overwrite is 1, so values inherited from the environment are replaced; the setting is
    // process-wide and stays after the session ends.
    setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_folder / "data").c_str(), 1);
}

AppSession::~AppSession() = default;

bool AppSession::run(const appstate::EditionBuild& build, std::vector<std::string> arguments,
                     const std::function<void(CApp&)>& prepare, const std::function<void(CApp&)>& whileRunning) {
    platform::AppHost host(g_argc, g_argv, build.programName);
    platform::ScopedMessageService scripted(m_messages);
    testsupport::FailOnUndeclaredEdits();
    const std::unique_ptr<CApp> app = shell::MakeApplication(testsupport::WiringOf(build), 1234u);
    if (prepare) prepare(*app);
    // `prepare` has already run, so any hooks it set are in place for start-up.
    const bool started = app->InitInstance(host, platform::parseCommandLine(arguments));
    if (started) {
        // Posted, so it runs only once host.run() has started the loop; capturing by reference
        // works because run() does not return until the loop ends.
        host.post([&] {
            if (whileRunning) whileRunning(*app);
            app->CloseMainWindow();
        });
        // A session that does not end with its main window must not hang the test.
        QObject guard;
        // `guard` is the timer's context, so leaving this block cancels the timer; quitting with 2
        // makes the check below fail instead of hanging.
        QTimer::singleShot(10000, &guard, [&] { host.quit(2); });
        EXPECT_EQ(host.run(), 0) << "the event loop did not end with the main window";
    }
    // Runs whether or not start-up succeeded.
    EXPECT_EQ(app->ExitInstance(), 0);
    return started;
}

std::filesystem::path AppSession::settingsFile(const appstate::EditionBuild& build) const {
    return platform::settingsFilePath(build.programName);
}

std::string AppSession::settingsText(const appstate::EditionBuild& build) const {
    return testsupport::readFile(settingsFile(build));
}

void AppSession::writeSettings(const appstate::EditionBuild& build, const std::string& text) const {
    std::filesystem::create_directories(settingsFile(build).parent_path());
    std::ofstream(settingsFile(build), std::ios::binary) << text;
}
