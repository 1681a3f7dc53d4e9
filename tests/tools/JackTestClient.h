#pragma once
// A JACK client of the test itself, on a named server: lists the ports of
// other clients and connects them (the loopback of the audio tests).

#include <string>
#include <vector>

struct _jack_client;

namespace tests {

class JackTestClient {
public:
    explicit JackTestClient(const std::string& serverName);
    ~JackTestClient();
    JackTestClient(const JackTestClient&) = delete;
    JackTestClient& operator=(const JackTestClient&) = delete;

    bool connected() const { return m_client != nullptr; }
    // Full names of the ports whose name matches the regular expression.
    std::vector<std::string> ports(const std::string& pattern) const;
    bool connect(const std::string& source, const std::string& destination);
    int sampleRate() const;  // 0 when not connected
    // Wires `client`'s one output port to each of its input ports, so that
    // what it plays comes back; false unless there was one output and two inputs.
    bool connectLoopback(const std::string& client);

private:
    _jack_client* m_client = nullptr;
};

}  // namespace tests
