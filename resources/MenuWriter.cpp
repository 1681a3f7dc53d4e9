/*
 * Builds the menu entries that both editions' menus share, from a MenuWriter bound to one edition.
 * Every item goes through MenuWriter::item, which turns a Cmd into that edition's command id, so
 * the same texts give each edition its own ids. MemoryItems fills the Save, Show/Hide and Clear
 * popups together for memories 1 to 20, and it takes the Show key text from ShowMemoryKeyText so
 * the menu and any other caller of that function agree. Family maps a row of texts onto
 * consecutive commands through NthCommand. The writer keeps no state but the edition, so these
 * functions can be called in any order.
 */
#include "resources/MenuWriter.h"
#include "resources/Resources.h"

namespace resources {
namespace {

// The digit key of memory n within its block of ten: 1..9, then 0.
std::string digitOf(int memory) { return std::to_string(memory % 10); }

}  // namespace

// Memory 20 is handled before the general rule, which would otherwise give "Ctrl+Shift+0" through
// digitOf. Callers must pass 1 to 20: memory 3 gives "Ctrl+3", 10 gives "Ctrl+0", and 13 gives
// "Ctrl+Shift+3".
std::string ShowMemoryKeyText(Edition edition, int memory) {
    if (memory == 20) return edition == Edition::Quorvix ? "Ctrl+Shift+Z" : "Ctrl+Shift+0";
    // The conditional yields a const char*, and adding digitOf's std::string makes the result a
    // std::string. For memory 11: 11 > 10 selects "Ctrl+Shift+", and digitOf gives "1".
    return (memory > 10 ? "Ctrl+Shift+" : "Ctrl+") + digitOf(memory);
}

// The three vectors are filled in one pass, so memory n sits at the same place in each popup. In
// Show and Clear that place comes after their leading Workbench item.
std::vector<platform::MenuEntry> MenuWriter::MemoryItems() const {
    std::vector<platform::MenuEntry> save, show, clear;
    show.push_back(item(Cmd::ShowWorkbench, "Show Workbench"));
    clear.push_back(item(Cmd::ClearWorkbench, "Clear Workbench\tCtrl+Alt+W"));
    for (int n = 1; n <= 20; ++n) {
        const std::string number = std::to_string(n);
        // Memories 11 to 20 reuse the digits of 1 to 10 with Shift added. For n = 12 the save text
        // is "Save to Memory 12\tAlt+Shift+2".
        const std::string shift = n > 10 ? "Shift+" : "";
        save.push_back(item(SaveToMemory(n), "Save to Memory " + number + "\tAlt+" + shift + digitOf(n)));
        // The resource texts spell Ctrl "Ctl".
        const std::string showKey = "Ctl" + ShowMemoryKeyText(m_edition, n).substr(std::string_view("Ctrl").size());
        // The substr drops the four letters of "Ctrl", leaving for example "+Shift+3", which
        // becomes "Ctl+Shift+3". This works because every branch of ShowMemoryKeyText starts with
        // "Ctrl".
        show.push_back(item(ShowMemory(n), "Show Memory " + number + "\t" + showKey));
        // For n = 20 this gives "Ctrl+Alt+Shift+0", because digitOf(20) is "0".
        clear.push_back(item(ClearMemory(n), "Clear Memory " + number + "\tCtrl+Alt+" + shift + digitOf(n)));
    }
    // The three popups come first and Hide All Memories is a plain item after them; callers append
    // their own entries after these four.
    return {popup("Sa&ve to Memory", std::move(save)), popup("S&how/Hide Memory", std::move(show)),
            popup("C&lear Memory", std::move(clear)), item(Cmd::HideAllMemories, "Hide &All Memories \tCtrl+E")};
}

// The n-th text gets NthCommand(first, n), counted from 0, so the number of texts decides how many
// commands of the family are used.
platform::MenuEntry MenuWriter::Family(std::string title, Cmd first, std::initializer_list<const char*> texts,
                                       const std::string& prefix) const {
    std::vector<platform::MenuEntry> items;
    int n = 0;
    // With the default empty prefix, the text is used unchanged. In TimePerDivision the third text
    // ".2 ms" gets NthCommand(TimePerDiv005ms, 2) and the item text "Time per Division = .2 ms".
    for (const char* text : texts) items.push_back(item(NthCommand(first, n++), prefix + text));
    return popup(std::move(title), std::move(items));
}

// Twelve texts, so twelve consecutive commands starting at TimePerDiv005ms.
platform::MenuEntry MenuWriter::TimePerDivision() const {
    return Family(
        "&Time per Division", Cmd::TimePerDiv005ms,
        {".05 ms", ".1 ms", ".2 ms", ".5 ms", "1 ms", "2 ms", "5 ms", "10 ms", "20 ms", "50 ms", "100 ms", "200 ms"},
        "Time per Division = ");
}

// Twelve texts, so twelve consecutive commands starting at VoltsPerDiv0001.
platform::MenuEntry MenuWriter::VoltsPerDivision() const {
    return Family("&Volts per Division", Cmd::VoltsPerDiv0001,
                  {".001", ".002", ".005", ".01", ".02", ".05", ".1", ".2", ".5", "1", "2", "5"},
                  "Volts per Division = ");
}

platform::MenuEntry MenuWriter::TriggerSource() const {
    return popup("Trigger &Source",
                 {item(Cmd::TriggerLeft, "Trigger: L Channel"), item(Cmd::TriggerRight, "Trigger: R Channel")});
}

std::vector<platform::MenuEntry> MenuWriter::ClipboardItems() const {
    return {item(Cmd::EditUndo, "&Undo\tCtrl+Z"), separator(), item(Cmd::EditCut, "Cu&t\tCtrl+X"),
            item(Cmd::EditCopy, "&Copy\tCtrl+C"), item(Cmd::EditPaste, "&Paste\tCtrl+V")};
}

std::vector<platform::MenuEntry> MenuWriter::FileItems() const {
    return {item(Cmd::FileNew, "&New\tCtrl+N"), item(Cmd::FileOpen, "&Open...\tCtrl+O"),
            item(Cmd::FileSave, "&Save\tCtrl+S"), item(Cmd::FileSaveAs, "Save &As...")};
}

std::vector<platform::MenuEntry> MenuWriter::PrintAndExitItems() const {
    // All four recent-file items start with the same placeholder text.
    return {item(Cmd::FilePrint, "&Print...\tCtrl+P"),
            item(Cmd::FilePrintPreview, "Print Pre&view"),
            item(Cmd::FilePrintSetup, "P&rint Setup..."),
            separator(),
            item(Cmd::FileMru1, std::string(kRecentFilePlaceholder)),
            item(Cmd::FileMru2, std::string(kRecentFilePlaceholder)),
            item(Cmd::FileMru3, std::string(kRecentFilePlaceholder)),
            item(Cmd::FileMru4, std::string(kRecentFilePlaceholder)),
            separator(),
            item(Cmd::AppExit, "E&xit")};
}

std::vector<platform::MenuEntry> MenuWriter::WaveformItems() const {
    return {item(Cmd::GeneratorOnOff, "Generator &On/Off"),
            separator(),
            item(Cmd::WaveSine, "&Sine Wave (pure tone)"),
            item(Cmd::WaveSquare, "Sq&uare Wave"),
            item(Cmd::WaveTriangle, "&Triangle Wave"),
            item(Cmd::WaveSawtooth, "Sa&wtooth Wave"),
            item(Cmd::WaveImpulse, "&Impulse Wave (for delay testing)"),
            item(Cmd::WavePinkNoise, "&Pink Noise (flat RTA response)"),
            item(Cmd::WaveWhiteNoise, "&White Noise (flat FFT response)")};
}

}  // namespace resources
