#pragma once
// UTF-8 encoding and decoding, one code point at a time.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends the UTF-8 form of `cp`; surrogates and values above U+10FFFF
// become U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

// Decodes the code point at the front of `text` and removes it. A malformed,
// overlong or truncated sequence yields U+FFFD and removes one byte.
// Precondition: `text` is not empty.
char32_t takeUtf8CodePoint(std::string_view& text);

// The first `characters` characters (code points) of `text`, all of it when
// shorter: a cut of user text never splits a character's bytes. A byte that
// starts no valid sequence counts as one character.
std::string_view utf8Prefix(std::string_view text, std::size_t characters);

// UTF-16LE bytes (`units` code units) to UTF-8; nothing when a surrogate is
// unpaired.
std::optional<std::string> utf8FromUtf16le(const unsigned char* data, std::size_t units);

// UTF-8 to UTF-16 code units; a malformed sequence becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);

}  // namespace platform
