#include "platform/core/Paths.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are ignored, as the base-directory rules ask), else the default below home.
std::filesystem::path xdgFolder(const char* variable, const char* defaultBelowHome) {
    if (const char* value = std::getenv(variable); value && *value == '/') return value;
    return homeFolder() / defaultBelowHome;
}

std::filesystem::path programFolder(const char* variable, const char* defaultBelowHome, std::string_view programName,
                                    bool createFolder) {
    std::filesystem::path folder = xdgFolder(variable, defaultBelowHome) / std::string(programName);
    if (createFolder) {
        std::error_code ignored;  // whoever writes into the folder reports the failure
        std::filesystem::create_directories(folder, ignored);
    }
    return folder;
}

// Old paths stored by the program may carry backslashes; both separate names.
std::string_view lastName(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::filesystem::path settingsFilePath(std::string_view programName, bool createFolder) {
    return programFolder("XDG_CONFIG_HOME", ".config", programName, createFolder) / (std::string(programName) + ".INI");
}

std::filesystem::path dataFolder(std::string_view programName, bool createFolder) {
    // The trailing empty element gives the folder its final separator.
    return programFolder("XDG_DATA_HOME", ".local/share", programName, createFolder) / "";
}

std::string fileExtension(std::string_view path) {
    const std::string_view name = lastName(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return std::string(name.substr(dot));
}

std::string fileName(std::string_view path) { return std::string(lastName(path)); }

std::string fileTitle(std::string_view path) {
    const std::string_view name = lastName(path);
    return std::string(name.substr(0, name.size() - fileExtension(name).size()));
}

}  // namespace platform
