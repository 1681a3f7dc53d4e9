#include "shell/app/AppMain.h"

#include "platform/qt/AppHost.h"
#include "shell/app/App.h"

#include <memory>

namespace shell {

int RunApplication(const appstate::EditionBuild& build, int& argc, char** argv,
                   const std::function<void(CApp&)>& bindEdition) {
    platform::AppHost host(argc, argv, build.programName);
    // Megabytes of tables: the application object lives on the heap, never on the stack.
    auto app = std::make_unique<CApp>(build);
    if (bindEdition) bindEdition(*app);
    const bool started = app->InitInstance(host, platform::parseCommandLine(host.arguments()));
    const int loopExitCode = started ? host.run() : 1;
    const int exitCode = app->ExitInstance();
    return loopExitCode != 0 ? loopExitCode : exitCode;
}

}  // namespace shell
