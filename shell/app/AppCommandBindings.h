#pragma once
// Binds every feature's command handlers to the application and fills its start-up hooks.

class CApp;

namespace shell {

void BindAppFeatures(CApp& app);

}  // namespace shell
