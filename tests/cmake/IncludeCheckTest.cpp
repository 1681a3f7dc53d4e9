// The include check that runs with every build, tried on a small project of
// three layers made with quorvix_library: each spelling of an include is fed
// to the check target the build runs before a library, and an include added
// after a build stops the next one.

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct Outcome {
    bool ok = false;
    std::string output;
};

Outcome Run(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) outcome.output += buffer;
    outcome.ok = pclose(pipe) == 0;
    return outcome;
}

// platform/core at the bottom, memories on it (both free of Qt; memories/files
// is a library of its own that memories does not build on), shell on top.
class LayeredProject {
public:
    LayeredProject() {
        Write("CMakeLists.txt",
              "cmake_minimum_required(VERSION 3.25)\n"
              "project(Layers CXX)\n"
              "include(QuorvixLibrary)\n"
              "find_package(Qt6 REQUIRED COMPONENTS Core)\n"
              "add_subdirectory(platform/core)\n"
              "add_subdirectory(memories)\n"
              "add_subdirectory(memories/files)\n"
              "add_subdirectory(shell)\n");
        Write("platform/core/CMakeLists.txt", "quorvix_library(NAME platform_core NO_QT)\n");
        Write("platform/core/Text.h", "#pragma once\nint Text();\n");
        Write("platform/core/Text.cpp", "#include \"platform/core/Text.h\"\nint Text() { return 1; }\n");
        Write("memories/CMakeLists.txt", "quorvix_library(NAME memories NO_QT EXCLUDE files DEPS platform_core)\n");
        Write("memories/Doc.h", "#pragma once\nint Doc();\n");
        Write("memories/Doc.cpp", "#include \"memories/Doc.h\"\nint Doc() { return 2; }\n");
        Write("memories/Probe.h", "#pragma once\n");
        Write("memories/files/CMakeLists.txt", "quorvix_library(NAME memory_files NO_QT DEPS memories)\n");
        Write("memories/files/Reader.h", "#pragma once\n");
        Write("shell/CMakeLists.txt", "quorvix_library(NAME shell DEPS memories Qt6::Core)\n");
        Write("shell/App.h", "#pragma once\nint App();\n");
        Write("shell/App.cpp", "#include \"shell/App.h\"\nint App() { return 3; }\n");
        Write("shell/Probe.h", "#pragma once\n");
        configured = Run(std::string(CMAKE_PROGRAM) + " -S " + Source() + " -B " + BuildDir().string() + " -G '" +
                         CMAKE_GENERATOR_NAME + "' -DCMAKE_MODULE_PATH=" QUORVIX_CMAKE_MODULES);
    }

    // Writes `file` of the project's sources.
    void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((m_dir / "src" / file).parent_path());
        std::ofstream(m_dir / "src" / file) << text;
    }
    // Builds `target` (everything when empty).
    Outcome Build(const std::string& target) {
        return Run(std::string(CMAKE_PROGRAM) + " --build " + BuildDir().string() +
                   (target.empty() ? "" : " --target " + target));
    }
    std::filesystem::path BuildDir() const { return m_dir / "build"; }

    Outcome configured;

private:
    std::string Source() const { return (m_dir / "src").string(); }
    testsupport::TempDir m_dir;
};

TEST(IncludeCheck, EverySpellingOfAnIncludeIsJudgedByTheFileItReaches) {
    LayeredProject project;
    ASSERT_TRUE(project.configured.ok) << project.configured.output;

    struct Case {
        const char* library;
        const char* line;
        bool refused;
    };
    const Case cases[] = {
        // A layer above, however it is spelled.
        {"memories", "#include \"shell/App.h\"", true},
        {"memories", "#include <shell/App.h>", true},
        {"memories", "#include \"../shell/App.h\"", true},
        {"memories", "#include \"./../shell/App.h\"", true},
        {"memories", "#include \"files/../../shell/App.h\"", true},
        {"memories", "#include <memories/../shell/App.h>", true},
        {"memories", "  #  include\t\"shell/App.h\"", true},
        // A subfolder that is a library of its own, above this one.
        {"memories", "#include \"memories/files/Reader.h\"", true},
        {"memories", "#include \"files/Reader.h\"", true},
        // Qt in a library that stays free of it.
        {"memories", "#include <QString>", true},
        {"memories", "#include <QtCore/QString>", true},
        {"memories", "#include <qstring.h>", true},
        {"memories", "#include \"QtCore/qstring.h\"", true},
        // Its own folder, the layers below it, and the system's headers.
        {"memories", "#include \"Doc.h\"", false},
        {"memories", "#include \"memories/Doc.h\"", false},
        {"memories", "#include \"platform/core/Text.h\"", false},
        {"memories", "#include <platform/core/Text.h>", false},
        {"memories", "#include \"../platform/core/Text.h\"", false},
        {"memories", "#include <vector>", false},
        {"memories", "// #include \"shell/App.h\"", false},
        {"shell", "#include \"memories/Doc.h\"", false},
        {"shell", "#include <QString>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.library) + ": " + c.line);
        const std::string probe = std::string(c.library) + "/Probe.h";
        project.Write(probe, std::string("#pragma once\n") + c.line + "\n");
        const Outcome check = project.Build(std::string(c.library) + "_includes");
        EXPECT_EQ(check.ok, !c.refused) << check.output;
        const std::string line = c.line;
        const std::string named = probe + ": #include " + line.substr(line.find_first_of("<\""));
        if (c.refused) {
            EXPECT_NE(check.output.find(named), std::string::npos) << check.output;
        }
    }
}

TEST(IncludeCheck, AnIncludeAddedAfterABuildStopsTheNextOneBeforeTheLibraryBuilds) {
    LayeredProject project;
    ASSERT_TRUE(project.configured.ok) << project.configured.output;
    ASSERT_TRUE(project.Build("").ok);

    project.Write("memories/Doc.cpp",
                  "#include \"memories/Doc.h\"\n#include \"shell/App.h\"\nint Doc() { return App(); }\n");
    std::filesystem::remove(project.BuildDir() / "memories/libmemories.a");
    const Outcome build = project.Build("");
    EXPECT_FALSE(build.ok);
    EXPECT_NE(build.output.find("memories/Doc.cpp: #include \"shell/App.h\" reaches shell/App.h, but memories may "
                                "include only from memories, platform/core"),
              std::string::npos)
        << build.output;
    EXPECT_FALSE(std::filesystem::exists(project.BuildDir() / "memories/libmemories.a"));

    project.Write("memories/Doc.cpp", "#include \"memories/Doc.h\"\nint Doc() { return 2; }\n");
    EXPECT_TRUE(project.Build("").ok);
}

}  // namespace
