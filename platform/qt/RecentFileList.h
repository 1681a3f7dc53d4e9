#pragma once
// The File menu's list of recently opened files, newest first, kept in the settings
// file's "Recent File List" section as "File1" to "FileN".

#include "platform/core/ProfileStore.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RecentFileList {
public:
    static constexpr std::string_view kSection = "Recent File List";

    explicit RecentFileList(std::size_t capacity) : m_capacity(capacity) {}

    std::size_t capacity() const { return m_capacity; }
    const std::vector<std::string>& entries() const { return m_entries; }

    // Reads File1..FileN; empty and repeated entries are skipped.
    void load(const ProfileStore& profile);
    // Writes the entries as File1, File2, ...; keys of slots the list no longer fills are
    // emptied, and a list that was never used adds nothing to the file.
    void save(ProfileStore& profile) const;

    // Puts `path` (made absolute) first; an earlier entry of the same file moves up and
    // the oldest entry falls off a full list.
    void add(std::string_view path);
    void remove(std::size_t index);

    // The menu text of entry `index`: "&2 /home/me/Lab.rta", a long path shortened in its
    // middle ("&1 /home/.../Speakers/Lab.rta") and "&" kept from standing for a mnemonic.
    std::string menuText(std::size_t index) const;

private:
    static std::string keyFor(std::size_t index);

    std::size_t m_capacity;
    std::vector<std::string> m_entries;
};

}  // namespace platform
