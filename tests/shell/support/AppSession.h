#pragma once
// Runs the application object through a whole session the way main() does, in a private
// settings folder, with scripted message boxes, and lets a test look in while it runs.

#include "shell/app/App.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppSession {
public:
    // Points XDG_CONFIG_HOME and XDG_DATA_HOME at a fresh temporary folder.
    AppSession();
    ~AppSession();

    // Start-up with these command-line arguments; `prepare` runs on the new application
    // object before start-up (to set hooks); `whileRunning` runs inside the event loop, after
    // which the main window is closed the way the user closes it. Returns whether start-up
    // succeeded; the session always ends with ExitInstance.
    bool run(const appstate::EditionBuild& build, std::vector<std::string> arguments = {},
             const std::function<void(CApp&)>& prepare = {}, const std::function<void(CApp&)>& whileRunning = {});

    std::filesystem::path settingsFile(const appstate::EditionBuild& build) const;
    std::string settingsText(const appstate::EditionBuild& build) const;
    void writeSettings(const appstate::EditionBuild& build, const std::string& text) const;

    platform::ScriptedMessageService& messages() { return m_messages; }
    const testsupport::TempDir& folder() const { return m_folder; }

private:
    testsupport::TempDir m_folder;
    platform::ScriptedMessageService m_messages;
};
