// File dialogs that name no folder open by the project's folder, not in the
// folder the program was started from.

#include "tests/shell/support/AppFixture.h"

#include "platform/core/FileDialogPlaces.h"

namespace {

class FileDialogs : public AppFixture {};

TEST_F(FileDialogs, ABareNameOpensInTheProjectsFolder) {
    ASSERT_TRUE(Start());
    testsupport::TempDir project;
    platform::FileDialogRequest exportRta;
    exportRta.defaultExtension = "txt";
    exportRta.initialFileName = "Exported RTA Data";
    ASSERT_TRUE(Doc().OnSaveDocument((project / "Lab.rta").string()));
    EXPECT_EQ(platform::fileDialogPlaces().StartPath(exportRta), (project / "Exported RTA Data").string());
}

}  // namespace
