/*
 * Starts and stops the whole application for a test. Start points the config and data folders into
 * the fixture's temporary folder, optionally writes a settings file there, installs scripted
 * message boxes, builds the application while a fake sound card is present, then runs its
 * start-up. Exit closes the main window only when start-up succeeded, then exits and drops the
 * application. The destructor calls Exit, and a second call returns at once because the
 * application is gone.
 */
#include "tests/shell/support/AppFixture.h"

#include "platform/core/Paths.h"
#include "shell/audio/AudioCommands.h"
#include "tests/shell/support/FakeSoundCard.h"
#include "tests/shell/support/ProgramWiring.h"
#include "tests/support/Files.h"
#include "tests/support/memories/UndeclaredEdits.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

AppFixture::~AppFixture() { Exit(); }

bool AppFixture::Start(const appstate::EditionBuild& build, const std::string& settings) {
    // The overwrite flag 1 replaces any value left by an earlier test in the same process.
    setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_folder / "data").c_str(), 1);
    if (!settings.empty()) {
        const auto path = platform::settingsFilePath(build.programName, true);
        std::ofstream(path, std::ios::binary) << settings;
    }
    m_programName = build.programName;
    m_scripted.reset();  // a second start installs the script again, after the first one is gone
    m_scripted = std::make_unique<platform::ScopedMessageService>(messages);
    testsupport::FailOnUndeclaredEdits();
    {
        // The card lives only through MakeApplication; its fake is copied to `fake` before its
        // scope ends.
        const testsupport::FakeSoundCard card({{"USB Audio Card", 2, 2}});  // the test system finds its interface
        m_app = shell::MakeApplication(testsupport::WiringOf(build), 1u);
        fake = card.fake;
    }
    m_running = m_app->InitInstance(testHost(), platform::parseCommandLine({"--no-splash"}));
    return m_running;
}

void AppFixture::Exit() {
    if (!m_app) return;
    // ExitInstance runs even after a failed start-up, but only a started program has a window to
    // close.
    if (m_running) m_app->CloseMainWindow(false);
    m_app->ExitInstance();
    m_app.reset();
    m_running = false;
}

void AppFixture::ForgetSettings() {
    std::filesystem::remove_all(m_folder / "config");
    std::filesystem::remove_all(m_folder / "data");
}

std::string AppFixture::SettingsText() const {
    return testsupport::readFile(platform::settingsFilePath(m_programName));
}

int AppFixture::ControlId(resources::Ctl control) const { return m_app->m_pFrame->ControlId(control); }
bool AppFixture::Run(resources::Cmd cmd) { return m_app->Commands().execute(m_app->Id(cmd)); }
platform::CommandStatus AppFixture::Status(resources::Cmd cmd) { return m_app->Commands().status(m_app->Id(cmd)); }

void AppFixture::StartInput() {
    // Skips the command when input already runs, so a second call does not toggle it off.
    if (!m_app->m_inputRunning) Run(resources::Cmd::StartAudioInput);
    ASSERT_EQ(m_app->m_inputRunning, 1);
}
