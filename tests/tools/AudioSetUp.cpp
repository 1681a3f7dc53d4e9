#include "tests/tools/AudioSetUp.h"

#include <cstdlib>
#include <string_view>

namespace tests {

const char* jackTestServer() {
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    return server && *server ? server : nullptr;
}

bool audioTestsOptedOut() {
    const char* optOut = std::getenv("QUORVIX_NO_JACK");
    return optOut && std::string_view(optOut) == "1";
}

}  // namespace tests
