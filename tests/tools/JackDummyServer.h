#pragma once
// A JACK server with the dummy driver, started by a test that needs a rate
// other than the shared server's, and stopped when the object goes.

#include <sys/types.h>
#include <string>

namespace tests {

class JackDummyServer {
public:
    JackDummyServer(std::string name, int sampleRate, int framesPerPeriod = 1024);
    ~JackDummyServer();
    JackDummyServer(const JackDummyServer&) = delete;
    JackDummyServer& operator=(const JackDummyServer&) = delete;

    bool running() const { return m_running; }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    pid_t m_pid = -1;
    bool m_running = false;
};

// Points JACK_DEFAULT_SERVER at another server for the life of the object.
class ScopedJackServer {
public:
    explicit ScopedJackServer(const std::string& name);
    ~ScopedJackServer();

private:
    std::string m_previous;
    bool m_hadPrevious = false;
};

}  // namespace tests
