// A path that is no regular file (a named pipe, which keeps its reader waiting until something
// writes into it; a device; a folder) is refused at once by every way the programs open a file,
// with a message, and leaves the project as it was.

#include "tests/shell/support/AppFixture.h"

#include "resources/Resources.h"
#include "tests/support/GuardedFifo.h"

#include <filesystem>
#include <functional>
#include <string>

using resources::Cmd;

namespace {

class NoRegularFile : public AppFixture {
protected:
    // Asks for the file in the file dialog of `command`.
    std::function<void(const std::string&)> Asking(Cmd command) {
        return [this, command](const std::string& path) {
            messages.queueFile(path);
            EXPECT_TRUE(Run(command));
        };
    }
    // What the command line and a drop do.
    std::function<void(const std::string&)> ByPath() {
        // A single-memory file counts as opened either way.
        return [this](const std::string& path) { App().OpenDocumentFile(path); };
    }
    std::function<void(const std::string&)> FromTheRecentFiles() {
        return [this](const std::string& path) {
            App().RecentFiles().add(path);
            EXPECT_TRUE(Run(Cmd::FileMru1));
        };
    }

    testsupport::TempDir dir;
};

TEST_F(NoRegularFile, EveryWayOfOpeningRefusesItAtOnceAndChangesNothing) {
    using appstate::kKelbBuild;
    using appstate::kQuorvixBuild;
    struct Way {
        const char* what;
        const appstate::EditionBuild& edition;
        const char* fileName;  // what the pipe is named like
        std::function<void(const std::string&)> open;
        bool namesThePath = true;  // the messages of the curve files name none
    };
    const Way ways[] = {
        {"File > Open", kQuorvixBuild, "Lab.rta", Asking(Cmd::FileOpen)},
        {"by path (command line, drop)", kQuorvixBuild, "Lab.rta", ByPath()},
        {"by path, a single-memory file", kQuorvixBuild, "Speaker.rt1", ByPath()},
        {"by path, a test-system project", kKelbBuild, "Lab.tzz", ByPath()},
        {"the recent files", kQuorvixBuild, "Lab.rta", FromTheRecentFiles()},
        {"a memory file into the Workbench", kQuorvixBuild, "Speaker.rt1", Asking(Cmd::OpenMemoryFileToWorkbench)},
        {"a driver file", kKelbBuild, "Acme W8.dvr", Asking(Cmd::OpenDriverFile)},
        {"an imported spectrum", kQuorvixBuild, "curve.txt", Asking(Cmd::ImportRtaData), false},
        {"an imported impedance curve", kKelbBuild, "driver.zma", Asking(Cmd::ImportImpedanceData), false},
        {"a microphone calibration", kQuorvixBuild, "mic.txt", Asking(Cmd::OpenMicCalFile), false},
        {"a house curve", kQuorvixBuild, "house.txt", Asking(Cmd::OpenHouseCurveFile), false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_TRUE(Start(way.edition));
        Doc().m_rta[0].m_notes = "kept";
        Doc().SetModifiedFlag(false);
        const std::string pathBefore = Doc().GetPathName();
        const testsupport::GuardedFifo fifo(dir / way.fileName);
        for (const std::filesystem::path& path : {fifo.path(), std::filesystem::path("/dev/zero"), dir.path()}) {
            SCOPED_TRACE(path);
            const size_t shown = messages.messages().size();
            way.open(path.string());
            EXPECT_EQ(messages.messages().size(), shown + 1) << "one message";
            if (way.namesThePath) EXPECT_NE(messages.lastText().find(path.string()), std::string::npos);
            EXPECT_EQ(Doc().m_rta[0].m_notes, "kept");
            EXPECT_FALSE(Doc().IsModified());
            EXPECT_EQ(Doc().GetPathName(), pathBefore);
        }
        EXPECT_FALSE(fifo.releasedAReader()) << "the program waited on the named pipe";
        Exit();
    }
}

}  // namespace
