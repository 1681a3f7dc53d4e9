#pragma once
// Whole-file reads and writes. A write goes to a temporary file in the same
// folder, is flushed to disk and renamed over the old file only when every
// byte was written, so a failed write never destroys the previous file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileError : public std::runtime_error {
public:
    enum class Kind { NotFound, TooLarge, ReadFailed, WriteFailed };

    FileError(Kind kind, std::filesystem::path path, const std::string& reason);

    Kind kind() const { return m_kind; }
    const std::filesystem::path& path() const { return m_path; }
    // The system's reason alone ("No space left on device"), for messages.
    const std::string& reason() const { return m_reason; }

private:
    Kind m_kind;
    std::filesystem::path m_path;
    std::string m_reason;
};

// Replaces `path` with `data`, or throws FileError(WriteFailed) and leaves the
// old file (if any) as it was. A new file gets mode 0666 minus the umask; a
// replaced one keeps its permissions.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data);
void writeFileAtomically(const std::filesystem::path& path, std::string_view text);

// The whole file. Throws FileError: NotFound when it does not exist, TooLarge
// when it holds more than maxSize bytes (nothing is allocated then),
// ReadFailed for anything else (no permission, an I/O error, and at once for
// anything but a regular file: a folder, a named pipe, a device).
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path, std::size_t maxSize);
std::string readWholeTextFile(const std::filesystem::path& path, std::size_t maxSize);

}  // namespace platform
