#pragma once
// Where the program keeps its files, and the path helpers the framework offers.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// $XDG_CONFIG_HOME/<Program>/<Program>.INI, with ~/.config when the variable
// is unset or empty. With createFolder the folder is made (errors are left to
// the writer of the file, which reports them).
std::filesystem::path settingsFilePath(std::string_view programName, bool createFolder = false);

// $XDG_DATA_HOME/<Program>/ (~/.local/share when unset or empty): the place of
// the calibration files.
std::filesystem::path dataFolder(std::string_view programName, bool createFolder = false);

// The user's home folder ($HOME, else the account's); "." when there is none.
std::filesystem::path homeFolder();

// "C:/x/Lab.Project.rta" -> ".rta"; "" when the name has no dot (a dot that
// starts the name, ".hidden", is no extension).
std::string fileExtension(std::string_view path);
// The name without folder: "/x/Lab.rta" -> "Lab.rta".
std::string fileName(std::string_view path);
// The name without folder and extension: "/x/Lab.rta" -> "Lab".
std::string fileTitle(std::string_view path);

}  // namespace platform
