#pragma once
// A locale that writes numbers with a decimal comma, in force for one scope,
// as a German or French desktop puts it in force through the UI toolkit's
// setlocale(LC_ALL, ""): an installed one, or else a minimal one with only
// its number category, built once per process.

#include <string>

namespace testsupport {

class ScopedCommaLocale {
public:
    ScopedCommaLocale();
    ~ScopedCommaLocale();  // back to "C"
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    // False when no such locale could be had (the test fails: setup.sh generates one).
    bool active() const { return m_active; }

private:
    bool m_active = false;
};

}  // namespace testsupport
