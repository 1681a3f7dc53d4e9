/*
 * Builds the application object, then takes it through start-up, the host's event loop and
 * shut-down.
 */
#include "shell/app/AppMain.h"

#include "platform/qt/AppHost.h"
#include "shell/app/App.h"

namespace shell {

std::unique_ptr<CApp> MakeApplication(const EditionWiring& edition, std::uint32_t noiseSeed) {
    // Megabytes of tables: the application object lives on the heap, never on the stack.
    auto app = std::make_unique<CApp>(edition.build, noiseSeed);
    // Runs after the constructor bound the shared features, so a hook it assigns replaces theirs.
    if (edition.bindEdition) edition.bindEdition(*app);
    return app;
}

int RunApplication(const EditionWiring& edition, int& argc, char** argv) {
    platform::AppHost host(argc, argv, edition.build.programName);
    const std::unique_ptr<CApp> app = MakeApplication(edition);
    const bool started = app->InitInstance(host, platform::parseCommandLine(host.arguments()));
    // A failed start-up skips the loop with code 1; ExitInstance still runs, and a nonzero loop
    // code outranks its result.
    const int loopExitCode = started ? host.run() : 1;
    const int exitCode = app->ExitInstance();
    return loopExitCode != 0 ? loopExitCode : exitCode;
}

}  // namespace shell
