/*
 * Chooses the path a file dialog opens at, and remembers per file kind the folder of each file the
 * user chose, in one instance made on first use. StartPath takes an absolute initial name when it
 * or its parent is an existing folder. Otherwise it tries the remembered folder for the kind, then
 * the project file's folder, then the home folder.
 */
#include "platform/core/FileDialogPlaces.h"

#include "platform/core/Paths.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace platform {
namespace {

bool IsFolder(const std::filesystem::path& path) {
    // The error code keeps the filesystem call from throwing; a missing or unreadable path counts
    // as no folder.
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_directory(path, ignored);
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::string fileDialogKind(const FileDialogRequest& request) {
    std::string extension = request.defaultExtension;
    if (extension.empty()) {
        // For example, a filter "Data|*.dvr" with no default extension gives the kind "dvr".
        const std::vector<FileFilter> entries = parseFileFilter(request.filter);
        if (!entries.empty()) extension = filterExtension(entries.front());
    }
    if (extension.starts_with('.')) extension.erase(0, 1);
    return LowerCase(std::move(extension));
}

std::string FileDialogPlaces::StartPath(const FileDialogRequest& request) const {
    const std::filesystem::path given(request.initialFileName);
    if (given.is_absolute() && (IsFolder(given) || IsFolder(given.parent_path()))) return request.initialFileName;

    std::filesystem::path folder;
    if (const auto last = m_lastFolders.find(fileDialogKind(request)); last != m_lastFolders.end())
        folder = last->second;
    // The project callback may be unset; an untitled project's empty path has an empty parent,
    // which fails the check.
    if (!IsFolder(folder) && m_projectPath) folder = std::filesystem::path(m_projectPath()).parent_path();
    if (!IsFolder(folder)) folder = homeFolder();
    const std::string name = fileName(request.initialFileName);
    return name.empty() ? folder.string() : (folder / name).string();
}

void FileDialogPlaces::Remember(const FileDialogRequest& request, const std::string& path) {
    // A relative path is resolved against the current directory; a later choice of the same kind
    // replaces the earlier folder.
    m_lastFolders[fileDialogKind(request)] = std::filesystem::absolute(path).parent_path();
}

FileDialogPlaces& fileDialogPlaces() {
    static FileDialogPlaces places;
    return places;
}

}  // namespace platform
