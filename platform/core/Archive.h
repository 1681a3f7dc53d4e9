#pragma once
// Binary archives in the framework's stored layout: little-endian int32 and
// double in field order, no padding, and length-prefixed single-byte strings.
// Strings are Windows-1252 on disk and UTF-8 in memory.

#include <cstdint>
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

class ArchiveWriter {
public:
    void writeInt32(std::int32_t value);
    void writeDouble(double value);
    void writeDoubles(const double* values, std::size_t count);
    // Length prefix (of the Windows-1252 bytes): 1 byte below 255, else 0xFF
    // + 2 bytes below 0xFFFE, else 0xFF 0xFFFF + 4 bytes. 0xFFFE never appears
    // as a 2-byte length because readers take it as the wide-string marker.
    void writeString(std::string_view utf8);
    void writeBytes(const void* data, std::size_t size);

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::vector<std::uint8_t> takeBytes() { return std::move(m_bytes); }

private:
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
    // marks with 0xFF 0xFFFE; both come back as UTF-8.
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

// Windows-1252 <-> UTF-8. Characters 1252 cannot hold are written as '?'.
std::string utf8FromWindows1252(std::string_view bytes);
std::string windows1252FromUtf8(std::string_view utf8);

}  // namespace platform
