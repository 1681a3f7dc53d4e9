#pragma once
// A JACK server with the dummy driver, started by a test that needs a rate
// other than the shared server's (or a server to itself), and stopped when
// the object goes.
//
// The server never outlives the test: it is stopped by the destructor, and it
// is killed by the kernel when the thread that made it ends in any other way
// (a crash, SIGKILL, a ctest time-out). So make it on the test's own thread,
// not on a helper thread that ends before the object does.
//
// JACK keeps at most eight servers per machine (tests/tools/JackServerRegistry.h),
// shared by every test run on it: a start that fails frees the slots of dead
// servers and tries again until a generous deadline.

#include <sys/types.h>
#include <chrono>
#include <string>

namespace tests {

class JackDummyServer {
public:
    // Starts `jackd -S -n name -d dummy -r sampleRate -p framesPerPeriod` and
    // waits until a client can connect to it.
    JackDummyServer(std::string name, int sampleRate, int framesPerPeriod = 1024);
    ~JackDummyServer();
    JackDummyServer(const JackDummyServer&) = delete;
    JackDummyServer& operator=(const JackDummyServer&) = delete;

    bool running() const { return m_running; }
    // Not running because live servers held every slot of the machine until
    // the deadline: the machine is busy, not broken (tests skip then).
    bool slotsBusy() const { return m_slotsBusy; }
    const std::string& name() const { return m_name; }
    pid_t pid() const { return m_pid; }  // -1 when it could not start or ended before it came up

    // What a server does to its clients when it goes away or hangs: ends in
    // order now (SIGTERM, waited for), or stops answering (SIGSTOP) until it
    // is let go on (SIGCONT). The destructor lets a stopped server go on first.
    void end();
    void freeze();
    void thaw();

private:
    bool startOnce(int sampleRate, int framesPerPeriod, std::chrono::duration<double> limit);

    std::string m_name;
    pid_t m_pid = -1;
    bool m_running = false, m_slotsBusy = false, m_frozen = false;
};

// Frees what killed servers and clients hold: the registry slots of servers
// (a server started under each such name takes the slot over, then stops in
// order) and their sockets and semaphores in JACK's folder, with those of
// every client or server named by uniqueJackName whose process has ended. A
// server that died only just holds its slot until it has been reaped.
void reclaimDeadJackServers();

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
