/*
 * Encodes integers, doubles, raw bytes and length-prefixed strings into a growing byte vector, and
 * decodes them from a borrowed buffer by advancing a position. Every read goes through require or
 * an equivalent check against what remains, so short data throws ArchiveError before any byte past
 * the end is touched. Strings pass through Windows-1252 or UTF-16 conversion on disk and are UTF-8
 * in memory on both sides.
 */
#include "platform/core/Archive.h"

#include "platform/core/Utf8.h"

#include <bit>
#include <cstring>
#include <optional>

namespace platform {
namespace {

constexpr std::uint8_t kByteLengthEscape = 0xFF;
constexpr std::uint16_t kWideMarker = 0xFFFE;
constexpr std::uint16_t kWordLengthEscape = 0xFFFF;
constexpr std::uint32_t kDwordLengthEscape = 0xFFFFFFFF;

template <class Unsigned>
void appendLittleEndian(std::vector<std::uint8_t>& out, Unsigned value) {
    // Least significant byte first: 0x12345678 becomes 78 56 34 12.
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

template <class Unsigned>
Unsigned fromLittleEndian(const std::uint8_t* data) {
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) value |= static_cast<Unsigned>(data[i]) << (8 * i);
    return value;
}

}  // namespace

void ArchiveWriter::writeInt32(std::int32_t value) { appendLittleEndian(m_bytes, static_cast<std::uint32_t>(value)); }

void ArchiveWriter::writeDouble(double value) { appendLittleEndian(m_bytes, std::bit_cast<std::uint64_t>(value)); }

void ArchiveWriter::writeDoubles(const double* values, std::size_t count) {
    // On a little-endian host a double's memory already is the stored layout, so the array is
    // copied in one block.
    if constexpr (std::endian::native == std::endian::little) {
        writeBytes(values, count * sizeof(double));
    } else {
        for (std::size_t i = 0; i < count; ++i) writeDouble(values[i]);
    }
}

void ArchiveWriter::writeLength(std::size_t length) {
    // Lengths 0 to 254 take one byte; 255 gives FF FF 00 (escape, then 0x00FF as a word); 65534
    // skips the word form because 0xFFFE would read as the wide marker, giving FF FF FF FE FF 00
    // 00.
    if (length < kByteLengthEscape) {
        m_bytes.push_back(static_cast<std::uint8_t>(length));
    } else if (length < kWideMarker) {
        m_bytes.push_back(kByteLengthEscape);
        appendLittleEndian(m_bytes, static_cast<std::uint16_t>(length));
    } else if (length < kDwordLengthEscape) {
        m_bytes.push_back(kByteLengthEscape);
        appendLittleEndian(m_bytes, kWordLengthEscape);
        appendLittleEndian(m_bytes, static_cast<std::uint32_t>(length));
    } else {
        // The writer never emits the 8-byte form that the reader accepts.
        throw ArchiveError("string too long for an archive");
    }
}

void ArchiveWriter::writeString(std::string_view utf8) {
    if (const std::optional<std::string> narrow = windows1252FromUtf8(utf8)) {
        writeLength(narrow->size());
        writeBytes(narrow->data(), narrow->size());
        return;
    }
    // Windows-1252 cannot hold this string, so it is stored as UTF-16, and its length counts
    // 16-bit units, not bytes.
    const std::u16string units = utf16FromUtf8(utf8);
    m_bytes.push_back(kByteLengthEscape);
    appendLittleEndian(m_bytes, kWideMarker);
    writeLength(units.size());
    for (char16_t unit : units) appendLittleEndian(m_bytes, static_cast<std::uint16_t>(unit));
}

void ArchiveWriter::writeBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

void ArchiveReader::require(std::size_t size) const {
    // The size is compared against remaining() rather than m_pos + size, so a huge size cannot
    // wrap the sum.
    if (size > remaining()) throw ArchiveError("unexpected end of archive");
}

std::int32_t ArchiveReader::readInt32() {
    require(4);
    const auto value = fromLittleEndian<std::uint32_t>(m_data + m_pos);
    m_pos += 4;
    return static_cast<std::int32_t>(value);
}

double ArchiveReader::readDouble() {
    require(8);
    const auto bits = fromLittleEndian<std::uint64_t>(m_data + m_pos);
    m_pos += 8;
    return std::bit_cast<double>(bits);
}

void ArchiveReader::readDoubles(double* out, std::size_t count) {
    // Dividing the remainder avoids the overflow that count * 8 could give for a huge count.
    if (count > remaining() / sizeof(double)) throw ArchiveError("unexpected end of archive");
    if constexpr (std::endian::native == std::endian::little) {
        readBytes(out, count * sizeof(double));
    } else {
        for (std::size_t i = 0; i < count; ++i) out[i] = readDouble();
    }
}

void ArchiveReader::readBytes(void* out, std::size_t size) {
    require(size);
    if (size > 0) std::memcpy(out, m_data + m_pos, size);
    m_pos += size;
}

void ArchiveReader::skip(std::size_t size) {
    require(size);
    m_pos += size;
}

std::string ArchiveReader::readString() {
    auto readU8 = [this] {
        std::uint8_t v;
        readBytes(&v, 1);
        return v;
    };
    auto readU16 = [this] {
        require(2);
        const auto v = fromLittleEndian<std::uint16_t>(m_data + m_pos);
        m_pos += 2;
        return v;
    };

    // The length prefix: a byte, else a word, else a dword, else a qword. The
    // word 0xFFFE instead marks a wide string, whose length in UTF-16 units
    // follows in the same form.
    std::uint64_t length = readU8();
    bool wide = false;
    // The 0xFFFF word escapes to a dword and 0xFFFFFFFF to a qword, for narrow strings and for
    // wide strings once the marker has been seen.
    if (length == kByteLengthEscape) {
        length = readU16();
        if (length == kWideMarker) {
            wide = true;
            length = readU8();
            if (length == kByteLengthEscape) length = readU16();
        }
        if (length == kWordLengthEscape) {
            length = static_cast<std::uint32_t>(readInt32());
            if (length == kDwordLengthEscape) {
                require(8);
                length = fromLittleEndian<std::uint64_t>(m_data + m_pos);
                m_pos += 8;
            }
        }
    }

    const std::size_t unitSize = wide ? 2 : 1;
    // The check runs before m_pos moves and is made in units, so a wide length is measured in
    // two-byte steps against what is left.
    if (length > remaining() / unitSize) throw ArchiveError("string longer than the rest of the archive");
    const std::uint8_t* start = m_data + m_pos;
    m_pos += static_cast<std::size_t>(length) * unitSize;
    if (wide) {
        // The count passed is in UTF-16 units; a lone surrogate makes the conversion return
        // nothing.
        std::optional<std::string> text = utf8FromUtf16le(start, static_cast<std::size_t>(length));
        if (!text) throw ArchiveError("damaged file: a string holds half of a UTF-16 surrogate pair");
        return std::move(*text);
    }
    return utf8FromWindows1252(std::string_view(reinterpret_cast<const char*>(start), length));
}

}  // namespace platform
