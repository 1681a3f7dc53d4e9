#pragma once
// The whole program between main() and its return, the same for both editions.

#include "state/EditionBuild.h"
#include "state/NoiseTables.h"

#include <cstdint>
#include <memory>

class CApp;

namespace shell {

// One edition as its program is wired: the constants it is built with and what only it
// binds (none in the analyzer edition).
struct EditionWiring {
    const appstate::EditionBuild& build;
    void (*bindEdition)(CApp&) = nullptr;
};

inline constexpr EditionWiring kQuorvixWiring{appstate::kQuorvixBuild};

// The application object of `edition` with every feature bound, ready to start.
std::unique_ptr<CApp> MakeApplication(const EditionWiring& edition,
                                      std::uint32_t noiseSeed = appstate::NoiseSeedFromClock());

// Creates the host and the application object, starts up, runs the event loop and shuts
// down. Returns 0, or 1 when start-up failed (a file named on the command line that does
// not open).
int RunApplication(const EditionWiring& edition, int& argc, char** argv);

}  // namespace shell
