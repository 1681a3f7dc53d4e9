#pragma once
// A JACK client of a test process with audio ports and a process callback,
// under a name no other process uses; what the jig and the tests' stand-ins
// for the program are built on. Make it the last member of its owner, so that
// it stops the callback before the owner's other members go.

#include <cstdint>
#include <string>

struct _jack_client;
struct _jack_port;

namespace tests {

// Opens a client of exactly `name` on `serverName`, never starting a server;
// null when that fails (no such server, or the name in use).
_jack_client* openJackClient(const std::string& name, const std::string& serverName);

class JackAudioClient {
public:
    using Process = int (*)(std::uint32_t frames, void* context);

    // Opens a client named uniqueJackName(`what`) on `serverName`.
    JackAudioClient(const std::string& serverName, const std::string& what);
    ~JackAudioClient();  // stops the callback, closes the client: its ports go
    JackAudioClient(const JackAudioClient&) = delete;
    JackAudioClient& operator=(const JackAudioClient&) = delete;

    bool open() const { return m_client != nullptr; }
    const std::string& name() const { return m_name; }
    int sampleRate() const;  // 0 when not open

    // An audio port "name:port"; null when not open or refused.
    _jack_port* addPort(const char* port, bool input);
    // Starts calling `process` with `context` on JACK's real-time thread.
    bool activate(Process process, void* context);
    bool active() const { return m_active; }
    // Connects two ports by their full names.
    bool connect(const std::string& source, const std::string& destination);

private:
    static int Forward(std::uint32_t frames, void* self);

    std::string m_name;
    _jack_client* m_client = nullptr;
    bool m_active = false;
    Process m_process = nullptr;
    void* m_context = nullptr;
};

}  // namespace tests
