#pragma once
// Names of JACK servers and clients that no other process uses: test
// processes run side by side on one machine, and a client or server name they
// share makes them wait on, or talk to, each other's.

#include <string>

namespace tests {

// "qv-<what>-<pid>-<n>", n counting up within the process; thread-safe.
std::string uniqueJackName(const std::string& what);

}  // namespace tests
