#include "memories/AppDoc.h"
#include "platform/core/DocumentBase.h"
#include "platform/qt/DialogBar.h"
#include "platform/qt/FrameWindow.h"
#include "resources/Commands.h"
#include "shell/frame/MainFrame.h"
#include "tests/shell/support/AppSession.h"
#include "tests/support/GuardedFifo.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QDockWidget>
#include <QDropEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using appstate::kKelbBuild;
using appstate::kQuorvixBuild;
using Log = std::vector<std::string>;
using namespace std::chrono_literals;

namespace {

// A document that reads any file and logs when it goes.
class FakeDocument : public platform::DocumentBase {
public:
    explicit FakeDocument(Log& log) : m_log(log) {}
    ~FakeDocument() override { m_log.push_back("document destroyed"); }

protected:
    void ReadArchive(platform::ArchiveReader&) override {}
    void CommitLoaded() override {}
    void WriteArchive(platform::ArchiveWriter&) override {}

private:
    Log& m_log;
};

class FakeView : public platform::CommandTarget {
public:
    explicit FakeView(Log& log) : m_log(log) {}
    ~FakeView() override { m_log.push_back("view destroyed"); }

private:
    Log& m_log;
};

// Start-up with a FakeDocument as the project.
std::function<void(CApp&)> withFakeDocument(Log& log) {
    return [&log](CApp& app) {
        app.Hooks().createDocument = [&log](CApp&) { return std::make_unique<FakeDocument>(log); };
    };
}

void logStep(shell::AppHooks::Step& step, Log& log, std::string name) {
    step = [&log, name](CApp& app) { log.push_back(name + (app.m_startingUp ? "" : " (after start-up)")); };
}

const int kFirstRecentFile = resources::CommandId(resources::Edition::Quorvix, resources::Cmd::FileMru1);

// Drags `path` onto the main window and drops it there, offering `offered` with `keys` held;
// returns the action the window answered the drop with (IgnoreAction when it refused it).
Qt::DropAction dropOnWindow(CApp& app, const std::filesystem::path& path, Qt::DropActions offered,
                            Qt::KeyboardModifiers keys) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    QDragEnterEvent enter(QPoint(5, 5), offered, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(app.MainWindow()->qtWindow(), &enter);
    QDropEvent drop(QPointF(5, 5), offered, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(app.MainWindow()->qtWindow(), &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

bool contains(const std::string& text, const std::string& line) {
    return text.find(line + "\r\n") != std::string::npos;
}

}  // namespace

TEST(AppLifecycle, FreshStartWritesTheSettingsAndTheNextStartRestoresThem) {
    AppSession session;
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [](CApp& app) {
        EXPECT_TRUE(app.MainWindow()->isVisible());
        EXPECT_TRUE(app.MainWindow()->title().ends_with(" - Quorvix")) << app.MainWindow()->title();
        EXPECT_EQ(app.m_startingUp, 0);
    }));
    const std::string written = session.settingsText(kQuorvixBuild);
    for (const char* line : {"3_Mode=3", "3.5_DVM_Level_Cal=3450365", "3.5_Output Calibration=117109258",
                             "3_amplitude=19000", "3_Input Sample Rate=44100"})
        EXPECT_TRUE(contains(written, line)) << line << " missing from\n" << written;

    // Changed while running, and by hand in the file: both come back at the next start.
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [](CApp& app) {
        EXPECT_EQ(app.m_displayMode, 3);
        EXPECT_DOUBLE_EQ(app.m_generatorLevelDb, -10.0);
        app.m_displayMode = kScopeDisplay;
        app.m_generatorFrequency = 440;
    }));
    std::string edited = session.settingsText(kQuorvixBuild);
    edited.replace(edited.find("3_amplitude=19000"), 17, "3_amplitude=18000");
    session.writeSettings(kQuorvixBuild, edited);
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [](CApp& app) {
        EXPECT_EQ(app.m_displayMode, 1);
        EXPECT_DOUBLE_EQ(app.m_generatorFrequency, 440.0);
        EXPECT_DOUBLE_EQ(app.m_generatorLevelDb, -20.0);
        EXPECT_DOUBLE_EQ(app.m_dvmLevelCal, 3450.365);
    }));
}

TEST(AppLifecycle, KelbStartsInTheImpedanceDisplayAt44100AndWritesItsOwnKeys) {
    AppSession session;
    session.writeSettings(kKelbBuild,
                          "[Application Setup]\r\n3_Input Sample Rate=96000\r\n3_Print Meters=0\r\n"
                          "[FFTSetup]\r\n3_Mode=1\r\n");
    ASSERT_TRUE(session.run(kKelbBuild, {}, {}, [](CApp& app) {
        EXPECT_EQ(app.m_inputSampleRate, 44100);
        EXPECT_EQ(app.m_outputSampleRate, 44100);
        EXPECT_EQ(app.m_displayMode, 4);
        EXPECT_TRUE(app.MainWindow()->title().ends_with(" - Kelb")) << app.MainWindow()->title();
    }));
    const std::string written = session.settingsText(kKelbBuild);
    for (const char* line :
         {"3_RnB_Test_Level=170", "3_MAX_Z=500", "Lead Resistance=2500", "Alpha_Cal=10000", "Alpha_Cal_Resistor=1000",
          "3_msec_per_div=200", "3_volts_per_div=200", "3_Print Meters=0", "3_Input Sample Rate=96000", "3_Mode=1"})
        EXPECT_TRUE(contains(written, line)) << line << " missing from\n" << written;
    const auto impedance = written.find("[ImpedanceSetup]");
    ASSERT_NE(impedance, std::string::npos);
    EXPECT_GT(written.find("3_Bar Mode=0", impedance), impedance);
    EXPECT_GT(written.find("3_Grid In Front=0", impedance), impedance);

    // Start and exit again: the file stays byte for byte as it was.
    ASSERT_TRUE(session.run(kKelbBuild));
    EXPECT_EQ(session.settingsText(kKelbBuild), written);
}

TEST(AppLifecycle, ASettingsFileThatCannotBeWrittenIsReported) {
    AppSession session;
    ASSERT_TRUE(session.run(kKelbBuild, {}, {}, [&session](CApp& app) {
        app.m_metricUnits = 1;  // something to write
        // The settings folder becomes a plain file: no settings file can be made in it.
        const auto folder = session.settingsFile(kKelbBuild).parent_path();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder.parent_path());
        std::ofstream(folder) << "in the way";
    }));
    EXPECT_NE(session.messages().lastText().find("The settings could not be saved"), std::string::npos)
        << session.messages().lastText();
}

TEST(AppLifecycle, StartUpRunsThePartsInOrderAndTheRenderTickAfterwards) {
    AppSession session;
    session.writeSettings(kQuorvixBuild, "[RTASetup]\r\n3_SPL_Mode=1\r\n");
    Log log;
    int ticks = 0;
    session.run(
        kQuorvixBuild, {},
        [&](CApp& app) {
            auto& Hooks = app.Hooks();
            Hooks.createDocument = [&](CApp&) {
                log.push_back("document");
                return std::make_unique<FakeDocument>(log);
            };
            Hooks.createView = [&](CApp&, platform::FrameWindow& frame) {
                log.push_back(frame.isVisible() ? "view in a shown frame" : "view");
                return std::make_unique<FakeView>(log);
            };
            logStep(Hooks.prepareWorkbench, log, "workbench");
            logStep(Hooks.loadCalibrationFiles, log, "calibration files");
            logStep(Hooks.reloadCurveFiles, log, "curve files");
            logStep(Hooks.invalidateView, log, "invalidate");
            logStep(Hooks.initAudioHardware, log, "audio hardware");
            logStep(Hooks.computeBufferSize, log, "buffer size");
            logStep(Hooks.resetViewCounters, log, "view counters");
            Hooks.turnOnSplMode = [&](CApp& app) {
                log.push_back(app.m_splMode ? "SPL mode already on" : "SPL mode");
                app.m_splMode = 1;
            };
            Hooks.composeView.run = [&](CApp&) { ++ticks; };
            logStep(Hooks.stopStreams, log, "stop streams");
            logStep(Hooks.terminateAudio, log, "terminate audio");
        },
        [&](CApp& app) {
            EXPECT_EQ(app.m_splMode, 1);
            EXPECT_EQ(app.m_splOffsetInt, 160);
            EXPECT_EQ(app.m_sweepLength, 16384);
            EXPECT_TRUE(testsupport::waitFor([&] { return ticks >= 1; }, 10s, [&] { app.Host()->processEvents(); }))
                << "the render tick never ran";
        });
    const Log expected{"document", "view", "workbench", "calibration files", "curve files", "invalidate",
                       "audio hardware", "buffer size", "view counters", "SPL mode", "invalidate",
                       // the main window closes: streams stop before the view and the document go
                       "stop streams (after start-up)", "view destroyed", "document destroyed",
                       "terminate audio (after start-up)"};
    EXPECT_EQ(log, expected);
}

TEST(AppLifecycle, DeclinedSavePromptKeepsTheWindowAndTheStreams) {
    AppSession session;
    Log log;
    session.run(
        kQuorvixBuild, {},
        [&](CApp& app) {
            app.Hooks().createDocument = [&](CApp&) { return std::make_unique<FakeDocument>(log); };
            logStep(app.Hooks().stopStreams, log, "stop streams");
        },
        [&](CApp& app) {
            app.Document()->SetModifiedFlag();
            session.messages().queueAnswer(platform::MsgAnswer::Cancel);
            app.CloseMainWindow();
            EXPECT_TRUE(app.MainWindow()->isVisible());
            EXPECT_TRUE(log.empty());
            session.messages().queueAnswer(platform::MsgAnswer::No);  // the session's own close
        });
    const auto& shown = session.messages().messages();
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const auto& m) { return m.buttons == platform::MsgButtons::YesNoCancel; }),
              2);  // the save prompt, once per close
    EXPECT_EQ(log, (Log{"stop streams (after start-up)", "document destroyed"}));
}

TEST(AppLifecycle, WindowPlacementIsFittedAtStartAndTheNormalOneIsSaved) {
    AppSession session;
    session.writeSettings(kQuorvixBuild, "[WndProperties]\r\n3_x=5000\r\n3_y=-3000\r\n3_height=50\r\n3_width=900\r\n");
    platform::Rect fitted;
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [&](CApp& app) {
        // Below 100 pixels: 640 x 480 at the corner, then grown to the frame's minimum.
        fitted = app.MainWindow()->normalGeometry();
        EXPECT_EQ(fitted.width, CMainFrame::kMinimumSize.width);
        EXPECT_EQ(fitted.height, CMainFrame::kMinimumSize.height);
        EXPECT_EQ(app.m_windowWidth, fitted.width);
        app.MainWindow()->showMaximized();
        EXPECT_TRUE(testsupport::waitFor([&] { return app.MainWindow()->isMaximized(); }, 10s,
                                         [&] { app.Host()->processEvents(); }));
    }));
    const std::string written = session.settingsText(kQuorvixBuild);
    EXPECT_TRUE(contains(written, "3_x=" + std::to_string(fitted.x))) << written;
    EXPECT_TRUE(contains(written, "3_width=" + std::to_string(fitted.width))) << written;
    EXPECT_TRUE(contains(written, "3_height=" + std::to_string(fitted.height))) << written;
}

TEST(AppLifecycle, AFileOnTheCommandLineThatDoesNotOpenEndsStartUpButSettingsAreSaved) {
    AppSession session;
    Log log;
    const bool started = session.run(kQuorvixBuild, {(session.folder() / "missing.rta").string()}, [&](CApp& app) {
        app.Hooks().createDocument = [&](CApp&) { return std::make_unique<FakeDocument>(log); };
    });
    EXPECT_FALSE(started);
    EXPECT_NE(session.messages().lastText().find("missing.rta"), std::string::npos);
    EXPECT_TRUE(contains(session.settingsText(kQuorvixBuild), "3_Mode=3"));
}

// A named pipe keeps whoever opens it to read waiting until something writes into it: named
// like a project on the command line it ends start-up at once, as a missing file does, and
// dropped on the window it is refused at once; both say which path it was.
TEST(AppLifecycle, ANamedPipeOnTheCommandLineOrDroppedIsRefusedAtOnce) {
    AppSession session;
    const testsupport::GuardedFifo fifo(session.folder() / "Lab.rta");
    EXPECT_FALSE(session.run(kQuorvixBuild, {fifo.path().string()}));
    EXPECT_NE(session.messages().lastText().find(fifo.path().string()), std::string::npos);

    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [&](CApp& app) {
        const size_t shown = session.messages().messages().size();
        EXPECT_EQ(dropOnWindow(app, fifo.path(), Qt::CopyAction, Qt::NoModifier), Qt::CopyAction);
        EXPECT_TRUE(testsupport::waitFor([&] { return session.messages().messages().size() > shown; }, 10s,
                                         [&] { app.Host()->processEvents(); }));
        EXPECT_NE(session.messages().lastText().find(fifo.path().string()), std::string::npos);
        EXPECT_TRUE(app.Document()->GetPathName().empty());
    }));
    EXPECT_FALSE(fifo.releasedAReader()) << "the program waited on the named pipe";
}

TEST(AppLifecycle, AMainFrameThatCannotBeMadeEndsStartUp) {
    AppSession session;
    EXPECT_FALSE(session.run(kQuorvixBuild, {}, [](CApp& app) {
        app.Hooks().createMainFrame = [](CApp&) { return std::unique_ptr<platform::FrameWindow>(); };
    }));
    EXPECT_TRUE(contains(session.settingsText(kQuorvixBuild), "3_Mode=3"));
}

TEST(AppLifecycle, OpensByPathDropAndRecentFiles) {
    AppSession session;
    const auto project = session.folder() / "Lab.rta";
    std::ofstream(project) << "x";
    Log log;
    std::vector<std::string> workbenchFiles;
    auto prepare = [&](CApp& app) {
        app.Hooks().createDocument = [&](CApp&) { return std::make_unique<FakeDocument>(log); };
        app.Hooks().openWorkbenchFile = [&](CApp&, const std::string& path) {
            workbenchFiles.push_back(path);
            return true;
        };
    };
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, prepare, [&](CApp& app) {
        // Exactly ".rt1" goes to the Workbench; upper case opens as a project (and fails).
        EXPECT_TRUE(app.OpenDocumentFile("/data/Speaker.rt1"));
        EXPECT_EQ(app.m_memoryFilePath, "/data/Speaker.rt1");
        EXPECT_EQ(app.m_memoryFileName, "/data/Speaker.rt1");
        EXPECT_FALSE(app.OpenDocumentFile("/data/Speaker.RT1"));
        EXPECT_EQ(workbenchFiles, (std::vector<std::string>{"/data/Speaker.rt1"}));

        // Dropped on the window: opens as File Open would.
        EXPECT_EQ(dropOnWindow(app, project, Qt::CopyAction, Qt::NoModifier), Qt::CopyAction);
        QApplication::processEvents();
        EXPECT_EQ(app.Document()->GetPathName(), project.string());
        EXPECT_TRUE(app.MainWindow()->title().starts_with("Lab")) << app.MainWindow()->title();
        EXPECT_EQ(app.RecentFiles().entries(), (std::vector<std::string>{project.string()}));
    }));
    EXPECT_TRUE(contains(session.settingsText(kQuorvixBuild), "File1=" + project.string()));

    // The next session finds the file in the list; a listed file that is gone leaves it.
    std::filesystem::remove(project);
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, prepare, [&](CApp& app) {
        ASSERT_EQ(app.RecentFiles().entries().size(), 1u);
        EXPECT_EQ(app.Commands().status(kFirstRecentFile).ui.text(), "&1 " + project.string());
        EXPECT_TRUE(app.Commands().execute(kFirstRecentFile));
        EXPECT_TRUE(app.RecentFiles().entries().empty());
        EXPECT_FALSE(app.Commands().status(kFirstRecentFile).enabled());
    }));
}

// A source that proposes a move (a file manager does with Shift held) deletes its file when the
// drop is answered as a move. Both programs only read what is dropped: they answer a copy.
TEST(AppLifecycle, AFileDroppedWithAMoveProposedIsOpenedAndKeptWhereItWas) {
    for (const appstate::EditionBuild* build : {&kQuorvixBuild, &kKelbBuild}) {
        SCOPED_TRACE(build->programName);
        AppSession session;
        const auto project = session.folder() / "Lab.tzz";
        std::ofstream(project) << "x";
        Log log;
        ASSERT_TRUE(session.run(*build, {}, withFakeDocument(log), [&](CApp& app) {
            const Qt::DropAction answered =
                dropOnWindow(app, project, Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier);
            EXPECT_EQ(answered, Qt::CopyAction);
            if (answered == Qt::MoveAction) std::filesystem::remove(project);  // as the source would
            ASSERT_TRUE(testsupport::waitFor([&] { return app.Document()->GetPathName() == project.string(); }, 10s,
                                             [&] { app.Host()->processEvents(); }));
            EXPECT_TRUE(std::filesystem::exists(project));
        }));
    }
}

// A file dragged from a file manager, which offers its URL as text as well.
void offerFile(QMimeData& data, const std::filesystem::path& path) {
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path.string()));
    data.setUrls({url});
    data.setText(url.toString());
}

// Drags `data` over `spot` of `aim` (its middle by default) and drops it there, as the window
// system hands a drag to its window: to the widget there that takes drops, or the nearest parent
// that does. Returns whether the drop was taken.
bool dropOn(QWidget& aim, const QMimeData& data, std::optional<QPoint> spot = std::nullopt) {
    QWidget* top = aim.window();
    const QPoint at = aim.mapTo(top, spot.value_or(aim.rect().center()));
    QWidget* receiver = top->childAt(at) ? top->childAt(at) : top;
    while (!receiver->isWindow() && !receiver->acceptDrops()) receiver = receiver->parentWidget();
    if (!receiver->acceptDrops()) return false;  // the window system hands the drag to no one
    // A field gets the drag itself (or its viewport does).
    EXPECT_TRUE(!aim.acceptDrops() || receiver == &aim || aim.isAncestorOf(receiver));
    const QPoint inside = receiver->mapFrom(top, at);
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &enter);
    QDragMoveEvent move(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &drop);
    return drop.isAccepted();
}

// The text of every field of the main window and its bars.
std::vector<std::string> fieldTexts(const QWidget& window) {
    std::vector<std::string> texts;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) texts.push_back(edit->text().toStdString());
    for (const QPlainTextEdit* edit : window.findChildren<QPlainTextEdit*>())
        texts.push_back(edit->toPlainText().toStdString());
    return texts;
}

// A file dropped anywhere on the window opens, and no field takes its name as text; a text
// dragged onto a field still goes into it.
TEST(AppLifecycle, AFileDroppedOnAFieldOpensAndLeavesTheFieldAsItWas) {
    using resources::Bar, resources::Ctl;
    struct Target {
        const char* what;
        std::optional<Bar> bar;      // none: the plot
        std::optional<Ctl> control;  // none: the bar itself, floating
    };
    const Target targets[] = {
        {"the plot", std::nullopt, std::nullopt},
        {"the notes", Bar::Notes, Ctl::Notes},
        {"the generator's frequency", Bar::Generator, Ctl::GeneratorFrequency},
        {"a loudspeaker parameter", Bar::Parameters, Ctl::BoxVolume},
        {"a stepped field of the analyzer bar", Bar::Analyzer, Ctl::RtaDbTop},
        {"a floating bar", Bar::Notes, std::nullopt},
    };
    for (const appstate::EditionBuild* build : {&kQuorvixBuild, &kKelbBuild}) {
        SCOPED_TRACE(build->programName);
        const resources::Edition edition =
            build == &kKelbBuild ? resources::Edition::Kelb : resources::Edition::Quorvix;
        AppSession session;
        ASSERT_TRUE(session.run(*build, {}, {}, [&](CApp& app) {
            QMainWindow& window = *app.MainWindow()->qtWindow();
            // A project for each target, each a new one to the window when it is dropped.
            std::vector<std::filesystem::path> projects;
            for (const Target& t : targets) {
                projects.push_back(session.folder() / (std::string("Lab") + std::to_string(projects.size()) + ".tzz"));
                ASSERT_TRUE(app.Document()->OnSaveDocument(projects.back().string())) << t.what;
            }
            auto widgetOf = [&](const Target& t) -> QWidget* {
                if (!t.bar) return window.centralWidget();
                platform::DialogBar& bar = app.m_pFrame->BarOf(*t.bar);
                if (t.control) return bar.qtControl(resources::ControlId(edition, *t.control));
                bar.qtDock()->setFloating(true);
                return bar.qtDock();
            };
            const size_t messages = session.messages().messages().size();
            for (size_t i = 0; i < std::size(targets); ++i) {
                const Target& t = targets[i];
                SCOPED_TRACE(t.what);
                QWidget* target = widgetOf(t);
                ASSERT_NE(target, nullptr);
                const std::filesystem::path& project = projects[i];
                if (t.bar) app.m_pFrame->BarOf(*t.bar).setVisible(true);
                app.Host()->processEvents();
                const std::vector<std::string> before = fieldTexts(window);
                QMimeData data;
                offerFile(data, project);
                // A floating bar is aimed at where it has no field: its corner.
                EXPECT_TRUE(dropOn(*target, data, t.control || !t.bar ? std::nullopt : std::optional(QPoint(1, 1))));
                EXPECT_EQ(fieldTexts(window), before);
                EXPECT_TRUE(testsupport::waitFor([&] { return app.Document()->GetPathName() == project.string(); }, 10s,
                                                 [&] { app.Host()->processEvents(); }));
                EXPECT_EQ(fieldTexts(window), before);
            }
            // Nothing was edited: no project asked to be saved before the next was opened.
            EXPECT_EQ(session.messages().messages().size(), messages) << session.messages().lastText();
            auto* frequency = qobject_cast<QLineEdit*>(widgetOf(targets[2]));
            ASSERT_NE(frequency, nullptr);
            frequency->clear();
            QMimeData text;
            text.setText("250");
            EXPECT_TRUE(dropOn(*frequency, text));
            EXPECT_EQ(frequency->text(), "250");
        }));
    }
}

// "quorvix speaker.rt1": the file goes into the Workbench of a new project, which it changes.
TEST(AppLifecycle, ASingleMemoryFileOnTheCommandLineLoadsIntoTheWorkbenchOfANewProject) {
    AppSession session;
    const auto memory = session.folder() / "speaker.rt1";
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [&](CApp& app) {
        app.m_pDoc->m_rta[0].m_notes = "from the command line";
        session.messages().queueFile(memory.string());
        app.Commands().execute(app.Id(resources::Cmd::SaveWorkbenchToMemoryFile));
    }));
    ASSERT_TRUE(std::filesystem::exists(memory));
    ASSERT_TRUE(session.run(kQuorvixBuild, {memory.string()}, {}, [&](CApp& app) {
        EXPECT_EQ(app.m_pDoc->m_rta[0].m_notes, "from the command line");
        EXPECT_EQ(app.m_memoryFilePath, memory.string());
        EXPECT_EQ(app.MainWindow()->title(), "Untitled Project - Quorvix");
        EXPECT_TRUE(app.Document()->IsModified());
        app.Document()->SetModifiedFlag(false);  // no save prompt at the end
    }));
}

TEST(AppLifecycle, SaveAndSaveAsWriteTheFileNameTheWindowAndJoinTheRecentFiles) {
    AppSession session;
    const auto first = session.folder() / "Woofer.rta";
    const auto second = session.folder() / "Tweeter.rta";
    Log log;
    const auto prepare = withFakeDocument(log);
    const auto command = [](resources::Cmd cmd) { return resources::CommandId(resources::Edition::Quorvix, cmd); };
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, prepare, [&](CApp& app) {
        // A new document has no file yet: Save asks for one; a cancelled dialog writes nothing.
        EXPECT_TRUE(app.Commands().execute(command(resources::Cmd::FileSave)));
        EXPECT_FALSE(std::filesystem::exists(first));
        EXPECT_TRUE(app.RecentFiles().entries().empty());

        session.messages().queueFile(first.string());
        app.Commands().execute(command(resources::Cmd::FileSave));
        EXPECT_TRUE(std::filesystem::exists(first));
        EXPECT_TRUE(app.MainWindow()->title().starts_with("Woofer")) << app.MainWindow()->title();

        session.messages().queueFile(second.string());
        app.Commands().execute(command(resources::Cmd::FileSaveAs));
        EXPECT_TRUE(std::filesystem::exists(second));
        EXPECT_EQ(app.Document()->GetPathName(), second.string());
        EXPECT_EQ(app.RecentFiles().entries(), (std::vector<std::string>{second.string(), first.string()}));
    }));
}

// "Save changes to ...?" answered Yes names the project's file as Save does: File > New
// asks, and so does the closing program.
TEST(AppLifecycle, AProjectSavedWhenTheProgramAsksJoinsTheRecentFiles) {
    AppSession session;
    const auto first = session.folder() / "Woofer.rta";
    const auto second = session.folder() / "Tweeter.rta";
    Log log;
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, withFakeDocument(log), [&](CApp& app) {
        app.Document()->SetModifiedFlag();
        session.messages().queueAnswer(platform::MsgAnswer::Yes);
        session.messages().queueFile(first.string());
        app.Commands().execute(resources::CommandId(resources::Edition::Quorvix, resources::Cmd::FileNew));
        EXPECT_TRUE(std::filesystem::exists(first));
        EXPECT_EQ(app.RecentFiles().entries(), (std::vector<std::string>{first.string()}));

        app.Document()->SetModifiedFlag();
        session.messages().queueAnswer(platform::MsgAnswer::Yes);
        session.messages().queueFile(second.string());
    }));
    ASSERT_TRUE(std::filesystem::exists(second));
    const std::string settings = session.settingsText(kQuorvixBuild);
    EXPECT_TRUE(contains(settings, "File1=" + second.string())) << settings;
    EXPECT_TRUE(contains(settings, "File2=" + first.string())) << settings;
}

TEST(AppLifecycle, ClosingTheMainWindowEndsTheProgramWhileOtherWindowsAreOpen) {
    AppSession session;
    std::unique_ptr<QWidget> other;
    EXPECT_TRUE(session.run(
        kQuorvixBuild, {},
        // The other window goes at the end of the program, while Qt is still there.
        [&](CApp& app) { app.Hooks().terminateAudio = [&](CApp&) { other.reset(); }; },
        [&](CApp&) {
            other = std::make_unique<QWidget>();
            other->show();
        }));  // the session fails if the event loop did not end with the main window
}

TEST(AppLifecycle, FileExitClosesTheMainWindow) {
    AppSession session;
    EXPECT_TRUE(session.run(kKelbBuild, {}, {}, [](CApp& app) {
        EXPECT_TRUE(app.Commands().execute(resources::CommandId(resources::Edition::Kelb, resources::Cmd::AppExit)));
        EXPECT_FALSE(app.MainWindow()->isVisible());
    }));
}

TEST(AppLifecycle, ASettingsFileThatCannotBeReadIsNeitherUsedNorReplaced) {
    AppSession session;
    std::filesystem::create_directories(session.settingsFile(kQuorvixBuild));  // a folder in its place
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [](CApp& app) { EXPECT_EQ(app.m_inputSampleRate, 44100); }));
    EXPECT_TRUE(std::filesystem::is_directory(session.settingsFile(kQuorvixBuild)));
}
