// Help Topics (also F1): the program has no help file; the box tells the keys and where the
// program keeps its files, as the README does.

#include "platform/core/MessageService.h"
#include "platform/core/Paths.h"
#include "shell/app/App.h"

#include <string>

using resources::Cmd;

namespace {

// One line per meaning; a range of keys goes with a range of memories.
std::string KeysText(bool testSystem) {
    // The box is plain text, so each entry is one line ending in a newline and the list is
    // assembled by concatenation; the edition decides which of the alternatives below join it.
    std::string keys =
        "Keys\n"
        "Alt+Space or F5: start and stop the analyzer (most window managers keep Alt+Space for their "
        "window menu; F5 always reaches the program)\n";
    // Ctrl+L has a different meaning per edition: generator mode in the test system, the
    // oscilloscope in the analyzer.
    keys += testSystem ? "Ctrl+L: generator mode\n"
                         "Ctrl+I: the impedance display\n"
                         "Ctrl+D: the driver editor\n"
                       : "Ctrl+L: the oscilloscope\n"
                         "Ctrl+R: the RTA display\n";
    keys +=
        "Alt+1 .. Alt+0: save the Workbench to Memory 1 .. 10\n"
        "Alt+Shift+1 .. Alt+Shift+0: save the Workbench to Memory 11 .. 20\n"
        "Ctrl+1 .. Ctrl+0: show or hide Memory 1 .. 10\n";
    // For Memory 11 .. 20 the test system lists Ctrl+Shift+1 .. 0 as one range, while the analyzer
    // lists Ctrl+Shift+1 .. 9 and gives Memory 20 to Ctrl+Shift+Z.
    keys += testSystem ? "Ctrl+Shift+1 .. Ctrl+Shift+0: show or hide Memory 11 .. 20\n"
                       : "Ctrl+Shift+1 .. Ctrl+Shift+9: show or hide Memory 11 .. 19\n"
                         "Ctrl+Shift+Z: show or hide Memory 20\n";
    keys +=
        "Ctrl+Alt+1 .. Ctrl+Alt+0: clear Memory 1 .. 10\n"
        "Ctrl+Alt+Shift+1 .. Ctrl+Alt+Shift+0: clear Memory 11 .. 20\n"
        "Ctrl+W: show or hide the Workbench\n"
        "Ctrl+Alt+W: clear the Workbench\n"
        "Ctrl+E: hide all memories\n"
        "Alt+Left: move the oscilloscope trace left\n"
        "Alt+Right: move the oscilloscope trace right\n"
        "Ctrl+N: a new project\n"
        "Ctrl+O: open a project\n"
        "Ctrl+S: save the project\n"
        "Ctrl+P: print\n"
        "Ctrl+Z or Alt+Backspace: undo the typing in a bar's text\n"
        "Ctrl+X or Shift+Del: cut\n"
        "Ctrl+C or Ctrl+Ins: copy\n"
        "Ctrl+V or Shift+Ins: paste\n";
    // Listed only in the analyzer, the one edition where BindDefaultRestoreCommands binds the Esc
    // command.
    if (!testSystem) keys += "Esc three times: restore the default settings (after a question)\n";
    return keys + "F1: this help\n";
}

// Both locations are asked from the platform for this program's name at each call, so the box
// shows where this run's files live.
std::string FilesText(const std::string& programName, bool testSystem) {
    return "Files\n"
           "Settings: " +
           platform::settingsFilePath(programName).string() + " (read at start, written at exit)\n" +
           (testSystem ? "Test-lead calibration \"TestLeads.cal\" with its rate \"TestLeads.rate\": "
                       : "Sound-system calibration \"SoundSys.cal\": ") +
           platform::dataFolder(programName).string() + "\n" +
           (testSystem ? "Projects (.tzz, .zk4), driver files (.dvr), text curves: wherever you save them"
                       : "Projects (.rta), single memories (.rt1), text curves: wherever you save them");
}

}  // namespace

void BindHelpTopics(CApp& app) {
    app.onCommand(app.Id(Cmd::HelpFinder), [&app] {
        // The text is built on each press, and the Keys and Files sections are separated by one
        // blank line.
        platform::showMessage(KeysText(app.IsTestSystem()) + "\n" + FilesText(app.ProgramName(), app.IsTestSystem()),
                              platform::MsgButtons::Ok, platform::MsgIcon::Information);
    });
}
