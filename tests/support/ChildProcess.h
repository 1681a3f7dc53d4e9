#pragma once
// Child processes of a test that never outlive it: the kernel kills such a
// child (SIGKILL) when the thread that started it ends, however it ends (a
// crash, SIGKILL, a ctest time-out). posix_spawn cannot ask for that, so this
// forks and execs.

#include <sys/types.h>
#include <chrono>
#include <string>
#include <vector>

namespace tests {

struct ChildStreams {
    int in = -1, out = -1, err = -1;  // descriptors for the child's 0, 1, 2; -1 means /dev/null
};

// Runs argv[0] (looked up in PATH when it has no slash) with `argv`, this
// process's environment plus `environment` ("NAME=value", overriding), and no
// other inherited descriptors. The pid, or -1 when it could not start.
pid_t spawnTiedChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
                     ChildStreams streams = {});

// A pipe whose ends close with the object (and not in an exec'd child).
struct Pipe {
    int read = -1, write = -1;
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeWrite();
};

// One line from `fd` (without its end), waiting up to `seconds`; empty when none came.
std::string readLine(int fd, double seconds);

// Whether `program` is an executable in PATH.
bool onPath(const std::string& program);

// A tied child that is asked to end (SIGTERM, then SIGKILL) when the object goes.
class TiedChild {
public:
    TiedChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
              ChildStreams streams = {});
    ~TiedChild();
    TiedChild(const TiedChild&) = delete;
    TiedChild& operator=(const TiedChild&) = delete;
    bool started() const { return m_pid > 0; }
    // Whether the child has ended by itself (it is reaped then); true when it never started.
    bool exited();
    // Asks the child to end (SIGTERM) and waits up to 5 s, then kills it: its wait status,
    // -1 when it had to be killed or never started.
    int end();

private:
    pid_t m_pid;
};

// Everything a child wrote to its standard output and error until it ended, and how it ended.
struct ChildRun {
    std::string output;
    int status = -1;  // as waitpid gives it; -1 when it did not start
};

// The output of a child that runs gtest, to show in this test's own: ctest would
// take the child's "[  SKIPPED ]" for this test's skip, so it reads "[  skipped ]".
std::string shownOutput(const ChildRun& run);

// Runs a tied child to its end; one still running after `limit` is killed.
ChildRun runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                  std::chrono::seconds limit = std::chrono::seconds(120));

}  // namespace tests
