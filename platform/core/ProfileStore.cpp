/*
 * Keeps an INI settings file as sections of lines in m_sections, so toText writes back every line
 * fromText read. load strips a byte-order mark, takes non-UTF-8 text as Windows-1252 and parses
 * it; save writes toText's output atomically. Lookups go through find, which folds ASCII case;
 * writeString edits the first matching key or appends one.
 */
#include "platform/core/ProfileStore.h"

#include "platform/core/Archive.h"
#include "platform/core/AtomicFile.h"

#include <algorithm>
#include <charconv>

namespace platform {
namespace {

constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;

// Folds only A-Z: "Colors" equals "COLORS", but "É" and "é" differ.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Checks only the shape of each sequence: a lead byte, then as many continuation bytes as it
// announces, all inside the text. A Windows-1252 0xE9 before an ASCII letter fails.
bool isUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int follow = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (follow < 0 || i + follow >= s.size()) return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += follow + 1;
    }
    return true;
}

std::string singleLine(std::string_view value) {
    std::string out(value);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

// A value is read without one pair of enclosing double quotes, as the
// profile functions of Windows read it; the writer adds them where the value
// would otherwise lose its blanks at either end or its own quotes.
bool isQuoted(std::string_view value) { return value.size() >= 2 && value.front() == '"' && value.back() == '"'; }

std::string_view unquoted(std::string_view value) {
    return isQuoted(value) ? value.substr(1, value.size() - 2) : value;
}

// A value with a blank or a quote at either end is wrapped in quotes, which unquoted strips again,
// so " x" survives the trimming in fromText.
std::string storedForm(std::string_view value) {
    std::string line = singleLine(value);
    const bool needsQuotes = !line.empty() && (line.front() == ' ' || line.front() == '\t' || line.back() == ' ' ||
                                               line.back() == '\t' || line.front() == '"' || line.back() == '"');
    return needsQuotes ? '"' + line + '"' : line;
}

}  // namespace

bool ProfileStore::load(const std::filesystem::path& path) {
    m_sections.clear();
    try {
        std::string text = readWholeTextFile(path, kMaxFileSize);
        if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // a byte-order mark some editors add
        if (!isUtf8(text)) text = utf8FromWindows1252(text);
        *this = fromText(text);
        return true;
    } catch (const FileError& error) {
        // Clearing first left the store empty; a missing file counts as success, any other
        // FileError gives false, and other exceptions reach the caller.
        return error.kind() == FileError::Kind::NotFound;
    }
}

void ProfileStore::save(const std::filesystem::path& path) const { writeFileAtomically(path, toText()); }

// Splits on LF, dropping one CR before it; a last line without LF is still read, and a final LF
// adds no empty line.
ProfileStore ProfileStore::fromText(std::string_view text) {
    ProfileStore store;
    Section* current = nullptr;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        const std::string_view line = trim(raw);
        // The name is the trimmed text before the first ], so "[ Main ] ;x" is section Main and
        // comes back from toText as [Main].
        if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string_view::npos) {
            store.m_sections.push_back({std::string(trim(line.substr(1, line.find(']') - 1))), true, {}});
            // Taken anew after each push_back, since growing m_sections would leave an older
            // pointer dangling.
            current = &store.m_sections.back();
            continue;
        }
        // Lines before the first header form one header-less section, which find and writeString
        // never match.
        if (!current) {
            store.m_sections.push_back({{}, false, {}});
            current = &store.m_sections.back();
        }
        const auto equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view{} : trim(line.substr(0, equals));
        // An entry needs an = with a non-blank key before it and no leading ; or #; every other
        // line is kept raw, untrimmed.
        const bool isEntry = !key.empty() && line.front() != ';' && line.front() != '#';
        if (isEntry)
            current->lines.push_back({std::string(key), std::string(trim(line.substr(equals + 1)))});
        else
            current->lines.push_back({{}, std::string(raw)});
    }
    return store;
}

// Every line, the last one included, ends with CR LF.
std::string ProfileStore::toText() const {
    std::string out;
    for (const Section& section : m_sections) {
        if (section.hasHeader) out += "[" + section.name + "]\r\n";
        for (const Line& line : section.lines) {
            out += line.key.empty() ? line.value : line.key + "=" + line.value;
            out += "\r\n";
        }
    }
    return out;
}

// Searches all sections of that name in file order; later duplicates of a key are never read.
const ProfileStore::Line* ProfileStore::find(std::string_view section, std::string_view key) const {
    for (const Section& s : m_sections) {
        if (!s.hasHeader || !equalsNoCase(s.name, section)) continue;
        for (const Line& line : s.lines)
            if (!line.key.empty() && equalsNoCase(line.key, key)) return &line;
    }
    return nullptr;
}

std::optional<std::string> ProfileStore::readString(std::string_view section, std::string_view key) const {
    if (const Line* line = find(section, key)) return std::string(unquoted(line->value));
    return std::nullopt;
}

std::string ProfileStore::readString(std::string_view section, std::string_view key, std::string_view fallback) const {
    return readString(section, key).value_or(std::string(fallback));
}

// Parses the stored text, quotes included, so a quoted number gives nullopt; one sign is allowed
// and a digit must follow it.
std::optional<std::uint32_t> ProfileStore::readUInt(std::string_view section, std::string_view key) const {
    const Line* line = find(section, key);
    if (!line) return std::nullopt;
    std::string_view digits = line->value;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;

    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    // Negatives may reach 2^31 and wrap modulo 2^32: "-4" gives 0x100000000 - 4 = 4294967292.
    if (magnitude > (negative ? 0x80000000ull : 0xFFFFFFFFull)) return std::nullopt;
    return static_cast<std::uint32_t>(negative ? 0x100000000ull - magnitude : magnitude);
}

void ProfileStore::writeString(std::string_view section, std::string_view key, std::string_view value) {
    auto s = std::find_if(m_sections.begin(), m_sections.end(),
                          [&](const Section& x) { return x.hasHeader && equalsNoCase(x.name, section); });
    // A missing section goes at the end of the file with the caller's spelling; push_back may move
    // the vector, so s is taken anew.
    if (s == m_sections.end()) {
        m_sections.push_back({std::string(section), true, {}});
        s = m_sections.end() - 1;
    }
    auto& lines = s->lines;
    const auto existing = std::find_if(lines.begin(), lines.end(),
                                       [&](const Line& l) { return !l.key.empty() && equalsNoCase(l.key, key); });
    if (existing != lines.end()) {
        // A value already there as written (quoted by hand where it need not be) stays as it is.
        if (unquoted(existing->value) != singleLine(value)) existing->value = storedForm(value);
        return;
    }
    // After the section's last entry, so that blank lines and comments at its end stay there.
    const auto lastEntry = std::find_if(lines.rbegin(), lines.rend(), [](const Line& l) { return !l.key.empty(); });
    // base() is just past the last entry, or the section's start when it has none: lines a=1,
    // blank, ;note get the new key right after a=1.
    lines.insert(lastEntry.base(), {std::string(key), storedForm(value)});
}

// Values outside 32 bits are stored as written, but readUInt gives nullopt for them.
void ProfileStore::writeInt(std::string_view section, std::string_view key, std::int64_t value) {
    writeString(section, key, std::to_string(value));
}

}  // namespace platform
