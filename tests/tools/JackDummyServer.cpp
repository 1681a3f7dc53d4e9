#include "tests/tools/JackDummyServer.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/WaitFor.h"
#include "tests/tools/JackNames.h"
#include "tests/tools/JackServerRegistry.h"
#include "tests/tools/JackTestClient.h"

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

namespace tests {
namespace {

constexpr std::chrono::seconds kStartTime(120);  // long enough for other test runs to free a slot
constexpr std::chrono::seconds kStopTime(10);
constexpr auto kRetryPause = std::chrono::milliseconds(250);
constexpr const char* kJackFolder = "/dev/shm";  // where this JACK keeps its sockets and semaphores

bool processEnded(pid_t pid) { return pid > 0 && kill(pid, 0) == -1 && errno == ESRCH; }

// Synchronous (-S): each cycle waits until every client has finished the one
// before. A dummy driver has no hardware to keep up with, and a client late on
// a loaded machine then delays the graph instead of passing on half a buffer.
pid_t spawnServer(const std::string& name, int sampleRate, int framesPerPeriod) {
    return spawnTiedChild({"jackd", "-S", "-n", name, "-d", "dummy", "-r", std::to_string(sampleRate), "-p",
                           std::to_string(framesPerPeriod)},
                          {"JACK_NO_AUDIO_RESERVATION=1"});
}

bool reapedWithin(pid_t pid, std::chrono::seconds limit) {
    return testsupport::waitFor([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, limit);
}

// Asks the server to stop, kills it if it will not; true when it stopped in order.
bool stopServer(pid_t pid) {
    kill(pid, SIGTERM);
    if (reapedWithin(pid, kStopTime)) return true;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

// A server started under a dead server's name takes its slot over as it
// registers, and frees the slot when it stops in order.
void takeOverSlot(const std::string& name) {
    const pid_t pid = spawnServer(name, 48000, 1024);
    if (pid < 0) return;
    const auto registered = [&] {
        const auto slots = jackServerSlots();
        return std::any_of(slots.begin(), slots.end(),
                           [&](const JackServerSlot& slot) { return slot.name == name && slot.pid == pid; });
    };
    if (testsupport::waitFor([&] { return registered() || waitpid(pid, nullptr, WNOHANG) == pid; }, kStopTime) &&
        !registered())
        return;  // ended at once: another process is taking this slot over
    stopServer(pid);
}

// JACK's files name their server and client between underscores: sockets
// jack_<name>_<uid>_<n>, semaphores jack_sem.<uid>_<server>_<client>. Those of
// a server taken over, or of a name whose process has ended, go; servers and
// clients that end in order remove their own.
void removeLeftoverFiles(const std::set<std::string>& takenOver) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kJackFolder, error)) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with("jack_")) continue;
        std::istringstream parts(file);
        for (std::string part; std::getline(parts, part, '_');)
            if (takenOver.contains(part) || processEnded(processOfJackName(part))) {
                std::filesystem::remove(entry.path(), error);
                break;
            }
    }
}

}  // namespace

JackDummyServer::JackDummyServer(std::string name, int sampleRate, int framesPerPeriod) : m_name(std::move(name)) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kStartTime;
    const bool started = testsupport::waitFor(
        [&] {
            // Still starting at the deadline counts too: the destructor stops it.
            return startOnce(sampleRate, framesPerPeriod, deadline - Clock::now()) || m_pid > 0;
        },
        kStartTime,
        [] {
            reclaimDeadJackServers();
            std::this_thread::sleep_for(kRetryPause);
        });
    if (!started) m_slotsBusy = jackServerSlotsFull();
}

// Up when a client connects; false when the server ends first (a full
// registry, the name in use, no jackd) or `limit` passes. No client knocks
// before the server's socket is there: a client that opens while the server
// sets JACK's shared metadata database up can find it half made.
bool JackDummyServer::startOnce(int sampleRate, int framesPerPeriod, std::chrono::duration<double> limit) {
    m_pid = spawnServer(m_name, sampleRate, framesPerPeriod);
    if (m_pid < 0) return false;
    const std::filesystem::path socket =
        std::filesystem::path(kJackFolder) / ("jack_" + m_name + "_" + std::to_string(getuid()) + "_0");
    testsupport::waitFor(
        [&] {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return true;
            }
            std::error_code error;
            m_running = std::filesystem::exists(socket, error) && JackTestClient(m_name).connected();
            return m_running;
        },
        limit);
    return m_running;
}

JackDummyServer::~JackDummyServer() { end(); }

void JackDummyServer::end() {
    thaw();
    if (m_pid > 0 && !stopServer(m_pid)) reclaimDeadJackServers();
    m_pid = -1;
    m_running = false;
}

void JackDummyServer::freeze() {
    if (m_pid > 0 && !m_frozen) m_frozen = kill(m_pid, SIGSTOP) == 0;
}

void JackDummyServer::thaw() {
    if (m_pid > 0 && m_frozen) kill(m_pid, SIGCONT);
    m_frozen = false;
}

void reclaimDeadJackServers() {
    std::set<std::string> takenOver;
    for (const JackServerSlot& slot : jackServerSlots()) {
        if (slot.alive) continue;
        takeOverSlot(slot.name);
        takenOver.insert(slot.name);
    }
    removeLeftoverFiles(takenOver);
}

ScopedJackServer::ScopedJackServer(const std::string& name) {
    if (const char* previous = std::getenv("JACK_DEFAULT_SERVER")) {
        m_previous = previous;
        m_hadPrevious = true;
    }
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
}

ScopedJackServer::~ScopedJackServer() {
    if (m_hadPrevious)
        setenv("JACK_DEFAULT_SERVER", m_previous.c_str(), 1);
    else
        unsetenv("JACK_DEFAULT_SERVER");
}

}  // namespace tests
