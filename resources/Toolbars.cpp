// The toolbars: Quorvix's main toolbar 128 and memory toolbar 167, Kelb's main toolbar 33440.

#include "resources/Resources.h"

#include <string>
#include <utility>

namespace resources {
namespace {

// One row of a toolbar table; a null label makes the row a separator, and its cmd is then never
// looked at.
struct ButtonDef {
    Cmd cmd;
    const char* label;  // nullptr: separator
};

// The command id is resolved for the edition first, and the tooltip is looked up by that resolved
// id, so one Cmd can carry a different id and tip in each edition.
platform::ToolbarButton button(Edition edition, Cmd cmd, std::string label) {
    const int id = CommandId(edition, cmd);
    return {id, std::move(label), std::string(CommandTip(edition, id))};
}

// Cmd::Count only fills the slot: toolbar() tests the label alone, so a separator's command is
// never resolved.
constexpr ButtonDef kSeparator{Cmd::Count, nullptr};

// Rows run left to right in this order; each separator row becomes an empty button in the table.
constexpr ButtonDef kQuorvixMain[] = {
    {Cmd::FileNew, "New"},
    {Cmd::FileOpen, "Open"},
    {Cmd::FileSave, "Save"},
    kSeparator,
    {Cmd::FilePrint, "Print"},
    kSeparator,
    {Cmd::ScopeMode, "Scope"},
    {Cmd::RtaMode, "RTA"},
    kSeparator,
    {Cmd::StartAudioInput, "Start"},
    {Cmd::StopAudioInput, "Stop"},
    {Cmd::GeneratorOnOff, "Gen"},
    kSeparator,
    {Cmd::DisplayLeft, "L"},
    {Cmd::DisplayRight, "R"},
    {Cmd::DisplayLeftAndRight, "L R"},
    {Cmd::DisplayLeftMinusRight, "L-R"},
    {Cmd::DisplayLeftPlusRight, "L+R"},
    kSeparator,
    {Cmd::GridInFront, "Grid"},
    {Cmd::PeakHold, "Peak"},
    {Cmd::RtaBarMode, "Bars"},
    {Cmd::RelativeMode, "Rel"},
    {Cmd::SplMode, "SPL"},
    kSeparator,
    {Cmd::AppAbout, "?"},
};

// The ScopeMode command appears here under the label "Gen", and there is no RTA, generator or SPL
// group.
constexpr ButtonDef kKelbMain[] = {
    {Cmd::FileNew, "New"},
    {Cmd::FileOpen, "Open"},
    {Cmd::FileSave, "Save"},
    kSeparator,
    {Cmd::FilePrint, "Print"},
    kSeparator,
    {Cmd::ScopeMode, "Gen"},
    {Cmd::ImpedanceMode, "Z"},
    kSeparator,
    {Cmd::DisplayLeft, "L"},
    {Cmd::DisplayRight, "R"},
    {Cmd::DisplayLeftAndRight, "L R"},
    kSeparator,
    {Cmd::RtaBarMode, "Bars"},
    {Cmd::ShowPhaseResponse, "Phase"},
    {Cmd::KeyboardReference, "Keys"},
    kSeparator,
    {Cmd::AppAbout, "?"},
};

// Separators are pushed as default-constructed buttons; every other row goes through button(), so
// ids and tips follow the edition passed in.
template <std::size_t N>
platform::ToolbarTable toolbar(Edition edition, int resourceId, std::string title, const ButtonDef (&defs)[N]) {
    platform::ToolbarTable table{resourceId, std::move(title), {}};
    for (const ButtonDef& def : defs) {
        if (!def.label) {
            table.buttons.push_back({});
            continue;
        }
        table.buttons.push_back(button(edition, def.cmd, def.label));
    }
    return table;
}

}  // namespace

// Every edition other than Kelb gets the Quorvix table under resource id 128.
platform::ToolbarTable MainToolbar(Edition edition) {
    return edition == Edition::Kelb ? toolbar(edition, 33440, "Toolbar", kKelbMain)
                                    : toolbar(edition, 128, "Toolbar", kQuorvixMain);
}

// Kelb has no memory bar, so callers must handle an empty result; otherwise the bar holds 21
// buttons: W, then memories 1 to 20.
std::optional<platform::ToolbarTable> MemoryToolbar(Edition edition) {
    if (edition == Edition::Kelb) return std::nullopt;
    platform::ToolbarTable table{167, "Memory Bar", {}, true};
    table.buttons.push_back(button(edition, Cmd::ShowWorkbench, "W"));
    // Each memory button is labelled with its own number, so n = 7 gives the label "7" on the
    // ShowMemory(7) command.
    for (int n = 1; n <= 20; ++n) table.buttons.push_back(button(edition, ShowMemory(n), std::to_string(n)));
    return table;
}

}  // namespace resources
