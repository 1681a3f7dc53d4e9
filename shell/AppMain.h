#pragma once
// The whole program between main() and its return, the same for both editions.

#include "shell/state/EditionBuild.h"

#include <functional>

class CApp;
namespace platform {
class AppHost;
}

namespace shell {

// Creates the host and the application object, starts up, runs the event loop, shuts
// down. `started` (for tests driving the real program) runs once start-up succeeded, just
// before the event loop.
int runApplication(const EditionBuild& build, int& argc, char** argv,
                   const std::function<void(CApp&, platform::AppHost&)>& started = {});

}  // namespace shell
