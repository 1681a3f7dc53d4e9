// Windows-1252 <-> UTF-8 for archive strings.

#include "platform/core/Archive.h"
#include "platform/core/Utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {
namespace {

// Code points of the bytes 0x80..0x9F. The five bytes 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as
// Windows does, so that every byte survives a round trip.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// The 1252 byte of a code point, or nothing when 1252 has none.
std::optional<char> byteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    const auto* found = std::find(kHighControls.begin(), kHighControls.end(), cp);
    if (found == kHighControls.end()) return std::nullopt;
    return static_cast<char>(0x80 + (found - kHighControls.begin()));
}

}  // namespace

std::string utf8FromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) appendUtf8(out, codePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> windows1252FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::optional<char> byte = byteOf(takeUtf8CodePoint(utf8));
        if (!byte) return std::nullopt;
        out.push_back(*byte);
    }
    return out;
}

}  // namespace platform
