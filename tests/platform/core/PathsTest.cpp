/*
 * Checks where per-program settings and data live, and how path names are split. settingsFilePath
 * and dataFolder build their paths from XDG_CONFIG_HOME and XDG_DATA_HOME when these hold an
 * absolute path, and from HOME otherwise. They create the folder only when their second argument
 * is true. ScopedEnv changes a variable for one test and restores it at the end, so each test sees
 * the environment it set.
 */
#include "platform/core/Paths.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

// Sets (or with nullptr unsets) an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied into a string, because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was unset before is unset again, not set to an empty value.
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the guard, as string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(Paths, SettingsAndDataFollowTheXdgVariables) {
    testsupport::TempDir dir;
    const std::string config = (dir / "config").string();
    const std::string data = (dir / "data").string();
    // HOME points into the temporary folder, so the fallback paths below land there as well.
    ScopedEnv home("HOME", dir.path().c_str());
    {
        ScopedEnv configHome("XDG_CONFIG_HOME", config.c_str());
        ScopedEnv dataHome("XDG_DATA_HOME", data.c_str());
        // The settings file is named after the program with an .INI extension, inside a folder of
        // the same name. The call alone does not create that folder, as the next check shows.
        EXPECT_EQ(settingsFilePath("Kelb"), dir / "config/Kelb/Kelb.INI");
        EXPECT_EQ(dataFolder("Kelb"), dir / "data/Kelb/");
        EXPECT_FALSE(std::filesystem::exists(dir / "config/Kelb"));

        // Passing true creates the folder as well.
        settingsFilePath("Kelb", true);
        dataFolder("Kelb", true);
        EXPECT_TRUE(std::filesystem::is_directory(dir / "config/Kelb"));
        EXPECT_TRUE(std::filesystem::is_directory(dir / "data/Kelb"));
    }
    // Unset, empty and relative values all fall back to the home folder.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv configHome("XDG_CONFIG_HOME", value);
        ScopedEnv dataHome("XDG_DATA_HOME", value);
        EXPECT_EQ(settingsFilePath("Quorvix"), dir / ".config/Quorvix/Quorvix.INI");
        EXPECT_EQ(dataFolder("Quorvix"), dir / ".local/share/Quorvix/");
    }
}

TEST(Paths, NameHelpers) {
    struct Case {
        const char* path;
        const char* extension;
        const char* name;
        const char* title;
    };
    // Only the last extension is dropped from the title. A name whose only dot leads it has no
    // extension, and backslashes also separate folders. A path ending in a separator has an empty
    // name.
    const Case cases[] = {
        {"/home/a/Lab.rta", ".rta", "Lab.rta", "Lab"},
        {"/home/a.b/Lab", "", "Lab", "Lab"},
        {"Lab.Project.tzz", ".tzz", "Lab.Project.tzz", "Lab.Project"},
        {"/home/a/.hidden", "", ".hidden", ".hidden"},
        {"C:\\Cal\\Mic.txt", ".txt", "Mic.txt", "Mic"},
        {"/home/a/", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fileExtension(c.path), c.extension);
        EXPECT_EQ(fileName(c.path), c.name);
        EXPECT_EQ(fileTitle(c.path), c.title);
    }
}

}  // namespace
}  // namespace platform
