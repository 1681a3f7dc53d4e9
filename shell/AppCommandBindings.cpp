#include "shell/AppCommandBindings.h"

#include "shell/App.h"

// Each feature of the shell binds its commands (and fills its hooks) in a function of its
// own file; list it here, once.
void bindFileCommands(CApp& app);
void bindViewFeature(CApp& app);
void bindMainFrame(CApp& app);
void bindAudioCommands(CApp& app);

namespace shell {

void bindAppFeatures(CApp& app) {
    bindFileCommands(app);
    bindViewFeature(app);
    bindMainFrame(app);
    bindAudioCommands(app);
}

}  // namespace shell
