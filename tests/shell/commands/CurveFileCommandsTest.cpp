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

std::string CurveSettings(const std::string& micPath, const std::string& housePath) {
    return "[Application Setup]\r\n3_Mic Cal File Loaded=1\r\n3_Mic Cal File Used=1\r\n3_Mic Cal File Path=" + micPath +
           "\r\n3_House Curve File Loaded=1\r\n3_House Curve File Used=0\r\n3_House Curve File Path=" + housePath +
           "\r\n";
}

}  // namespace

TEST(CurveFileCommands, StartUpReadsTheCurvesOfTheLastSessionAgain) {
    AppSession session;
    const auto mic = session.folder() / "mic.txt";
    std::ofstream(mic) << "* mic\n100 -1\n10000 2\n";
    session.writeSettings(kQuorvixBuild, CurveSettings(mic.string(), (session.folder() / "gone.txt").string()));
    ASSERT_TRUE(session.run(kQuorvixBuild, {}, {}, [&](CApp& app) {
        EXPECT_TRUE(session.messages().fileDialogs().empty());
        EXPECT_EQ(app.m_micCalLoaded, 1);
        EXPECT_EQ(app.m_micCalUsed, 1);
        EXPECT_EQ(app.m_micCalCurve.Spline().Count(), 6);
        const engine::DbCurveInput input = app.m_micCalCurve.Input(true, true);
        EXPECT_NEAR(input.evaluate(input.context, 2.0f), -1.0f, 1e-5);
        // The house curve's file is gone: said once, and the correction is off.
        std::vector<std::string> texts;
        for (const auto& message : session.messages().messages()) texts.push_back(message.text);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "The House Curve file was not found."), 1);
        EXPECT_EQ(app.m_houseCurveLoaded, 0);
    }));
}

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
        EXPECT_TRUE(router.executeIfEnabled(mic));
        EXPECT_EQ(app.m_micCalUsed, 0);
        EXPECT_EQ(router.status(mic).ui.check(), false);

        app.m_displayMode = kScopeDisplay;
        EXPECT_FALSE(router.status(mic).enabled());
        EXPECT_EQ(router.status(mic).ui.check(), false);

        const int soundSystem = app.Id(Cmd::UseSoundSystemCorrection);
        EXPECT_FALSE(router.status(soundSystem).enabled());
        app.m_sysCalFileExists = 1;
        EXPECT_TRUE(router.executeIfEnabled(soundSystem));
        EXPECT_EQ(app.m_sysCalUsed, 1);
        EXPECT_EQ(router.status(soundSystem).ui.check(), true);

        app.m_inputRunning = 1;
        EXPECT_FALSE(router.status(app.Id(Cmd::OpenHouseCurveFile)).enabled());
        app.m_inputRunning = 0;
    }));
}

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
    std::ifstream in(exported, std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "* This RTA data was exported from Quorvix \r");
}
