/*
 * Wraps one JACK client belonging to the test. ports() lists the server's ports by regular
 * expression, programPorts() picks a program's one output and two inputs out of that list, and
 * connect() or connectLoopback() wires them. Every call checks m_client first, so a client that
 * did not open yields empty lists, no ports and false.
 */
#include "tests/tools/JackTestClient.h"

#include "tests/tools/JackAudioClient.h"
#include "tests/tools/JackNames.h"

#include <jack/jack.h>

namespace tests {

JackTestClient::JackTestClient(const std::string& serverName)
    : m_name(uniqueJackName("probe")), m_client(openJackClient(m_name, serverName)) {}

// Closes only a client that opened; copying is deleted, so the handle is closed exactly once.
JackTestClient::~JackTestClient() {
    if (m_client) jack_client_close(m_client);
}

std::vector<std::string> JackTestClient::ports(const std::string& pattern) const {
    std::vector<std::string> names;
    if (!m_client) return names;
    // jack_get_ports gives a null-terminated array that must be freed with jack_free, or null when
    // no port matches.
    const char** found = jack_get_ports(m_client, pattern.c_str(), nullptr, 0);
    if (!found) return names;
    for (const char** name = found; *name; ++name) names.emplace_back(*name);
    jack_free(found);
    return names;
}

bool JackTestClient::connect(const std::string& source, const std::string& destination) {
    return m_client && jack_connect(m_client, source.c_str(), destination.c_str()) == 0;
}

std::optional<ProgramPorts> JackTestClient::programPorts(const std::string& client) const {
    // Both ends are anchored, so a client whose name merely begins with `client`, or a port like
    // out_1x, does not match.
    const auto outputs = ports("^" + client + ":out_[0-9]+$");
    auto inputs = ports("^" + client + ":in_[0-9]+$");
    if (outputs.size() != 1 || inputs.size() != 2) return std::nullopt;
    // Each new stream numbers its ports on (in_2, in_3, ..., in_10): order by number.
    const auto number = [](const std::string& port) { return std::stoi(port.substr(port.rfind('_') + 1)); };
    // With exactly two inputs, one numeric comparison sorts them: in_10 against in_9 compares 10 >
    // 9 and swaps, where text order would put in_10 first.
    if (number(inputs[0]) > number(inputs[1])) std::swap(inputs[0], inputs[1]);
    return ProgramPorts{outputs[0], inputs[0], inputs[1]};
}

bool JackTestClient::connectLoopback(const std::string& client) {
    const auto program = programPorts(client);
    // Stops at the first failed connection, so a false result may still leave the left input
    // wired.
    return program && connect(program->output, program->left) && connect(program->output, program->right);
}

int JackTestClient::sampleRate() const { return m_client ? static_cast<int>(jack_get_sample_rate(m_client)) : 0; }

}  // namespace tests
