#pragma once
// Whole files as text, for tests that check what a program wrote.

#include <filesystem>
#include <string>

namespace testsupport {

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace testsupport
