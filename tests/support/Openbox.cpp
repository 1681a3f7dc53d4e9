#include "tests/support/Openbox.h"

#include "tests/support/WaitFor.h"

#include <cstdlib>
#include <fstream>
#include <vector>

namespace testsupport {
namespace {

using namespace std::chrono_literals;

constexpr const char* kMaximiseEveryWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application class="*">
      <maximized>yes</maximized>
    </application>
  </applications>
</openbox_config>
)";

// The window manager has taken the display once the root window names it.
bool windowManagerRunning(const std::string& display) {
    const std::string command =
        "xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
    return std::system(command.c_str()) == 0;
}

}  // namespace

Openbox::Openbox(const std::string& display, OpenboxRules rules) {
    std::vector<std::string> argv{"openbox"};
    if (rules == OpenboxRules::MaximiseEveryWindow) {
        std::ofstream(m_config / "rc.xml") << kMaximiseEveryWindow;
        argv.insert(argv.end(), {"--config-file", (m_config / "rc.xml").string()});
    }
    // A loaded machine can take long to start it; one that ended before it took the display
    // (as a start can fail) is started again, twice at most.
    for (int attempt = 0; attempt < 3 && !m_running; ++attempt) {
        m_process.emplace(argv, std::vector<std::string>{"DISPLAY=" + display});
        if (!m_process->started()) return;
        waitFor([&] { return windowManagerRunning(display) || m_process->exited(); }, 60s, sleeping(20ms));
        m_running = windowManagerRunning(display);
    }
}

}  // namespace testsupport
