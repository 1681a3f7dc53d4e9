#pragma once
// A JACK server with the dummy driver, started by a test that needs a rate
// other than the shared server's (or a server to itself), and stopped when
// the object goes.
//
// The server never outlives the test: it is stopped by the destructor, and it
// is killed by the kernel when the thread that made it ends in any other way
// (a crash, SIGKILL, a ctest time-out). So make it on the test's own thread,
// not on a helper thread that ends before the object does.

#include <sys/types.h>
#include <string>

namespace tests {

class JackDummyServer {
public:
    // Starts `jackd -n name -d dummy -r sampleRate -p framesPerPeriod` and
    // waits (up to a generous deadline) until a client can connect to it.
    JackDummyServer(std::string name, int sampleRate, int framesPerPeriod = 1024);
    ~JackDummyServer();
    JackDummyServer(const JackDummyServer&) = delete;
    JackDummyServer& operator=(const JackDummyServer&) = delete;

    bool running() const { return m_running; }
    const std::string& name() const { return m_name; }
    pid_t pid() const { return m_pid; }  // -1 when it could not start or ended before it came up

private:
    bool reapedWithin(double seconds);

    std::string m_name;
    pid_t m_pid = -1;
    bool m_running = false;
};

// Deletes what a server of this name leaves in JACK's folder when it was
// killed: its socket and semaphores (a server that stops in order removes
// them itself).
void removeJackServerLeftovers(const std::string& name);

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
