/*
 * Binds the User Information and Preferences commands on the application, each to its handler,
 * which runs a modal dialog.
 */
#include "editions/test_system/TestSystemFeatures.h"

#include "shell/app/App.h"

namespace testsystem {

void BindTestSystemFeatures(CApp& app) {
    // The handlers capture the application by reference, so it must outlive these command
    // bindings.
    app.onCommand(app.Id(resources::Cmd::UserInformation), [&app] { OnUserInformation(app); });
    app.onCommand(app.Id(resources::Cmd::Preferences), [&app] { OnPreferences(app); });
}

}  // namespace testsystem
