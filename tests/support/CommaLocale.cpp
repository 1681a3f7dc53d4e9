/*
 * Finds a locale that writes a decimal comma once per process and puts it in force for a scope. It
 * tries a few installed names first; failing those, it builds a minimal one with localedef in a
 * temporary folder and points LOCPATH at that folder. The constructor takes every category from
 * the environment and then only the number category from that locale. The destructor puts every
 * category back to "C".
 */
#include "tests/support/CommaLocale.h"

#include "tests/support/TempDir.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace testsupport {
namespace {

// Builds "xx_XX.UTF-8" with a comma for the decimal point in a folder of its own.
std::string BuildMinimalLocale(std::unique_ptr<TempDir>& folder) {
    folder = std::make_unique<TempDir>();
    const auto source = *folder / "comma";
    std::ofstream(source) << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
    const std::string command = "localedef -c -i '" + source.string() + "' -f UTF-8 '" +
                                (*folder / "xx_XX.UTF-8").string() + "' >/dev/null 2>&1";
    // -1 only means no shell could be run; a failed localedef shows up below, when setlocale finds
    // nothing and the name comes back empty.
    if (std::system(command.c_str()) == -1) return {};
    // This must come before setlocale so that the lookup searches the new folder for the built
    // name.
    setenv("LOCPATH", folder->path().c_str(), 1);
    return std::setlocale(LC_NUMERIC, "xx_XX.UTF-8") ? "xx_XX.UTF-8" : "";
}

const std::string& CommaLocaleName() {
    static std::unique_ptr<TempDir> folder;  // lives as long as the process may use the locale
    static const std::string name = [] {
        for (const char* installed : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, installed)) return std::string(installed);
        return BuildMinimalLocale(folder);
    }();
    // Each candidate tried above switched LC_NUMERIC, so the process is back on "C" before any
    // scope takes the locale.
    std::setlocale(LC_NUMERIC, "C");
    return name;
}

}  // namespace

ScopedCommaLocale::ScopedCommaLocale() {
    const std::string& name = CommaLocaleName();
    if (name.empty()) return;
    // The other categories come from the environment first, and only the number category is then
    // overridden.
    std::setlocale(LC_ALL, "");
    m_active = std::setlocale(LC_NUMERIC, name.c_str()) != nullptr;
}

ScopedCommaLocale::~ScopedCommaLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace testsupport
