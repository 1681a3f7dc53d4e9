/*
 * Tests the curve-file commands in a running application session. AppSession writes a settings
 * file or curve files into its own folder and runs the analyzer edition. It then hands the live
 * CApp to a lambda, which runs commands through the command router and answers each file dialog
 * with a file queued beforehand. The checks read the app's loaded, used and path fields, and they
 * ask each curve for the input the spectrum pipeline gets, evaluated at one point. The messages
 * collected by the session show what the user was told.
 */
#include "memories/AppDoc.h"
#include "resources/Commands.h"
#include "tests/shell/support/AppSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

using appstate::kQuorvixBuild;
using resources::Cmd;

namespace {

// Settings text with CRLF line ends, under the "[Application Setup]" section. The mic file is
// loaded and used; the house curve is loaded but not used. Each entry carries its path.
std::string CurveSettings(const std::string& micPath, const std::string& housePath) {
    return "[Application Setup]\r\n3_Mic Cal File Loaded=1\r\n3_Mic Cal File Used=1\r\n3_Mic Cal File Path=" + micPath +
           "\r\n3_House Curve File Loaded=1\r\n3_House Curve File Used=0\r\n3_House Curve File Path=" + housePath +
           "\r\n";
}

}  // namespace

TEST(CurveFileCommands, StartUpReadsTheCurvesOfTheLastSessionAgain) {
    AppSession session;
    const auto mic = session.folder() / "mic.txt";
    // A '*' comment line, then two frequency and dB pairs. The test expects the mic curve's spline
    // to hold six points once start-up has read the file.
    std::ofstream(mic) << "* mic\n100 -1\n10000 2\n";
    session.writeSettings(kQuorvixBuild, CurveSettings(mic.string(), (session.folder() / "gone.txt").string()));
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [&](CApp& app) {
        // Start-up must read the curves from their saved paths without opening a file dialog.
        EXPECT_TRUE(session.messages().fileDialogs().empty());
        EXPECT_EQ(app.m_micCalLoaded, 1);
        EXPECT_EQ(app.m_micCalUsed, 1);
        EXPECT_EQ(app.m_micCalCurve.Spline().Count(), 6);
        const engine::DbCurveInput input = app.m_micCalCurve.Input(true, true);
        // Evaluating at 2.0 gives -1, the level of the file's 100 Hz point. Evaluating at 3.0 in
        // the next test gives the good file's 1000 Hz level. Both agree with the argument being
        // log10 of the frequency.
        EXPECT_NEAR(input.evaluate(input.context, 2.0f), -1.0f, 1e-5);
        // The house curve's file is gone: said once, and the correction is off.
        std::vector<std::string> texts;
        for (const auto& message : session.messages().messages()) texts.push_back(message.text);
        // Exactly one: a second report of the same missing file fails this check.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "The House Curve file was not found."), 1);
        EXPECT_EQ(app.m_houseCurveLoaded, 0);
    }));
}

// A file refused after a good one is told and changes nothing: the good
// curve stays in force with its switch on, and a project saved next names
// the good file, which opening the project reads again.
TEST(CurveFileCommands, ARefusedFileLeavesTheCurveInForceAndTheSavedProjectNamesTheGoodOne) {
    // Pointers to members let one loop body run over both the mic and the house curve. Each entry
    // holds its open and switch commands, its state fields and its curve object.
    struct Curve {
        Cmd open, use;
        int CAppState::*loaded;
        int CAppState::*used;
        std::string CAppState::*path;
        memories::CorrectionCurve CApp::*curve;
    };
    const Curve curves[] = {
        {Cmd::OpenMicCalFile, Cmd::UseMicCalCorrection, &CAppState::m_micCalLoaded, &CAppState::m_micCalUsed,
         &CAppState::m_micCalPath, &CApp::m_micCalCurve},
        {Cmd::OpenHouseCurveFile, Cmd::UseInverseHouseCurve, &CAppState::m_houseCurveLoaded,
         &CAppState::m_houseCurveUsed, &CAppState::m_houseCurvePath, &CApp::m_houseCurve},
    };
    // Files the open command must refuse. The binary bytes are built with an explicit length of 10
    // because they contain NUL characters, which would end a plain string literal early.
    const std::pair<const char*, std::string> refusedFiles[] = {
        {"decimal comma.txt", "100 -3\n1000 -2,5\n10000 -3\n"},
        {"too loud.txt", "100 -3\n1000 1e6\n"},
        {"empty.txt", ""},
        {"binary.txt", std::string("\x7f"
                                   "ELF\x02\x01\0\0\xff\xfe",
                                   10)},
    };
    AppSession session;
    const std::string good = (session.folder() / "good.txt").string();
    std::ofstream(good) << "100 -3\n1000 -6\n10000 -3\n";
    const std::string project = (session.folder() / "project.rta").string();
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [&](CApp& app) {
        // The switch commands are only enabled in the RTA display; the third test shows the scope
        // display disabling them.
        app.m_displayMode = kRtaDisplay;
        const platform::CommandRouter& router = app.Commands();
        // The curve the spectrum pipeline divides by, as it asks for it.
        const auto inForce = [&app](const Curve& c) { return (app.*c.curve).Input(app.*c.loaded, app.*c.used); };
        for (const Curve& c : curves) {
            for (const auto& [name, text] : refusedFiles) {
                SCOPED_TRACE(name);
                const std::string refused = (session.folder() / name).string();
                std::ofstream(refused, std::ios::binary) << text;
                // Before each refused file the good file is opened again, so every pass starts
                // from a known curve in force: -6 at 3.0, the good file's 1000 Hz point.
                session.messages().queueFile(good);
                ASSERT_TRUE(router.executeIfEnabled(app.Id(c.open)));
                const float applied = inForce(c).evaluate(inForce(c).context, 3.0f);
                EXPECT_NEAR(applied, -6.0f, 1e-4);

                session.messages().clear();
                session.messages().queueFile(refused);
                ASSERT_TRUE(router.executeIfEnabled(app.Id(c.open)));
                // The single message is the refusal. Nothing else may be said.
                EXPECT_EQ(session.messages().messages().size(), 1u);
                EXPECT_TRUE(router.status(app.Id(c.use)).enabled());
                EXPECT_EQ(router.status(app.Id(c.use)).ui.check(), true);
                const engine::DbCurveInput input = inForce(c);
                EXPECT_TRUE(input.loaded && input.used);
                // Exact equality, not near: the refused file must leave the curve itself
                // untouched.
                EXPECT_EQ(input.evaluate(input.context, 3.0f), applied);

                // Save, then spoil the in-memory path with the refused file and zero both flags.
                // Reopening must restore the good path and set both flags to 1 without any
                // message. This shows the project stored the good file and that file reads back
                // cleanly.
                ASSERT_TRUE(app.m_pDoc->OnSaveDocument(project));
                app.*c.path = refused;
                app.*c.loaded = app.*c.used = 0;
                session.messages().clear();
                ASSERT_TRUE(app.OpenDocumentFile(project));
                EXPECT_TRUE(session.messages().messages().empty()) << session.messages().lastText();
                EXPECT_EQ(app.*c.path, good);
                EXPECT_EQ(app.*c.loaded, 1);
                EXPECT_EQ(app.*c.used, 1);
            }
        }
    }));
}

// Only state fields are set here, never files. Whether a switch is enabled or checked follows from
// the loaded flag, the display mode and whether input runs.
TEST(CurveFileCommands, CorrectionSwitchesFollowTheLoadedCurvesAndTheDisplay) {
    AppSession session;
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [](CApp& app) {
        const platform::CommandRouter& router = app.Commands();
        const int mic = app.Id(Cmd::UseMicCalCorrection);
        EXPECT_FALSE(router.status(mic).enabled());  // nothing loaded

        app.m_micCalLoaded = 1;
        app.m_micCalUsed = 1;
        app.m_displayMode = kRtaDisplay;
        EXPECT_TRUE(router.status(mic).enabled());
        EXPECT_EQ(router.status(mic).ui.check(), true);
        // Running the mic switch flips used from 1 to 0, and its check mark follows at once.
        EXPECT_TRUE(router.executeIfEnabled(mic));
        EXPECT_EQ(app.m_micCalUsed, 0);
        EXPECT_EQ(router.status(mic).ui.check(), false);

        // Back in the scope display the switch is disabled and unchecked, even though a curve is
        // still loaded.
        app.m_displayMode = kScopeDisplay;
        EXPECT_FALSE(router.status(mic).enabled());
        EXPECT_EQ(router.status(mic).ui.check(), false);

        const int soundSystem = app.Id(Cmd::UseSoundSystemCorrection);
        EXPECT_FALSE(router.status(soundSystem).enabled());
        // The sound-system switch depends on m_sysCalFileExists rather than a loaded flag. Running
        // it from unused turns it on.
        app.m_sysCalFileExists = 1;
        EXPECT_TRUE(router.executeIfEnabled(soundSystem));
        EXPECT_EQ(app.m_sysCalUsed, 1);
        EXPECT_EQ(router.status(soundSystem).ui.check(), true);

        // Opening a house curve file is refused while the input runs.
        app.m_inputRunning = 1;
        EXPECT_FALSE(router.status(app.Id(Cmd::OpenHouseCurveFile)).enabled());
        app.m_inputRunning = 0;
    }));
}

// Export RTA Data is enabled only in the RTA display with the input stopped. The same file is then
// exported and imported back, and the import name is its bare file name.
TEST(CurveTextCommands, ExportsAndImportsRunOnTheApplicationsDocument) {
    AppSession session;
    const auto exported = session.folder() / "Exported RTA Data.txt";
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [&](CApp& app) {
        const platform::CommandRouter& router = app.Commands();
        const int exportRta = app.Id(Cmd::ExportRtaData);
        app.m_displayMode = kScopeDisplay;
        EXPECT_FALSE(router.status(exportRta).enabled());
        app.m_displayMode = kRtaDisplay;
        app.m_inputRunning = 1;
        EXPECT_FALSE(router.status(exportRta).enabled());
        app.m_inputRunning = 0;
        ASSERT_TRUE(router.status(exportRta).enabled());

        session.messages().queueFile(exported.string());
        EXPECT_TRUE(router.executeIfEnabled(exportRta));
        session.messages().queueFile(exported.string());
        EXPECT_TRUE(router.execute(app.Id(Cmd::ImportRtaData)));
        EXPECT_EQ(app.m_importName, "Exported RTA Data.txt");
        app.m_pDoc->SetModifiedFlag(false);  // no save prompt at the end
    }));
    // The file is read after the session has ended. getline splits only at '\n', so the CRLF line
    // end leaves a trailing '\r' on the header line.
    std::ifstream in(exported, std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "* This RTA data was exported from Quorvix \r");
}
