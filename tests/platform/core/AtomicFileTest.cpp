/*
 * Exercises writeFileAtomically and the readWholeFile family against real files in a temporary
 * folder. A successful write replaces the file whole, keeps its permission bits and leaves no
 * temporary file behind. A write that fails partway, forced here by a lowered file-size limit,
 * must leave the old contents in place. Anything other than a regular file is refused for both
 * writing and reading, and each refusal's FileError is checked for its kind, path and reason.
 * Small helpers count a folder's entries and capture the kind of error a read throws.
 */
#include "platform/core/AtomicFile.h"

#include "tests/support/GuardedFifo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Every entry counts, files and folders alike, so a count one higher than expected after a write
// reveals a leftover temporary file.
std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Returns the kind of the FileError that the read throws; if the read succeeds, the test is marked
// failed and ReadFailed is returned only so the function has a value.
FileError::Kind kindOfReading(const fs::path& path, std::size_t maxSize) {
    try {
        readWholeFile(path, maxSize);
    } catch (const FileError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no FileError for " << path;
    return FileError::Kind::ReadFailed;
}

// Lets this process write at most `limit` bytes into any file, as a full disk
// would; write() then fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    // The current limit and the previous SIGXFSZ handler are saved first so the destructor can put
    // both back. Ignoring the signal is what turns an over-limit write into an EFBIG error instead
    // of ending the process. Only the soft limit is lowered, so raising it again later is allowed.
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Restores the limit and the handler, so later tests write without a cap.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int);
};

TEST(AtomicFile, WritesReplacesAndKeepsPermissions) {
    testsupport::TempDir dir;
    const fs::path file = dir / "TestLeads.cal";
    writeFileAtomically(file, std::string_view("first"));
    EXPECT_EQ(readWholeTextFile(file, 100), "first");

    // Narrowing the mode before rewriting shows that the replacement takes the old file's
    // permissions rather than the defaults for a new file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    writeFileAtomically(file, std::string_view("second, longer"));
    EXPECT_EQ(readWholeTextFile(file, 100), "second, longer");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entriesIn(dir.path()), 1u);  // no temporary left behind

    // Reading with a maximum of 0 accepts the 0-byte result, so the size limit is inclusive.
    writeFileAtomically(file, std::string_view(""));
    EXPECT_TRUE(readWholeFile(file, 0).empty());
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFile) {
    testsupport::TempDir dir;
    const fs::path file = dir / "SoundSys.cal";
    writeFileAtomically(file, std::string_view("old contents"));

    // 64 KiB against the 4096-byte cap below ensures the write runs past the limit partway
    // through.
    const std::vector<std::uint8_t> big(64 * 1024, 0x55);
    {
        // The limit lasts only for this block, so the reads and writes after it run uncapped.
        FileSizeLimit diskFull(4096);
        try {
            writeFileAtomically(file, big);
            FAIL() << "the write should have failed";
        } catch (const FileError& error) {
            EXPECT_EQ(error.kind(), FileError::Kind::WriteFailed);
            EXPECT_EQ(error.path(), file);
            EXPECT_FALSE(error.reason().empty());
        }
    }
    EXPECT_EQ(readWholeTextFile(file, 100), "old contents");
    EXPECT_EQ(entriesIn(dir.path()), 1u);

    // A target folder that does not exist also fails with a FileError.
    EXPECT_THROW(writeFileAtomically(dir / "missing" / "x.cal", big), FileError);
}

// A folder or a named pipe in the file's place stays what it is, and the refusal says which.
TEST(AtomicFile, WritingOverAnythingButARegularFileIsRefused) {
    testsupport::TempDir dir;
    fs::create_directory(dir / "taken");
    const testsupport::GuardedFifo fifo(dir / "Lab.rta");
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {{dir / "taken", "Is a directory"}, {fifo.path(), "Not a regular file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            writeFileAtomically(c.path, std::string_view("x"));
            ADD_FAILURE() << "written";
        } catch (const FileError& error) {
            EXPECT_EQ(error.kind(), FileError::Kind::WriteFailed);
            EXPECT_EQ(error.reason(), c.reason);
        }
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_EQ(fs::status(fifo.path()).type(), fs::file_type::fifo);
    // Two entries are the folder and the pipe; a third would be a temporary file left by a refused
    // write.
    EXPECT_EQ(entriesIn(dir.path()), 2u);  // no temporary left behind
}

TEST(AtomicFile, ReadingReportsWhatWentWrong) {
    testsupport::TempDir dir;
    const fs::path file = dir / "ten";
    writeFileAtomically(file, std::string_view("0123456789"));

    // Ten bytes with a maximum of 10 succeed and fail at 9, so the limit is inclusive; a folder is
    // ReadFailed rather than NotFound.
    EXPECT_EQ(readWholeFile(file, 10).size(), 10u);
    EXPECT_EQ(kindOfReading(file, 9), FileError::Kind::TooLarge);
    EXPECT_EQ(kindOfReading(dir / "absent", 10), FileError::Kind::NotFound);
    EXPECT_EQ(kindOfReading(dir.path(), 10), FileError::Kind::ReadFailed);
}

// A named pipe blocks its reader until something writes into it, and a device may never end:
// anything but a regular file is refused before it is read, with a reason for the message.
TEST(AtomicFile, ReadingRefusesAnythingButARegularFileAtOnce) {
    testsupport::TempDir dir;
    const testsupport::GuardedFifo fifo(dir / "Lab.rta");
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {fifo.path(), "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {dir.path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            // The 1 MiB maximum is large enough that size is never what refuses these paths.
            readWholeFile(c.path, 1 << 20);
            ADD_FAILURE() << "read";
        } catch (const FileError& error) {
            EXPECT_EQ(error.kind(), FileError::Kind::ReadFailed);
            EXPECT_EQ(error.reason(), c.reason);
            EXPECT_EQ(error.path(), c.path);
        }
    }
    // True here would mean the read opened the pipe and blocked until the guard freed it, instead
    // of refusing it up front.
    EXPECT_FALSE(fifo.releasedAReader()) << "the read waited on the named pipe";
}

}  // namespace
}  // namespace platform
