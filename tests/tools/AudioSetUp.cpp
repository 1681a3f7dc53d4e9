/*
 * Reads the test JACK server from the environment and applies the shared set-up rule, using JACK's
 * variable and the opt-out flag.
 */
#include "tests/tools/AudioSetUp.h"

#include <cstdlib>

namespace tests {

const char* jackTestServer() {
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    return server && *server ? server : nullptr;
}

void expectTheAudioSetUpRule(const std::string& filter) {
    testsupport::expectTheSetUpRule(filter, {"JACK_DEFAULT_SERVER="}, "QUORVIX_NO_JACK");
}

}  // namespace tests
