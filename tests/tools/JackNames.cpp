#include "tests/tools/JackNames.h"

#include <unistd.h>
#include <atomic>

namespace tests {

std::string uniqueJackName(const std::string& what) {
    static std::atomic<int> counter{0};
    return "qv-" + what + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

}  // namespace tests
