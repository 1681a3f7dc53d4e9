/*
 * Tests the open, save and prompt cycle of DocumentBase, using a document that stores a name, a
 * count and that many 32-bit integers. ReadArchive only fills a staged copy; CommitLoaded moves it
 * into the live fields and DiscardLoaded drops it. The tests check that a file which fails to load
 * leaves the contents, the modified flag, the path and the DeleteContents count as they were.
 * Message boxes and file dialogs go through a scripted service that is installed for each test.
 * Answers and file choices are queued in advance, and every text shown and dialog request is
 * recorded for checking. Saves go to real files in a temporary folder.
 */
#include "platform/core/DocumentBase.h"

#include "platform/core/AtomicFile.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A document of a name and a list of numbers, read into staging first.
class ListDocument : public DocumentBase {
public:
    // As the save-dialog checks later show, these newline-separated strings give the untitled
    // title and the filter text. The first of ".tzz;.zk4" becomes the default extension, and both
    // become *-patterns in the filter, followed by an All Files entry.
    ListDocument()
        : DocumentBase(DocumentStrings::parse("Kelb\nUntitled Project\nUntitled Project\nKelb Project files "
                                              "(*.tzz)\n.tzz;.zk4\n.Project\nKelb Project file")) {}

    std::string name;
    std::vector<std::int32_t> values;
    int deleteContentsCalls = 0;
    bool failWhileWriting = false;

protected:
    void DeleteContents() override {
        ++deleteContentsCalls;
        name.clear();
        values.clear();
    }
    void ReadArchive(ArchiveReader& ar) override {
        Staged staged;
        staged.name = ar.readString();
        const std::int32_t count = ar.readInt32();
        // The count is checked against the bytes left, at 4 per value, before the loop. A damaged
        // or negative count therefore throws ArchiveError instead of reading past the data or
        // growing a huge vector.
        if (count < 0 || static_cast<std::size_t>(count) > ar.remaining() / 4) throw ArchiveError("bad count");
        for (std::int32_t i = 0; i < count; ++i) staged.values.push_back(ar.readInt32());
        // The staged copy replaces m_staged only after every read has succeeded, so a throw
        // partway through leaves nothing half-staged.
        m_staged = std::move(staged);
    }
    void CommitLoaded() override {
        // Requires m_staged to hold a value, which means a ReadArchive must have completed before
        // this is called.
        name = std::move(m_staged->name);
        values = std::move(m_staged->values);
        m_staged.reset();
    }
    void DiscardLoaded() override { m_staged.reset(); }
    void WriteArchive(ArchiveWriter& ar) override {
        ar.writeString(name);
        ar.writeInt32(static_cast<std::int32_t>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The name, the count and the first value are already written when this throws, so the
            // save fails partway through the archive.
            if (failWhileWriting && i == 1) throw std::runtime_error("out of memory");
            ar.writeInt32(values[i]);
        }
    }

private:
    struct Staged {
        std::string name;
        std::vector<std::int32_t> values;
    };
    std::optional<Staged> m_staged;
};

class DocumentTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so script exists before installed hands it to the
    // service and is destroyed after it. Every test starts from a modified, untitled document
    // holding "Woofer" and 1, 2, 3.
    DocumentTest() : installed(script) {
        doc.OnNewDocument();
        doc.name = "Woofer";
        doc.values = {1, 2, 3};
        doc.SetModifiedFlag();
    }

    std::vector<std::uint8_t> fileBytes(const fs::path& path) { return readWholeFile(path, 1 << 20); }

    testsupport::TempDir dir;
    ScriptedMessageService script;
    ScopedMessageService installed;
    ListDocument doc;
};

TEST_F(DocumentTest, NewDocumentIsEmptyUntitledAndUnmodified) {
    // A path sets the title to the file name. OnNewDocument must then call DeleteContents exactly
    // once, clear the path and the flag, and restore the untitled title.
    doc.SetPathName((dir / "old.tzz").string());
    EXPECT_EQ(doc.GetTitle(), "old.tzz");
    const int before = doc.deleteContentsCalls;
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.deleteContentsCalls, before + 1);
    EXPECT_TRUE(doc.name.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "Untitled Project");
}

TEST_F(DocumentTest, SaveAndOpenRoundTrip) {
    const std::string path = (dir / "drivers.tzz").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), "drivers.tzz");

    // Emptying the document and marking it modified first shows that the open both replaces the
    // contents and clears the flag.
    doc.OnNewDocument();
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.name, "Woofer");
    EXPECT_EQ(doc.values, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    // Neither the save nor the open showed any message.
    EXPECT_TRUE(script.messages().empty());
}

TEST_F(DocumentTest, AFileThatCannotBeOpenedChangesNothing) {
    const fs::path good = dir / "good.tzz";
    ASSERT_TRUE(doc.OnSaveDocument(good.string()));
    std::vector<std::uint8_t> bytes = fileBytes(good);
    // Cutting the last two bytes leaves 10 bytes after the count. 10 / 4 gives 2, which is less
    // than the count of 3, so ReadArchive throws on the count check.
    bytes.resize(bytes.size() - 2);
    const fs::path shortFile = dir / "short.tzz";
    writeFileAtomically(shortFile, bytes);
    // The live values now differ from every file on disk, so any partial load would show up in
    // them.
    doc.values = {9};
    doc.SetModifiedFlag();
    const int deletes = doc.deleteContentsCalls;

    struct Case {
        fs::path path;
        std::string message;
    };
    // Each failure has its own text: a missing file, an archive that fails to read, and a read
    // error that carries the system's reason.
    const Case cases[] = {
        {dir / "absent.tzz", DocumentBase::fileNotFoundMessage((dir / "absent.tzz").string())},
        {shortFile, DocumentBase::openFailedMessage(shortFile.string())},
        {dir.path(), DocumentBase::readFailedMessage(dir.path().string(), "Is a directory")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(doc.OnOpenDocument(c.path.string()));
        EXPECT_EQ(script.lastText(), c.message);
        EXPECT_NE(script.lastText().find(c.path.string()), std::string::npos);
        EXPECT_EQ(doc.values, std::vector<std::int32_t>{9});
        EXPECT_EQ(doc.deleteContentsCalls, deletes);
        EXPECT_TRUE(doc.IsModified());
        // The path stays at the last successful save, good.tzz.
        EXPECT_EQ(doc.GetPathName(), good.string());
    }
}

TEST_F(DocumentTest, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
    const fs::path path = dir / "kept.tzz";
    ASSERT_TRUE(doc.OnSaveDocument(path.string()));
    const std::vector<std::uint8_t> old = fileBytes(path);

    doc.values = {4, 5, 6, 7};
    doc.SetModifiedFlag();
    doc.failWhileWriting = true;
    EXPECT_FALSE(doc.OnSaveDocument(path.string()));
    // The exception's text becomes the reason shown in the save-failed message.
    EXPECT_EQ(script.lastText(), DocumentBase::saveFailedMessage(path.string(), "out of memory"));

    doc.failWhileWriting = false;
    const fs::path nowhere = dir / "missing" / "x.tzz";
    EXPECT_FALSE(doc.OnSaveDocument(nowhere.string()));
    EXPECT_NE(script.lastText().find(nowhere.string()), std::string::npos);

    // Exactly two messages, one for each failed save; the successful first save showed none.
    EXPECT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(fileBytes(path), old);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path.string());
}

TEST_F(DocumentTest, SaveModifiedFollowsTheAnswer) {
    const std::string named = (dir / "named.tzz").string();
    const std::string chosen = (dir / "chosen.tzz").string();

    // No: nothing saved, go on. Cancel: stop.
    script.queueAnswer(MsgAnswer::No);
    // No returns true without saving and Cancel returns false; the question names the document's
    // title.
    EXPECT_TRUE(doc.SaveModified());
    script.queueAnswer(MsgAnswer::Cancel);
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(script.lastText(), "Save changes to Untitled Project?");
    EXPECT_EQ(script.messages().back().buttons, MsgButtons::YesNoCancel);

    // Yes without a path asks for one; cancelling that dialog stops.
    script.queueAnswer(MsgAnswer::Yes);
    // Queuing no file cancels the save dialog, so SaveModified returns false even after Yes.
    script.queueFile(std::nullopt);
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(script.fileDialogs().size(), 1u);
    const FileDialogRequest& request = script.fileDialogs()[0].request;
    EXPECT_TRUE(script.fileDialogs()[0].save);
    // The suggested file name is the title followed by the default extension.
    EXPECT_EQ(request.initialFileName, "Untitled Project.tzz");
    EXPECT_EQ(request.defaultExtension, "tzz");
    EXPECT_EQ(request.filter, "Kelb Project files (*.tzz)|*.tzz;*.zk4|All Files (*.*)|*.*||");

    script.queueAnswer(MsgAnswer::Yes);
    script.queueFile(chosen);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_FALSE(doc.IsModified());
    // Four messages so far: No, Cancel and two answers of Yes; the unmodified call asked nothing.
    EXPECT_TRUE(doc.SaveModified());  // unmodified: no question
    EXPECT_EQ(script.messages().size(), 4u);

    // Yes with a path saves there without a dialog.
    doc.SetPathName(named);
    doc.SetModifiedFlag();
    script.queueAnswer(MsgAnswer::Yes);
    // With a path already set, Yes saves straight there, so the dialog count stays at 2.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(fs::exists(named));
    EXPECT_EQ(script.fileDialogs().size(), 2u);
}

TEST_F(DocumentTest, FileOpenAsksToSaveThenOpensTheChosenFile) {
    const std::string path = (dir / "other.tzz").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    doc.values = {8};
    doc.SetModifiedFlag();

    script.queueFile(path);
    script.queueAnswer(MsgAnswer::Cancel);  // "Save changes?"
    // Cancelling the save question makes DoFileOpen return false and leaves the changed contents
    // {8}.
    EXPECT_FALSE(doc.DoFileOpen());
    EXPECT_EQ(doc.values, std::vector<std::int32_t>{8});

    script.queueFile(path);
    script.queueAnswer(MsgAnswer::No);
    // No discards the changes, and the chosen file's saved values 1, 2, 3 are loaded.
    EXPECT_TRUE(doc.DoFileOpen());
    EXPECT_EQ(doc.values, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_FALSE(script.fileDialogs()[0].save);

    doc.SetModifiedFlag();
    script.queueAnswer(MsgAnswer::No);
    // DoFileNew asks about saving as well, and after No it empties the document.
    EXPECT_TRUE(doc.DoFileNew());
    EXPECT_TRUE(doc.values.empty());
}

}  // namespace
}  // namespace platform
