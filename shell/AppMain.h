#pragma once
// The whole program between main() and its return, the same for both editions.

#include "state/EditionBuild.h"

namespace shell {

// Creates the host and the application object, starts up, runs the event loop and shuts
// down. Returns 0, or 1 when start-up failed (a file named on the command line that does
// not open).
int RunApplication(const appstate::EditionBuild& build, int& argc, char** argv);

}  // namespace shell
