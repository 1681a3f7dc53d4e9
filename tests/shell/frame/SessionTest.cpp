// The frame inside a whole start and exit of the program.

#include "tests/shell/support/FrameFixture.h"

#include "platform/core/Paths.h"
#include "platform/qt/AppHost.h"
#include "platform/qt/ViewWidget.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/frame/MainFrameDocContext.h"
#include "tests/support/FakeAudioBackend.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QWidget>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

using namespace std::chrono_literals;

// The whole program of one edition over settings folders of its own, its message boxes
// scripted; `settings` (INI text) is its settings file before the start.
struct Session {
    Session(const appstate::EditionBuild& build, const std::string& settings) {
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        settingsFile = platform::settingsFilePath(build.programName);
        std::filesystem::create_directories(settingsFile.parent_path());
        std::ofstream(settingsFile) << settings;
        app = std::make_unique<CApp>(build, 1u);
        // The document of the program, answering to the frame through its context.
        app->Hooks().createDocument = [](CApp& a) -> std::unique_ptr<platform::DocumentBase> {
            return std::make_unique<shell::FramedAppDoc>(a);
        };
    }
    bool start() { return app->InitInstance(host, platform::parseCommandLine({"--no-splash"})); }
    int exit() {
        app->CloseMainWindow(false);
        return app->ExitInstance();
    }

    // First: the host installs its own message service, which the scripted one must follow.
    platform::AppHost& host = testHost();
    testsupport::TempDir folder;
    std::filesystem::path settingsFile;
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scripted{messages};
    std::unique_ptr<CApp> app;
};

}  // namespace

TEST(MainFrameSession, HandEditedLimitShowsItsFallbackItemAndIsWrittenBackUnchanged) {
    // -145 dB (855) is no item of the list; the lower limit must lie below it (-160 dB).
    Session session(appstate::kQuorvixBuild, "[RTASetup]\r\n3_RTA_MAX_DB=855\r\n3_RTA_MIN_DB=840\r\n");
    ASSERT_TRUE(session.start());
    CApp& app = *session.app;
    ASSERT_NE(app.m_pFrame, nullptr);
    const int top = resources::ControlId(resources::Edition::Quorvix, resources::Ctl::RtaDbTop);
    EXPECT_EQ(app.m_pFrame->BarOf(resources::Bar::Analyzer).text(top), "0 dBu");
    // The frame's commands route through the application: Alt+1's command saves the Workbench.
    EXPECT_TRUE(app.Commands().executeIfEnabled(33061));
    EXPECT_EQ(session.exit(), 0);
    EXPECT_NE(testsupport::readFile(session.settingsFile).find("3_RTA_MAX_DB=855"), std::string::npos);
}

// The whole program idles without waking up, and what it shows still follows each command:
// the render tick sleeps once the first frame is drawn, and a command's update pass runs
// without any timer. Kelb opens in its impedance display, whose record pane names the
// Workbench; the oscilloscope has no records.
TEST(MainFrameSession, IdleProgramSleepsAndItsBarsFollowEachCommand) {
    Session session(appstate::kKelbBuild, "");
    ASSERT_TRUE(session.start());
    platform::AppHost& host = session.host;
    CApp& app = *session.app;
    CMainFrame& frame = *app.m_pFrame;
    ASSERT_EQ(app.m_displayMode, 4);
    EXPECT_TRUE(processEventsUntil([&] { return !host.renderTickRunning(); }, 5s)) << "the idle tick never sleeps";
    EXPECT_TRUE(processEventsUntil([&] { return frame.StatusBar().paneText(105) == "Workbench"; }, 5s))
        << "pane 105 reads \"" << frame.StatusBar().paneText(105) << '"';

    const int scopeMode = resources::CommandId(resources::Edition::Kelb, resources::Cmd::ScopeMode);
    ASSERT_TRUE(app.Commands().executeIfEnabled(scopeMode));
    EXPECT_TRUE(processEventsUntil([&] { return frame.MainToolBar().buttonState(scopeMode).checked; }, 5s));
    EXPECT_EQ(frame.StatusBar().paneText(105), "");
    EXPECT_TRUE(processEventsUntil([&] { return !host.renderTickRunning(); }, 5s));
    EXPECT_EQ(session.exit(), 0);
}

// German and French desktops write a decimal comma; what the user types into the bars reads
// the same there: "1000.5" Hz is 1000.5 Hz, not 1000.
TEST(MainFrameSession, BarNumbersReadTheSameUnderACommaLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        << "the de_DE.UTF-8 locale is not generated (scripts/setup.sh makes it)";
    ASSERT_EQ(std::atof("0.5"), 0.0) << "the comma locale is in force";
    const auto previousBackend = shell::makeAudioBackend;
    shell::makeAudioBackend = [](CApp&) {
        auto backend = std::make_unique<engine::FakeAudioBackend>();
        backend->devices = {{"Card", 2, 2}};
        backend->defaultInput = backend->defaultOutput = 0;
        return backend;
    };
    Session session(appstate::kQuorvixBuild, "");
    const bool started = session.start();
    shell::makeAudioBackend = previousBackend;
    ASSERT_TRUE(started);
    CApp& app = *session.app;
    CMainFrame& frame = *app.m_pFrame;

    platform::DialogBar& generator = frame.BarOf(resources::Bar::Generator);
    generator.setText(frame.ControlId(resources::Ctl::GeneratorFrequency), " 1000.5");
    generator.setText(frame.ControlId(resources::Ctl::GeneratorLevel), "-12.5 dBu");
    ASSERT_TRUE(app.Commands().executeIfEnabled(app.Id(resources::Cmd::GeneratorOnOff)));
    EXPECT_EQ(app.m_generatorFrequency, 1000.5);
    EXPECT_EQ(app.m_generatorLevelDb, -12.5);

    QWidget* averages = frame.BarOf(resources::Bar::Analyzer).qtControl(frame.ControlId(resources::Ctl::Averages));
    frame.BarOf(resources::Bar::Analyzer).setText(frame.ControlId(resources::Ctl::Averages), "");
    for (QChar c : QStringLiteral("2.5")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(averages, &press);
    }
    EXPECT_EQ(frame.AveragesBoxValue(), 2.5);
    EXPECT_EQ(session.exit(), 0);
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// Kelb tells at start that its measurement interface is missing: the plot under that box is
// already composed, never the blank area of a view that has shown no frame yet.
TEST(MainFrameSession, FirstFrameIsDrawnBeforeAStartUpMessage) {
    Session session(appstate::kKelbBuild, "");
    std::vector<bool> framesShownAtMessages;
    session.messages.onMessage = [&] {
        CApp& app = *session.app;
        auto* view =
            app.m_pFrame ? qobject_cast<platform::ViewWidget*>(app.m_pFrame->qtWindow()->centralWidget()) : nullptr;
        framesShownAtMessages.push_back(view && !view->ShownImage().isNull());
    };
    ASSERT_TRUE(session.start());
    ASSERT_FALSE(framesShownAtMessages.empty()) << "Kelb starts without its interface: it says so";
    for (bool shown : framesShownAtMessages) EXPECT_TRUE(shown) << "a blank plot under the box";
    EXPECT_EQ(session.exit(), 0);
}
