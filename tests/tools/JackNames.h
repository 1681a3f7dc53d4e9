#pragma once
// Names of JACK servers and clients that no other process uses: test
// processes run side by side on one machine, and a client or server name they
// share makes them wait on, or talk to, each other's.

#include <sys/types.h>
#include <string>

namespace tests {

// "qv-<what>-<pid>-<n>", n counting up within the process; thread-safe.
std::string uniqueJackName(const std::string& what);

// The process that made `name` with uniqueJackName; 0 for any other name.
pid_t processOfJackName(const std::string& name);

}  // namespace tests
