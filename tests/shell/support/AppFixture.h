#pragma once
// The whole application of either edition started as the program starts it
// (document, main frame with its bars, view; offscreen), with a stream
// library that plays nothing, scripted message boxes, dialogs driven by the
// test and its own settings and data folders. Commands run by id.

#include "memories/AppDoc.h"
#include "platform/qt/ModalDialog.h"
#include "shell/app/App.h"
#include "shell/frame/MainFrame.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/FakeAudioBackend.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/TestHost.h"
#include "view/AppView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform {
class AppHost;
}

class AppFixture : public testing::Test {
protected:
    ~AppFixture() override;

    // Start-up with `settings` as the settings file (INI text); false when start-up failed.
    bool Start(const appstate::EditionBuild& build = appstate::kQuorvixBuild, const std::string& settings = {});
    // Shut-down as the program does it: the settings are written.
    void Exit();
    // Empties the settings and data folders: the next start is the program's first.
    void ForgetSettings();
    std::string SettingsText() const;

    CApp& App() { return *m_app; }
    CMainFrame& Frame() { return *m_app->m_pFrame; }
    CAppDoc& Doc() { return *m_app->m_pDoc; }
    CAppView& View() { return *m_app->m_pView; }
    platform::DialogBar& BarOf(resources::Bar bar) { return Frame().BarOf(bar); }
    int ControlId(resources::Ctl control) const;
    bool Run(resources::Cmd cmd);
    platform::CommandStatus Status(resources::Cmd cmd);
    // Starts the analyzer on the fake stream library.
    void StartInput();

    platform::ScriptedMessageService messages;
    engine::FakeAudioBackend* fake = nullptr;

private:
    testsupport::TempDir m_folder;
    std::unique_ptr<platform::ScopedMessageService> m_scripted;
    std::unique_ptr<CApp> m_app;
    bool m_running = false;
    std::string m_programName = "Quorvix";
};

// The fixture `Base` with its tests under a numeric locale that writes a decimal comma.
template <class Base>
class UnderCommaLocale : public Base {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_comma.active()) << "no locale with a decimal comma could be had";
        Base::SetUp();
    }

private:
    testsupport::ScopedCommaLocale m_comma;
};
