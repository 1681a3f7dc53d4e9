#include "tests/tools/JackTestClient.h"

#include <jack/jack.h>

namespace tests {

JackTestClient::JackTestClient(const std::string& serverName) {
    jack_status_t status{};
    m_client = jack_client_open("quorvix-test-probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                &status, serverName.c_str());
}

JackTestClient::~JackTestClient() {
    if (m_client) jack_client_close(m_client);
}

std::vector<std::string> JackTestClient::ports(const std::string& pattern) const {
    std::vector<std::string> names;
    if (!m_client) return names;
    const char** found = jack_get_ports(m_client, pattern.c_str(), nullptr, 0);
    if (!found) return names;
    for (const char** name = found; *name; ++name) names.emplace_back(*name);
    jack_free(found);
    return names;
}

bool JackTestClient::connect(const std::string& source, const std::string& destination) {
    return m_client && jack_connect(m_client, source.c_str(), destination.c_str()) == 0;
}

bool JackTestClient::connectLoopback(const std::string& client) {
    const auto outputs = ports("^" + client + ":out_");
    const auto inputs = ports("^" + client + ":in_");
    if (outputs.size() != 1 || inputs.size() != 2) return false;
    for (const std::string& input : inputs)
        if (!connect(outputs[0], input)) return false;
    return true;
}

int JackTestClient::sampleRate() const { return m_client ? static_cast<int>(jack_get_sample_rate(m_client)) : 0; }

}  // namespace tests
