/*
 * Builds per-process JACK names from a prefix, the process id and a counter, and recovers the
 * process id from such names.
 */
#include "tests/tools/JackNames.h"

#include <unistd.h>
#include "platform/core/NumberText.h"

#include <atomic>

namespace tests {

std::string uniqueJackName(const std::string& what) {
    static std::atomic<int> counter{0};
    return "qv-" + what + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

pid_t processOfJackName(const std::string& name) {
    if (!name.starts_with("qv-")) return 0;
    const size_t counter = name.rfind('-');
    // Traced with "qv-jig-1234-5": the last '-' ends the id, the '-' before it starts the id, and
    // the result is 1234.
    if (counter <= 3) return 0;
    const size_t start = name.rfind('-', counter - 1);
    if (start == std::string::npos || start < 3) return 0;  // "qv-<what>" comes first
    const auto value = platform::parseInt(name.substr(start + 1, counter - start - 1));
    return value && *value > 0 ? *value : 0;
}

}  // namespace tests
