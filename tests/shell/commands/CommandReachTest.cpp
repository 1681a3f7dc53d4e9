// Every item of both editions' menus, toolbars and accelerators reaches a handler, and each
// is enabled in the state that enables it: a fresh start unless the table below names
// another. An item left unbound, or greyed where it should be usable, fails here.

#include "tests/shell/support/AppFixture.h"

#include "platform/core/Paths.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace {

// This fixture starts each state from a first start and gathers the commands an edition exposes.
class CommandReach : public AppFixture {
protected:
    // Each state on the settings of a first start, and what it brings.
    void StartFresh(const appstate::EditionBuild& build, const std::string& settings = {}) {
        // Deleting the settings file first makes every start a first start, apart from any
        // settings text given.
        std::filesystem::remove(platform::settingsFilePath(build.programName));
        ASSERT_TRUE(Start(build, settings));
    }

    // Every command a user can reach in the running edition.
    std::set<platform::CommandId> Reachable() {
        const resources::Edition edition = resources::EditionFromId(App().m_editionId);
        std::set<platform::CommandId> ids;
        for (platform::CommandId id : Frame().Menu().commandIds()) ids.insert(id);
        auto addButtons = [&ids](const platform::ToolbarTable& toolbar) {
            for (const platform::ToolbarButton& button : toolbar.buttons)
                if (!button.isSeparator()) ids.insert(button.id);
        };
        addButtons(resources::MainToolbar(edition));
        if (const auto memories = resources::MemoryToolbar(edition)) addButtons(*memories);
        for (const platform::Accelerator& accelerator : resources::Accelerators(edition)) ids.insert(accelerator.id);
        return ids;
    }
};

// The command's result is ignored. The states only need its effect.
void Execute(CApp& app, Cmd cmd) { app.Commands().execute(app.Id(cmd)); }

// Each state has a name, an optional settings text producer, an optional setup step run after
// start, and the commands that must be enabled in it.
struct State {
    const char* name;
    std::function<std::string()> settings;  // the settings file to start with
    std::function<void(CApp&)> enter;
    std::vector<Cmd> commands;
};

// There are 20 memories, each with a show and a clear command, making 40 commands.
std::vector<Cmd> MemoryCommands() {
    std::vector<Cmd> commands;
    for (int n = 1; n <= 20; ++n)
        commands.insert(commands.end(), {resources::ShowMemory(n), resources::ClearMemory(n)});
    return commands;
}

const std::vector<State>& States() {
    static const std::vector<State> states = {
        {"the memories hold curves",
         {},
         [](CApp& app) {
             // Marking both the RTA and impedance curve of memories 1 to 20 as holding data
             // enables their commands.
             for (int n = 1; n <= 20; ++n) app.m_pDoc->m_rta[n].m_hasData = app.m_pDoc->m_z[n].m_hasData = 1;
         },
         MemoryCommands()},
        {"the oscilloscope display",
         {},
         [](CApp& app) { Execute(app, Cmd::ScopeMode); },
         {Cmd::ViewScopeBar, Cmd::StartAudioInput, Cmd::TriggerLeft, Cmd::TriggerRight, Cmd::DisplayLeft,
          Cmd::DisplayRight, Cmd::DisplayLeftAndRight, Cmd::TimeVoltScales}},
        {"the input running",
         {},
         [](CApp& app) {
             Execute(app, Cmd::ScopeMode);
             Execute(app, Cmd::StartAudioInput);
         },
         {Cmd::StopAudioInput}},
        {"correction curves loaded",
         {},
         [](CApp& app) { app.m_micCalLoaded = app.m_houseCurveLoaded = 1; },
         {Cmd::UseMicCalCorrection, Cmd::UseInverseHouseCurve}},
        {"a sound-system calibration kept",
         {},
         [](CApp& app) { app.m_sysCalFileExists = 1; },
         {Cmd::UseSoundSystemCorrection}},
        {"free-air parameters measured",
         {},
         [](CApp& app) {
             app.m_pDoc->m_z[0].m_fs = 30;
             app.m_pDoc->m_z[0].m_qes = 0.4;
         },
         {Cmd::MeasureVas}},
        {"four recent files",
         [] {
             // This builds a recent-file section with four CRLF-terminated entries for the
             // settings file to start with.
             std::string list = "[Recent File List]\r\n";
             for (int n = 1; n <= 4; ++n) list += "File" + std::to_string(n) + "=/p" + std::to_string(n) + ".rta\r\n";
             return list;
         },
         {},
         {Cmd::FileMru1, Cmd::FileMru2, Cmd::FileMru3, Cmd::FileMru4}},
        {"the notes have the focus",
         {},
         [](CApp& app) {
             // The window is made active first so that the notes control can actually take focus.
             QApplication::setActiveWindow(app.m_pFrame->qtWindow());
             app.m_pFrame->BarOf(Bar::Notes).qtControl(app.m_pFrame->ControlId(Ctl::Notes))->setFocus();
         },
         {Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste, Cmd::EditUndo}},
    };
    return states;
}

TEST_F(CommandReach, EveryItemHasAHandlerAndIsEnabledInItsState) {
    for (const auto* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        SCOPED_TRACE(build->programName);
        StartFresh(*build);
        const resources::Edition edition = resources::EditionFromId(App().m_editionId);
        // Every command reachable at a fresh start must be checked there, unless some state claims
        // it.
        std::set<platform::CommandId> atStart = Reachable();
        Exit();

        auto check = [&](const char* state, Cmd cmd) {
            const platform::CommandId id = resources::CommandId(edition, cmd);
            const platform::CommandStatus status = App().Commands().status(id);
            EXPECT_TRUE(status.hasCommandHandler) << resources::CommandName(cmd) << " (" << id << ") in " << state;
            EXPECT_TRUE(status.enabled()) << resources::CommandName(cmd) << " (" << id << ") in " << state;
        };
        for (const State& state : States()) {
            StartFresh(*build, state.settings ? state.settings() : std::string());
            if (state.enter) state.enter(App());
            const std::set<platform::CommandId> reachable = Reachable();
            for (Cmd cmd : state.commands) {
                const platform::CommandId id = resources::CommandId(edition, cmd);
                // A state's command that this edition does not expose is skipped.
                if (!reachable.contains(id)) continue;
                check(state.name, cmd);
                // A command checked in its state is dropped from the fresh-start check, where it
                // may be greyed.
                atStart.erase(id);
            }
            Exit();
        }
        StartFresh(*build);
        for (platform::CommandId id : atStart) {
            // Each remaining id must map back to a command of this edition before it is checked.
            const auto cmd = resources::CommandForId(edition, id);
            ASSERT_TRUE(cmd) << id << " is no command of the edition";
            check("a fresh start", *cmd);
        }
        Exit();
    }
}

}  // namespace
