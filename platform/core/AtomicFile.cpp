#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string systemReason(int error) { return std::strerror(error); }

constexpr const char* kNotARegularFile = "Not a regular file";

// Owns a file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports the result; close can report a failed write.
    int release() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

void refuseUnlessRegular(const std::filesystem::path& path, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) throw FileError(FileError::Kind::ReadFailed, path, systemReason(EISDIR));
    if (!S_ISREG(info.st_mode)) throw FileError(FileError::Kind::ReadFailed, path, kNotARegularFile);
}

// A new file next to `target`, named so that no one else uses it; created
// with O_EXCL and mode 0666 so the umask applies as for any new file.
int createTemporaryNextTo(const std::filesystem::path& target, std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter.fetch_add(1)));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a failure here does not undo the save.
void syncFolderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileError::FileError(Kind kind, std::filesystem::path path, const std::string& reason)
    : std::runtime_error(path.string() + ": " + reason), m_kind(kind), m_path(std::move(path)), m_reason(reason) {}

void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
    std::filesystem::path temporary;
    Descriptor fd(createTemporaryNextTo(path, temporary));
    if (fd.get() < 0) throw FileError(FileError::Kind::WriteFailed, path, systemReason(errno));

    auto failFor = [&](const std::string& reason) {
        ::unlink(temporary.c_str());
        throw FileError(FileError::Kind::WriteFailed, path, reason);
    };
    auto fail = [&](int error) { failFor(systemReason(error)); };
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) fail(EISDIR);
        if (!S_ISREG(old.st_mode)) failFor(kNotARegularFile);
        ::fchmod(fd.get(), old.st_mode & 07777);  // best effort: the save matters more
    }
    if (!writeAll(fd.get(), data.data(), data.size())) fail(errno);
    if (::fsync(fd.get()) != 0) fail(errno);
    if (fd.release() != 0) fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail(errno);
    syncFolderOf(path);
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view text) {
    writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path, std::size_t maxSize) {
    const auto cannotOpen = [&](int error) {
        throw FileError(error == ENOENT ? FileError::Kind::NotFound : FileError::Kind::ReadFailed, path,
                        systemReason(error));
    };
    // Only regular files are read. A named pipe would block the open, then every read, until
    // something writes into it; a device may never end. Looked at before the open, so that no
    // device is opened at all, and again on what was opened, which a rename in between may
    // have changed: O_NONBLOCK keeps that open of a pipe from waiting for a writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) cannotOpen(errno);
    refuseUnlessRegular(path, info);
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) cannotOpen(errno);
    if (::fstat(fd.get(), &info) != 0) throw FileError(FileError::Kind::ReadFailed, path, systemReason(errno));
    refuseUnlessRegular(path, info);
    if (static_cast<std::uintmax_t>(info.st_size) > maxSize)
        throw FileError(FileError::Kind::TooLarge, path, "the file is too large");

    // Read to the end rather than trusting the size: the file may change,
    // and some files report no size at all.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > maxSize) throw FileError(FileError::Kind::TooLarge, path, "the file is too large");
            bytes.resize(used + std::min<std::size_t>(64 * 1024, maxSize - used) + 1);
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError(FileError::Kind::ReadFailed, path, systemReason(errno));
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

std::string readWholeTextFile(const std::filesystem::path& path, std::size_t maxSize) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path, maxSize);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace platform
