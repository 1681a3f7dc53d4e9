/*
 * Starts programs from tests as child processes tied to the test process. spawnTiedChild finds the
 * program on PATH, puts the caller's environment entries ahead of inherited ones with other names,
 * forks, and in the child redirects the three standard streams before exec. TiedChild owns a pid
 * and ends it on destruction. runToEnd gathers the child's combined output through a Pipe until
 * the child closes it or a time limit passes. readLine reads one line from a descriptor under a
 * deadline.
 */
#include "tests/support/ChildProcess.h"

#include "tests/support/WaitFor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace tests {
namespace {

// A name containing a slash is used as is. Otherwise each PATH directory is tried in order and the
// first executable match wins, with /usr/bin:/bin used when PATH is unset. An empty result means
// nothing was found.
std::string findOnPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// An inherited entry counts as overridden when it starts with a setting's name including the '=',
// so "PATH=/x" overrides "PATH=..." but not "PATHS=...".
bool overridden(const char* entry, const std::vector<std::string>& environment) {
    for (const std::string& setting : environment) {
        const size_t length = setting.find('=') + 1;
        if (std::strncmp(entry, setting.c_str(), length) == 0) return true;
    }
    return false;
}

// Between fork and exec only async-signal-safe calls.
[[noreturn]] void becomeChild(pid_t parent, ChildStreams streams, const char* path, char* const argv[],
                              char* const envp[]) {
    // The kernel sends SIGKILL to the child when its parent thread ends. The getppid check catches
    // a parent that ended before this was set.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the parent ended before the line above
    const int devNull = open("/dev/null", O_RDWR);
    const int wanted[3] = {streams.in, streams.out, streams.err};
    // dup2 gives the new descriptors 0 to 2 no close-on-exec flag, so a pipe end made with
    // O_CLOEXEC still reaches the program. Streams left at -1 get /dev/null.
    for (int fd = 0; fd < 3; ++fd) dup2(wanted[fd] >= 0 ? wanted[fd] : devNull, fd);
    // Every descriptor from 3 up is closed, so the program inherits only its three streams. The
    // signal mask is cleared because exec keeps it. If exec fails, the child exits with 127.
    close_range(3, ~0U, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(path, argv, envp);
    _exit(127);
}

}  // namespace

pid_t spawnTiedChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                     ChildStreams streams) {
    if (argv.empty()) return -1;
    const std::string path = findOnPath(argv[0]);
    if (path.empty()) return -1;
    // The pointer arrays point into these copies, which stay alive until fork, and the child uses
    // them only up to execve.
    std::vector<std::string> args = argv, env = environment;
    for (char** entry = environ; *entry; ++entry)
        if (!overridden(*entry, environment)) env.emplace_back(*entry);
    std::vector<char*> argPointers, envPointers;
    for (std::string& arg : args) argPointers.push_back(arg.data());
    argPointers.push_back(nullptr);
    for (std::string& entry : env) envPointers.push_back(entry.data());
    envPointers.push_back(nullptr);

    // The pid is taken before fork so the child can tell whether its parent has already changed. A
    // failed fork returns -1 to the caller.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) becomeChild(parent, streams, path.c_str(), argPointers.data(), envPointers.data());
    return pid;
}

bool onPath(const std::string& program) {
    const std::string path = findOnPath(program);
    return !path.empty() && access(path.c_str(), X_OK) == 0;
}

Pipe::Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) read = fds[0], write = fds[1];
}

Pipe::~Pipe() {
    closeWrite();
    if (read >= 0) close(read);
}

void Pipe::closeWrite() {
    if (write >= 0) close(write);
    write = -1;
}

TiedChild::TiedChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                     ChildStreams streams)
    : m_pid(spawnTiedChild(argv, environment, streams)) {}

TiedChild::~TiedChild() { end(); }

// Once waitpid has reaped the child, m_pid becomes -1, so a later end() does nothing and returns
// -1.
bool TiedChild::exited() {
    if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == m_pid) m_pid = -1;
    return m_pid <= 0;
}

// SIGTERM first, then up to five seconds of polling. A child still running is killed and reaped,
// and the result is -1 instead of its status.
int TiedChild::end() {
    if (m_pid <= 0) return -1;
    kill(m_pid, SIGTERM);
    int status = -1;
    pid_t ended = 0;
    testsupport::waitFor([&] { return (ended = waitpid(m_pid, &status, WNOHANG)) != 0; }, std::chrono::seconds(5));
    if (ended != m_pid) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        status = -1;
    }
    m_pid = -1;
    return status;
}

ChildRun runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                  std::chrono::seconds limit) {
    Pipe output;
    const pid_t child = spawnTiedChild(argv, environment, {.out = output.write, .err = output.write});
    ChildRun run;
    if (child <= 0) return run;
    // The parent closes its copy of the write end so that read returns 0 once the child's copies
    // are gone. Without this, the loop would run until the deadline.
    output.closeWrite();
    // Until the child closes its end: it ends, or the deadline kills it.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char chunk[4096];
    // poll waits at most 100 ms, so the deadline is checked at least that often. A read of 0 or an
    // error ends the loop.
    for (pollfd ready{output.read, POLLIN, 0}; std::chrono::steady_clock::now() < deadline;) {
        if (poll(&ready, 1, 100) <= 0) continue;
        const ssize_t got = ::read(output.read, chunk, sizeof chunk);
        if (got <= 0) break;
        run.output.append(chunk, size_t(got));
    }
    // A child that has already exited but is not yet reaped cannot run again, so this kill has no
    // effect on it. waitpid then stores its real status; a child cut off by the deadline shows
    // SIGKILL.
    kill(child, SIGKILL);  // nothing when it has ended
    waitpid(child, &run.status, 0);
    return run;
}

// The descriptor is read one byte at a time, so nothing after the newline is consumed. A timeout,
// end of file or read error gives an empty string, the same as an empty line.
std::string readLine(int fd, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string line;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
        char c;
        if (::read(fd, &c, 1) != 1) return {};
        if (c == '\n') return line;
        line += c;
    }
}

// The replacement has the same length as the marker and does not contain it, so the search
// continues at the same offset without finding it again.
std::string shownOutput(const ChildRun& run) {
    std::string shown = run.output;
    const std::string skip = "[  SKIPPED ]";
    for (size_t at = shown.find(skip); at != std::string::npos; at = shown.find(skip, at))
        shown.replace(at, skip.size(), "[  skipped ]");
    return shown;
}

}  // namespace tests
