#include "tests/shell/support/AppFixture.h"

#include "platform/core/Paths.h"
#include "tests/support/QtUser.h"

#include <QMainWindow>

using resources::Cmd;

namespace {

class HelpTopics : public AppFixture {};

// There is no help file: Help Topics and F1 show the keys and where the files live, the
// same way in both editions.
TEST_F(HelpTopics, TheMenuItemAndF1ShowTheKeysAndTheFilesPlacesInBothEditions) {
    for (const auto* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        SCOPED_TRACE(build->programName);
        ASSERT_TRUE(Start(*build));
        EXPECT_TRUE(Status(Cmd::HelpFinder).enabled());
        ASSERT_TRUE(Run(Cmd::HelpFinder));
        testsupport::pressKey(App().MainWindow()->qtWindow(), Qt::Key_F1, Qt::NoModifier);
        ASSERT_EQ(messages.messages().size(), 2u);
        EXPECT_EQ(messages.messages()[0].text, messages.messages()[1].text);
        EXPECT_EQ(messages.messages()[0].icon, platform::MsgIcon::Information);
        const std::string& help = messages.lastText();
        for (const std::string& told : {std::string("Alt+Space or F5"), std::string("Alt+1 .. Alt+0"),
                                        std::string("F1"), platform::settingsFilePath(build->programName).string(),
                                        platform::dataFolder(build->programName).string()})
            EXPECT_NE(help.find(told), std::string::npos) << told << " is missing from\n" << help;
        // Only the files this edition keeps.
        const bool kelb = build == &appstate::kKelbBuild;
        EXPECT_EQ(help.find("TestLeads.cal") != std::string::npos, kelb) << help;
        EXPECT_EQ(help.find("SoundSys.cal") != std::string::npos, !kelb) << help;
        EXPECT_EQ(help.find(".rt1") != std::string::npos, !kelb) << help;

        StartInput();
        EXPECT_FALSE(Status(Cmd::HelpFinder).enabled());  // as the file commands, while the analyzer runs
        Exit();
        messages.clear();
    }
}

}  // namespace
