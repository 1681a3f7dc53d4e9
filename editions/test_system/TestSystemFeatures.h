#pragma once
// What only the test-system edition has: the User Information command and its
// own Preferences dialog. Bound on the application object before it starts.

class CApp;

namespace testsystem {

void BindTestSystemFeatures(CApp& app);

// The commands' handlers, each running its modal dialog.
void OnUserInformation(CApp& app);
void OnPreferences(CApp& app);

}  // namespace testsystem
