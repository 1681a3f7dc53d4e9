#pragma once
// Child processes of a test that never outlive it: the kernel kills such a
// child (SIGKILL) when the thread that started it ends, however it ends (a
// crash, SIGKILL, a ctest time-out). posix_spawn cannot ask for that, so this
// forks and execs.

#include <sys/types.h>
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

}  // namespace tests
