#pragma once
// The openbox window manager on a test's X display, ended with the object. With
// MaximiseEveryWindow it runs on a configuration of its own under which every window is
// maximised as it appears, as tiling window managers and many desktops' rules do.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <optional>
#include <string>

namespace testsupport {

enum class OpenboxRules { Defaults, MaximiseEveryWindow };

class Openbox {
public:
    // Starts openbox on `display` (":N") and waits up to a minute until it has taken the
    // display, starting it again when it ended before.
    Openbox(const std::string& display, OpenboxRules rules);
    bool running() const { return m_running; }

private:
    TempDir m_config;
    std::optional<tests::TiedChild> m_process;
    bool m_running = false;
};

}  // namespace testsupport
