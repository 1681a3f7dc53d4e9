#include "tests/tools/JackDummyServer.h"

#include "tests/support/WaitFor.h"
#include "tests/tools/ChildProcess.h"
#include "tests/tools/JackTestClient.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace tests {
namespace {

constexpr double kStartSeconds = 30.0;  // a loaded machine may take long; a running server answers at once
constexpr double kStopSeconds = 10.0;
constexpr const char* kJackFolder = "/dev/shm";  // where this JACK keeps its sockets and semaphores

}  // namespace

JackDummyServer::JackDummyServer(std::string name, int sampleRate, int framesPerPeriod) : m_name(std::move(name)) {
    m_pid = spawnTiedChild(
        {"jackd", "-n", m_name, "-d", "dummy", "-r", std::to_string(sampleRate), "-p", std::to_string(framesPerPeriod)},
        {"JACK_NO_AUDIO_RESERVATION=1"});
    if (m_pid < 0) return;
    // Up when a client connects; given up when the server ends (a name in use,
    // a bad rate) or the deadline passes.
    testsupport::waitFor(
        [&] {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return true;
            }
            m_running = JackTestClient(m_name).connected();
            return m_running;
        },
        kStartSeconds);
}

JackDummyServer::~JackDummyServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    if (reapedWithin(kStopSeconds)) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    removeJackServerLeftovers(m_name);
}

bool JackDummyServer::reapedWithin(double seconds) {
    return testsupport::waitFor([&] { return waitpid(m_pid, nullptr, WNOHANG) == m_pid; }, seconds);
}

void removeJackServerLeftovers(const std::string& name) {
    // jack_<server>_<uid>_<n> (the socket), jack_sem.<uid>_<server>_<client>.
    const std::string socket = "jack_" + name + "_";
    const std::string semaphore = "jack_sem." + std::to_string(getuid()) + "_" + name + "_";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kJackFolder, error)) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with(socket) || file.starts_with(semaphore)) std::filesystem::remove(entry.path(), error);
    }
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
