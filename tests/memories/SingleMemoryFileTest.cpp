/*
 * Tests the commands that save the Workbench record alone to a single memory file and load such a
 * file back into it. SaveWorkbench queues the target path as the answer to the next file dialog,
 * then runs the save command. The load tests read that file back through
 * LoadWorkbenchFromMemoryFile or the open command. Checks cover the file size, the dialog's
 * initial name, the stored path and name, and whether a failed load reports one message and leaves
 * the Workbench unchanged.
 */
#include "Bytes.h"
#include "DocFixture.h"

#include "memories/SingleMemoryFile.h"
#include "platform/core/DocumentBase.h"

using memtest::Bytes;
using memtest::DocWorld;

namespace {

class SingleMemoryFileTest : public memtest::MemoriesTest {
protected:
    DocWorld world{appstate::kQuorvixBuild};
    CAppDoc& doc = *world.doc;
    CDocRTA& workbench = doc.m_rta[0];

    // Saves a Workbench with `notes` through the save command.
    std::string SaveWorkbench(const std::string& name, const std::string& notes) {
        const std::string path = (dir / name).string();
        workbench.m_hasData = 1;
        workbench.m_notes = notes;
        // The queued path answers the file dialog that the save command opens.
        messages.queueFile(path);
        memories::SaveWorkbenchToMemoryFile(doc);
        return path;
    }
};

TEST_F(SingleMemoryFileTest, SaveCommandWritesTheWorkbenchRecordAlone) {
    const std::string path = SaveWorkbench("w.rt1", " ");
    // 49597 bytes is exactly one stored record with data, so the file holds nothing besides it.
    EXPECT_EQ(memtest::readFile(path).size(), 49597u);
    ASSERT_EQ(messages.fileDialogs().size(), 1u);
    EXPECT_EQ(messages.fileDialogs()[0].request.initialFileName, "Quorvix Single Memory File");
    EXPECT_EQ(world.app->m_memoryFilePath, path);
    EXPECT_EQ(world.app->m_memoryFileName, "w.rt1");
}

TEST_F(SingleMemoryFileTest, LoadingReplacesTheWorkbenchAndShowsIt) {
    const std::string rt1 = SaveWorkbench("m.rt1", "from file");
    workbench.m_notes = "current";
    workbench.m_visible = 0;
    // Slot 5 is marked as holding data to show that loading touches only the Workbench.
    doc.m_rta[5].m_hasData = 1;
    ASSERT_TRUE(memories::LoadWorkbenchFromMemoryFile(doc, rt1));
    EXPECT_EQ(workbench.m_notes, "from file");
    EXPECT_EQ(workbench.m_visible, 1);
    EXPECT_EQ(doc.m_rta[5].m_hasData, 1);  // the memories are left alone
    EXPECT_TRUE(world.context->warmupSkipped);
}

// Each failure is told once: a missing file as not found, a short or empty one as damaged.
TEST_F(SingleMemoryFileTest, MissingOrDamagedFileIsReportedOnceAndChangesNothing) {
    const std::string missing = (dir / "gone.rt1").string();
    const std::string saved = SaveWorkbench("d.rt1", "saved");
    const std::string truncated = (dir / "short.rt1").string(), empty = (dir / "empty.rt1").string();
    Bytes bytes = memtest::readFile(saved);
    // Dropping the last 8 bytes removes the final band double.
    bytes.resize(bytes.size() - 8);
    memtest::writeFile(truncated, bytes);
    memtest::writeFile(empty, {});
    struct Case {
        std::string path;
        std::string message;
    };
    for (const Case& c : {Case{missing, platform::DocumentBase::fileNotFoundMessage(missing)},
                          Case{truncated, platform::DocumentBase::openFailedMessage(truncated)},
                          Case{empty, platform::DocumentBase::openFailedMessage(empty)}}) {
        SCOPED_TRACE(c.path);
        // Cleared on each pass, so the count of one message covers this case alone.
        messages.clear();
        workbench.m_notes = "current";
        EXPECT_FALSE(memories::LoadWorkbenchFromMemoryFile(doc, c.path));
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(workbench.m_notes, "current");
    }
}

TEST_F(SingleMemoryFileTest, OpenCommandLoadsTheChosenFile) {
    const std::string path = SaveWorkbench("o.rt1", "chosen");
    workbench.m_notes = "current";
    // The open dialog starts from the last import path, as the first check below shows.
    world.app->m_importPath = "/imports/last.txt";
    messages.queueFile(path);
    memories::OpenMemoryFileToWorkbench(doc);
    EXPECT_EQ(messages.fileDialogs().back().request.initialFileName, "/imports/last.txt");
    EXPECT_EQ(workbench.m_notes, "chosen");
    EXPECT_EQ(world.app->m_memoryFileName, "o.rt1");
}

}  // namespace
