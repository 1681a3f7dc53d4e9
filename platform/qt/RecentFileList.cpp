/*
 * Keeps the recent-file list as a vector of absolute paths, newest first, holding at most the
 * capacity given at construction. load rebuilds it from the profile's File1..FileN keys, add and
 * remove change it only in memory, and save writes it back, so the settings see a change only
 * after save. menuText turns one entry into its numbered, shortened menu label.
 */
#include "platform/qt/RecentFileList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// On a filesystem error the path comes back as given, so add still records it. Otherwise, from
// /home/me, "a/../b.rta" becomes "/home/me/b.rta", so two spellings of one file compare equal in
// add's erase.
std::string absolutePath(std::string_view path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    return error ? std::string(path) : absolute.lexically_normal().string();
}

}  // namespace

// Keys are one-based: index 0 gives "File1".
std::string RecentFileList::keyFor(std::size_t index) { return "File" + std::to_string(index + 1); }

void RecentFileList::load(const ProfileStore& profile) {
    m_entries.clear();
    for (std::size_t i = 0; i < m_capacity; ++i) {
        const std::string path = profile.readString(kSection, keyFor(i), "");
        // The first occurrence of a repeated path wins, so a file stored as both File1 and File3
        // loads once, at its newer place. load does not normalise paths as add does.
        if (!path.empty() && std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end())
            m_entries.push_back(path);
    }
}

void RecentFileList::save(ProfileStore& profile) const {
    for (std::size_t i = 0; i < m_capacity; ++i) {
        const std::string key = keyFor(i);
        if (i < m_entries.size())
            profile.writeString(kSection, key, m_entries[i]);
        else if (profile.readString(kSection, key))
            profile.writeString(kSection, key, "");  // clears an entry the list no longer has
    }
}

void RecentFileList::add(std::string_view path) {
    // A zero-capacity list always stays empty.
    if (path.empty() || m_capacity == 0) return;
    const std::string entry = absolutePath(path);
    // Erasing before inserting moves an existing entry to the top instead of listing it twice.
    // With capacity 4 and four entries, a new path makes five, and resize drops the last, oldest
    // one.
    std::erase(m_entries, entry);
    m_entries.insert(m_entries.begin(), entry);
    if (m_entries.size() > m_capacity) m_entries.resize(m_capacity);
}

namespace {

constexpr std::size_t kLongestMenuPath = 48;

// "/home/me/a/b/c/Speakers/Lab.rta" -> "/home/.../Speakers/Lab.rta" when it is too long.
std::string shortened(const std::string& path) {
    // With a 48-character limit, an over-long path keeps its root and first folder and ends with
    // the parent folder and file name. If even that is too long, only ".../" and the file name
    // remain.
    if (path.size() <= kLongestMenuPath) return path;
    const std::filesystem::path p(path);
    const std::filesystem::path below = p.relative_path();
    const std::string head = p.root_path().string() + (below.empty() ? std::string() : below.begin()->string());
    const std::string tail = (p.parent_path().filename() / p.filename()).string();
    if (head.size() + tail.size() + 5 > kLongestMenuPath) return ".../" + p.filename().string();
    return head + "/.../" + tail;
}

}  // namespace

std::string RecentFileList::menuText(std::size_t index) const {
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (const char c : shortened(m_entries.at(index))) {
        // Doubling '&' keeps Qt from reading it as a mnemonic marker. "R&D.rta" is shown as
        // "R&&D.rta".
        if (c == '&') text += '&';
        text += c;
    }
    return text;
}

void RecentFileList::remove(std::size_t index) {
    if (index < m_entries.size()) m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace platform
