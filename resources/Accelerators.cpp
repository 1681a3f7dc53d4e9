// Accelerator table 128 of each edition.

#include "resources/Resources.h"

namespace resources {
namespace {

using platform::digitKey;
using platform::kAlt;
using platform::kCtrl;
using platform::Key;
using platform::kShift;
using platform::letterKey;

// One key with its modifier bits and the symbolic command it runs; the command's number for the
// edition is looked up only when the row is added.
struct AcceleratorDef {
    Key key;
    unsigned modifiers;
    Cmd cmd;
};

// Both editions. Most Linux window managers keep Alt+Space for their window menu: F5 starts
// and stops the input too. F1 shows the help, as on most desktops.
constexpr AcceleratorDef kShared[] = {
    {letterKey('N'), kCtrl, Cmd::FileNew},
    {letterKey('O'), kCtrl, Cmd::FileOpen},
    {letterKey('S'), kCtrl, Cmd::FileSave},
    {letterKey('P'), kCtrl, Cmd::FilePrint},
    {letterKey('Z'), kCtrl, Cmd::EditUndo},
    {Key::Backspace, kAlt, Cmd::EditUndo},
    {letterKey('X'), kCtrl, Cmd::EditCut},
    {Key::Delete, kShift, Cmd::EditCut},
    {letterKey('C'), kCtrl, Cmd::EditCopy},
    {Key::Insert, kCtrl, Cmd::EditCopy},
    {letterKey('V'), kCtrl, Cmd::EditPaste},
    {Key::Insert, kShift, Cmd::EditPaste},
    {letterKey('L'), kCtrl, Cmd::ScopeMode},
    {Key::Space, kAlt, Cmd::StartAudioInput},
    {letterKey('W'), kCtrl, Cmd::ShowWorkbench},
    {letterKey('W'), kCtrl | kAlt, Cmd::ClearWorkbench},
    {letterKey('E'), kCtrl, Cmd::HideAllMemories},
    {Key::Left, kAlt, Cmd::ScopePanLeft},
    {Key::Right, kAlt, Cmd::ScopePanRight},
    {Key::F5, 0, Cmd::StartAudioInput},
    {Key::F1, 0, Cmd::HelpFinder},
};

// Shows memory 20 on Ctrl+Shift+Z instead of the Ctrl+Shift+0 that the loop pattern would give.
constexpr AcceleratorDef kQuorvixOnly[] = {
    {letterKey('R'), kCtrl, Cmd::RtaMode},
    {Key::Escape, 0, Cmd::EscapeKey},
    {letterKey('Z'), kCtrl | kShift, Cmd::ShowMemory20},
};

constexpr AcceleratorDef kKelbOnly[] = {
    {letterKey('I'), kCtrl, Cmd::ImpedanceMode},
    {letterKey('D'), kCtrl, Cmd::DriverEditor},
    {digitKey(0), kCtrl | kShift, Cmd::ShowMemory20},
};

void add(platform::AcceleratorTable& table, Edition edition, const AcceleratorDef& def) {
    table.push_back({{def.key, def.modifiers}, CommandId(edition, def.cmd)});
}

}  // namespace

platform::AcceleratorTable Accelerators(Edition edition) {
    platform::AcceleratorTable table;
    // Shared rows come first, then the memory keys, then the edition's own; one command may have
    // several keys, as Ctrl+Z and Alt+Backspace both undo.
    for (const auto& def : kShared) add(table, edition, def);
    // The memories: Alt saves, Ctrl shows, Ctrl+Alt clears; Shift adds ten.
    for (int n = 1; n <= 20; ++n) {
        // Memories past ten reuse the digit keys with Shift: n=3 gives key 3, n=13 gives key 3
        // plus Shift (13 % 10 = 3), and n=20 gives key 0 plus Shift.
        const Key key = digitKey(n % 10);
        const unsigned shift = n > 10 ? unsigned{kShift} : 0u;
        add(table, edition, {key, kAlt | shift, SaveToMemory(n)});
        // Showing memory 20 is left out here; each edition's own table gives it a key.
        if (n != 20) add(table, edition, {key, kCtrl | shift, ShowMemory(n)});
        add(table, edition, {key, kCtrl | kAlt | shift, ClearMemory(n)});
    }
    // Every edition other than Kelb takes the Quorvix rows.
    if (edition == Edition::Kelb)
        for (const auto& def : kKelbOnly) add(table, edition, def);
    else
        for (const auto& def : kQuorvixOnly) add(table, edition, def);
    return table;
}

}  // namespace resources
