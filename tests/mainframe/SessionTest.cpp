// The frame inside a whole start and exit of the program.

#include "tests/mainframe/FrameFixture.h"

#include "platform/core/Paths.h"
#include "platform/qt/AppHost.h"
#include "shell/App.h"
#include "shell/MainFrameDocContext.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>

TEST(MainFrameSession, HandEditedLimitShowsItsFallbackItemAndIsWrittenBackUnchanged) {
    testsupport::TempDir folder;
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    const auto settings = platform::settingsFilePath("Quorvix");
    std::filesystem::create_directories(settings.parent_path());
    // -145 dB (855) is no item of the list; the lower limit must lie below it (-160 dB).
    std::ofstream(settings) << "[RTASetup]\r\n3_RTA_MAX_DB=855\r\n3_RTA_MIN_DB=840\r\n";

    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scripted(messages);
    platform::AppHost& host = testHost();
    auto app = std::make_unique<CApp>(appstate::kQuorvixBuild, 1u);
    // The document of the program, answering to the frame through its context.
    app->Hooks().createDocument = [](CApp& a) -> std::unique_ptr<platform::DocumentBase> {
        return std::make_unique<shell::FramedAppDoc>(a);
    };
    ASSERT_TRUE(app->InitInstance(host, platform::parseCommandLine({})));
    ASSERT_NE(app->m_pFrame, nullptr);
    const int top = resources::ControlId(resources::Edition::Quorvix, resources::Ctl::RtaDbTop);
    EXPECT_EQ(app->m_pFrame->BarOf(resources::Bar::Analyzer).text(top), "0 dBu");
    // The frame's commands route through the application: Alt+1's command saves the Workbench.
    EXPECT_TRUE(app->Commands().executeIfEnabled(33061));
    app->CloseMainWindow(false);
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_NE(testsupport::readFile(settings).find("3_RTA_MAX_DB=855"), std::string::npos);
}
