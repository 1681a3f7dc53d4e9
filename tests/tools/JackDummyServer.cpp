#include "tests/tools/JackDummyServer.h"

#include "tests/tools/JackTestClient.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace tests {

JackDummyServer::JackDummyServer(std::string name, int sampleRate, int framesPerPeriod) : m_name(std::move(name)) {
    const std::string rate = std::to_string(sampleRate);
    const std::string period = std::to_string(framesPerPeriod);
    std::vector<std::string> args{"jackd", "-n", m_name, "-d", "dummy", "-r", rate, "-p", period};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 0);
    const int spawned = posix_spawnp(&m_pid, "jackd", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        return;
    }
    // The server takes a moment to come up; a client connecting tells.
    for (int attempt = 0; attempt < 100 && !m_running; ++attempt) {
        m_running = JackTestClient(m_name).connected();
        if (!m_running) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

JackDummyServer::~JackDummyServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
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
