#include "platform/core/FileDialogPlaces.h"

#include "platform/core/Paths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace platform {
namespace {

FileDialogRequest Request(std::string extension, std::string name, std::string filter = {}) {
    FileDialogRequest request;
    request.defaultExtension = std::move(extension);
    request.initialFileName = std::move(name);
    request.filter = std::move(filter);
    return request;
}

TEST(FileDialogKind, IsTheDefaultExtensionElseTheFiltersFirstPattern) {
    EXPECT_EQ(fileDialogKind(Request(".TXT", "")), "txt");
    EXPECT_EQ(fileDialogKind(Request("rt1", "")), "rt1");
    EXPECT_EQ(fileDialogKind(Request("", "", "Loudspeaker Drivers|*.dvr||")), "dvr");
    EXPECT_EQ(fileDialogKind(Request("", "", "All Files (*.*)|*.*||")), "");
}

TEST(FileDialogPlaces, ABareNameOpensByTheLastFileOfItsKindThenTheProjectThenHome) {
    testsupport::TempDir project, exports, imports;
    std::string projectPath;
    FileDialogPlaces places;
    places.SetProjectPath([&projectPath] { return projectPath; });
    const FileDialogRequest exportRta = Request("txt", "Exported RTA Data");
    const FileDialogRequest memoryFile = Request("rt1", "Quorvix Single Memory File");
    const auto in = [](const std::filesystem::path& folder, const char* name) { return (folder / name).string(); };

    EXPECT_EQ(places.StartPath(exportRta), in(homeFolder(), "Exported RTA Data"));  // nothing known yet
    projectPath = in(project.path(), "Lab.rta");
    EXPECT_EQ(places.StartPath(exportRta), in(project.path(), "Exported RTA Data"));
    places.Remember(exportRta, in(exports.path(), "woofer.txt"));
    EXPECT_EQ(places.StartPath(exportRta), in(exports.path(), "Exported RTA Data"));
    // Another name of the same kind, and another kind.
    EXPECT_EQ(places.StartPath(Request("txt", "")), exports.path().string());
    EXPECT_EQ(places.StartPath(memoryFile), in(project.path(), "Quorvix Single Memory File"));

    // A stored path opens where it points while its folder is there; an old
    // Windows path or a vanished folder keeps only its name.
    const std::string stored = in(imports.path(), "mic.txt");
    EXPECT_EQ(places.StartPath(Request("txt", stored)), stored);
    EXPECT_EQ(places.StartPath(Request("txt", "C:\\Cal\\mic.txt")), in(exports.path(), "mic.txt"));
    EXPECT_EQ(places.StartPath(Request("txt", in(imports.path() / "gone", "mic.txt"))), in(exports.path(), "mic.txt"));
    // A remembered folder that has gone gives way to the project's.
    std::filesystem::remove_all(exports.path());
    EXPECT_EQ(places.StartPath(exportRta), in(project.path(), "Exported RTA Data"));
}

}  // namespace
}  // namespace platform
