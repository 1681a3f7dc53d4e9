#pragma once
// What only the test-system edition has: the User Information command and its
// own Preferences dialog. Bound on the application object before it starts.

#include "shell/app/AppMain.h"

class CApp;

namespace testsystem {

void BindTestSystemFeatures(CApp& app);

// The test-system program as its main() runs it.
inline constexpr shell::EditionWiring kKelbWiring{appstate::kKelbBuild, BindTestSystemFeatures};

// The commands' handlers, each running its modal dialog.
void OnUserInformation(CApp& app);
void OnPreferences(CApp& app);

}  // namespace testsystem
