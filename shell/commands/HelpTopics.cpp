// Help Topics (also F1): the program has no help file; the box tells the keys and where the
// program keeps its files, as the README does.

#include "platform/core/MessageService.h"
#include "platform/core/Paths.h"
#include "shell/app/App.h"

#include <string>

using resources::Cmd;

namespace {

std::string KeysText(bool testSystem) {
    std::string keys =
        "Keys\n"
        "Alt+Space or F5: start and stop the analyzer (most window managers keep Alt+Space for their "
        "window menu; F5 always reaches the program)\n";
    keys += testSystem ? "Ctrl+L, Ctrl+I: generator mode, the impedance display\n"
                         "Ctrl+D: the driver editor\n"
                       : "Ctrl+L, Ctrl+R: the oscilloscope, the RTA display\n";
    keys +=
        "Alt+1 .. Alt+0: save the Workbench to Memory 1 .. 10 (with Shift: 11 .. 20)\n"
        "Ctrl+Alt+1 .. Ctrl+Alt+0: clear Memory 1 .. 10 (with Shift: 11 .. 20)\n";
    keys += testSystem ? "Ctrl+1 .. Ctrl+0: show or hide Memory 1 .. 10 (with Shift: 11 .. 20)\n"
                       : "Ctrl+1 .. Ctrl+0: show or hide Memory 1 .. 10 (with Shift: 11 .. 19; Memory 20: "
                         "Ctrl+Shift+Z)\n";
    keys +=
        "Ctrl+W, Ctrl+Alt+W, Ctrl+E: show or hide the Workbench, clear it, hide all memories\n"
        "Alt+Left, Alt+Right: move the oscilloscope trace\n";
    if (!testSystem) keys += "Esc three times: restore the default settings (after a question)\n";
    return keys + "F1: this help\n";
}

std::string FilesText(const std::string& programName, bool testSystem) {
    return "Files\n"
           "Settings: " +
           platform::settingsFilePath(programName).string() + " (read at start, written at exit)\n" +
           (testSystem ? "Test-lead calibration \"TestLeads.cal\": " : "Sound-system calibration \"SoundSys.cal\": ") +
           platform::dataFolder(programName).string() + "\n" +
           (testSystem ? "Projects (.tzz, .zk4), driver files (.dvr), text curves: wherever you save them"
                       : "Projects (.rta), single memories (.rt1), text curves: wherever you save them");
}

}  // namespace

void BindHelpTopics(CApp& app) {
    app.onCommand(app.Id(Cmd::HelpFinder), [&app] {
        platform::showMessage(KeysText(app.IsTestSystem()) + "\n" + FilesText(app.ProgramName(), app.IsTestSystem()),
                              platform::MsgButtons::Ok, platform::MsgIcon::Information);
    });
}
