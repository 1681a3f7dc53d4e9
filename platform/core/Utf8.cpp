/*
 * Converts between code points, UTF-8 and UTF-16: appendUtf8 encodes one code point,
 * takeUtf8CodePoint decodes one from the front of a view, and the prefix and UTF-16 converters
 * loop over these two. On the UTF-8 side bad code points and malformed bytes become
 * kReplacementCharacter, while the UTF-16LE reader rejects an unpaired surrogate outright.
 */
#include "platform/core/Utf8.h"

namespace platform {
namespace {

bool isSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past 0x10FFFF are replaced first, so the output is always well-formed;
    // 0xE9 gives 0xC3 0xA9.
    if (isSurrogate(cp) || cp > 0x10FFFF) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// text must not be empty. A malformed sequence (stray continuation byte, overlong form such as C0
// 80, truncation, surrogate) consumes one byte only and yields kReplacementCharacter, so decoding
// resumes at the next byte.
char32_t takeUtf8CodePoint(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    }
    // The sequence length, the lead byte's payload bits, and the smallest code
    // point that needs this length (anything below is an overlong form).
    struct Form {
        unsigned char mask, pattern, payload;
        std::size_t length;
        char32_t smallest;
    };
    static constexpr Form kForms[] = {
        {0xE0, 0xC0, 0x1F, 2, 0x80},
        {0xF0, 0xE0, 0x0F, 3, 0x800},
        {0xF8, 0xF0, 0x07, 4, 0x10000},
    };
    for (const Form& form : kForms) {
        if ((lead & form.mask) != form.pattern) continue;
        if (text.size() < form.length) break;
        char32_t cp = lead & form.payload;
        std::size_t i = 1;
        for (; i < form.length && isContinuation(static_cast<unsigned char>(text[i])); ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        if (i < form.length || cp < form.smallest || cp > 0x10FFFF || isSurrogate(cp)) break;
        text.remove_prefix(form.length);
        return cp;
    }
    text.remove_prefix(1);
    return kReplacementCharacter;
}

std::string_view utf8Prefix(std::string_view text, std::size_t characters) {
    std::string_view rest = text;
    // A malformed byte counts as one character, and a valid sequence is never split.
    for (; characters > 0 && !rest.empty(); --characters) takeUtf8CodePoint(rest);
    return text.substr(0, text.size() - rest.size());
}

// data holds 2*units bytes, low byte first; a high surrogate must be followed by a low one, so
// D83D DE00 gives 0x1F600, and anything else makes the whole result nullopt.
std::optional<std::string> utf8FromUtf16le(const unsigned char* data, std::size_t units) {
    std::string out;
    out.reserve(units);
    auto unitAt = [data](std::size_t i) -> char32_t { return data[2 * i] | (data[2 * i + 1] << 8); };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if (!isSurrogate(unit)) {
            appendUtf8(out, unit);
            continue;
        }
        const bool high = unit <= 0xDBFF;
        const char32_t low = i + 1 < units ? unitAt(i + 1) : 0;
        if (!high || low < 0xDC00 || low > 0xDFFF) return std::nullopt;
        appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
    }
    return out;
}

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const char32_t cp = takeUtf8CodePoint(utf8);
        // Code points from 0x10000 up become a surrogate pair: 0x1F600 gives D83D DE00.
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

}  // namespace platform
