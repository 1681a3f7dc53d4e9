#pragma once
// The settings file: an INI file of [Section] headers and key=value lines.
// Sections and keys keep their spelling and order; lookups ignore ASCII case;
// the same key may stand in several sections. Lines that are neither (comments,
// malformed text) are ignored when reading and written back as they were.
// Integers are read as unsigned 32-bit values, the way the settings were
// always stored. A string value is read without one pair of enclosing double
// quotes and written with them when it starts or ends with a blank or a
// quote, so every string comes back as it was written. The whole file is
// written in one go, atomically.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileStore {
public:
    // Reads the file. A missing file gives an empty store and true; a file
    // that cannot be read (or is larger than a settings file can be) gives an
    // empty store and false. A file that is not UTF-8 is taken as Windows-1252.
    bool load(const std::filesystem::path& path);
    // Writes the whole store, replacing the file only once every byte is
    // written; throws platform::FileError on failure.
    void save(const std::filesystem::path& path) const;

    static ProfileStore fromText(std::string_view text);
    // The file's text: CR LF line ends, as the profile functions of Windows write.
    std::string toText() const;

    std::optional<std::string> readString(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // The value as an unsigned 32-bit integer: "4294967295" stays so, "-4" is
    // 4294967292. Missing keys and values that are not whole numbers in the
    // 32-bit range give nullopt.
    std::optional<std::uint32_t> readUInt(std::string_view section, std::string_view key) const;

    // Sets the value of an existing key (keeping its spelling), or appends the
    // key to its section, or the section to the file. Line breaks in the
    // value become blanks, so one value never spills into another line.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, std::int64_t value);

private:
    struct Line {
        std::string key;  // empty: a line kept verbatim in `value`
        std::string value;
    };
    struct Section {
        std::string name;  // empty for the lines before the first header
        bool hasHeader = true;
        std::vector<Line> lines;
    };

    const Line* find(std::string_view section, std::string_view key) const;

    std::vector<Section> m_sections;
};

}  // namespace platform
