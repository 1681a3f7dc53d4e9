#pragma once
// Binary archives in the framework's stored layout: little-endian int32 and
// double in field order, no padding, and length-prefixed strings. Strings are
// UTF-8 in memory; on disk they are Windows-1252 single-byte strings, or
// UTF-16 wide strings when Windows-1252 lacks one of their characters.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Thrown by ArchiveReader when the data ends early or a length cannot be held
// by what is left of the file. Nothing is allocated for such a length.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by a reader for a value no file of its kind holds; what() names it
// ("band level nan"), and the open's failure message tells it.
class DamagedFileError : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

class ArchiveWriter {
public:
    void writeInt32(std::int32_t value);
    void writeDouble(double value);
    void writeDoubles(const double* values, std::size_t count);
    // A string Windows-1252 holds whole is written as its Windows-1252 bytes
    // behind their count: 1 byte below 255, else 0xFF + 2 bytes below 0xFFFE,
    // else 0xFF 0xFFFF + 4 bytes (0xFFFE never appears as a 2-byte length
    // because readers take it as the wide-string marker). Any other string is
    // written wide, so that no character is lost: the marker 0xFF 0xFFFE, its
    // count of UTF-16 units in the same form, then the units.
    void writeString(std::string_view utf8);
    void writeBytes(const void* data, std::size_t size);

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::vector<std::uint8_t> takeBytes() { return std::move(m_bytes); }

private:
    void writeLength(std::size_t length);

    std::vector<std::uint8_t> m_bytes;
};

class ArchiveReader {
public:
    ArchiveReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    explicit ArchiveReader(const std::vector<std::uint8_t>& bytes) : ArchiveReader(bytes.data(), bytes.size()) {}

    std::int32_t readInt32();
    double readDouble();
    void readDoubles(double* out, std::size_t count);
    // Reads the single-byte form and the wide (UTF-16) form the framework
    // marks with 0xFF 0xFFFE; both come back as UTF-8. A wide string with
    // half of a surrogate pair is damage: ArchiveError.
    std::string readString();
    void readBytes(void* out, std::size_t size);
    void skip(std::size_t size);

    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos == m_size; }

private:
    void require(std::size_t size) const;

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Windows-1252 <-> UTF-8. Nothing when Windows-1252 lacks a character of the
// text (a malformed UTF-8 sequence counts as such a character).
std::string utf8FromWindows1252(std::string_view bytes);
std::optional<std::string> windows1252FromUtf8(std::string_view utf8);

}  // namespace platform
