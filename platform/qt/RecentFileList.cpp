#include "platform/qt/RecentFileList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::string absolutePath(std::string_view path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    return error ? std::string(path) : absolute.lexically_normal().string();
}

}  // namespace

std::string RecentFileList::keyFor(std::size_t index) { return "File" + std::to_string(index + 1); }

void RecentFileList::load(const ProfileStore& profile) {
    m_entries.clear();
    for (std::size_t i = 0; i < m_capacity; ++i) {
        const std::string path = profile.readString(kSection, keyFor(i), "");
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
    if (path.empty() || m_capacity == 0) return;
    const std::string entry = absolutePath(path);
    std::erase(m_entries, entry);
    m_entries.insert(m_entries.begin(), entry);
    if (m_entries.size() > m_capacity) m_entries.resize(m_capacity);
}

void RecentFileList::remove(std::size_t index) {
    if (index < m_entries.size()) m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace platform
