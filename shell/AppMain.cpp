#include "shell/AppMain.h"

#include "platform/qt/AppHost.h"
#include "shell/App.h"

#include <memory>

namespace shell {

int runApplication(const EditionBuild& build, int& argc, char** argv,
                   const std::function<void(CApp&, platform::AppHost&)>& started) {
    platform::AppHost host(argc, argv, build.programName);
    // Megabytes of tables: the application object lives on the heap, never on the stack.
    auto app = std::make_unique<CApp>(build);
    int exitCode = 0;
    if (app->InitInstance(host, platform::parseCommandLine(host.arguments()))) {
        if (started) started(*app, host);
        exitCode = host.run();
    }
    const int exitInstanceCode = app->ExitInstance();
    return exitCode != 0 ? exitCode : exitInstanceCode;
}

}  // namespace shell
