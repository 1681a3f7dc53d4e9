#pragma once
// The whole program between main() and its return, the same for both editions.

#include "state/EditionBuild.h"

#include <functional>

class CApp;

namespace shell {

// Creates the host and the application object, starts up, runs the event loop and shuts
// down. Returns 0, or 1 when start-up failed (a file named on the command line that does
// not open). `bindEdition` binds what only this edition has, before start-up.
int RunApplication(const appstate::EditionBuild& build, int& argc, char** argv,
                   const std::function<void(CApp&)>& bindEdition = {});

}  // namespace shell
