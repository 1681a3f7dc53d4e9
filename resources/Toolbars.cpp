// The toolbars: Quorvix's main toolbar 128 and memory toolbar 167, Kelb's main toolbar 33440.

#include "resources/Resources.h"

#include <string>

namespace resources {
namespace {

struct ButtonDef {
    Cmd cmd;
    const char* label;  // nullptr: separator
};

constexpr ButtonDef kSeparator{Cmd::Count, nullptr};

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

template <std::size_t N>
platform::ToolbarTable toolbar(Edition edition, int resourceId, std::string title, const ButtonDef (&defs)[N]) {
    platform::ToolbarTable table{resourceId, std::move(title), {}};
    for (const ButtonDef& def : defs) {
        if (!def.label) {
            table.buttons.push_back({});
            continue;
        }
        const int id = commandId(edition, def.cmd);
        table.buttons.push_back({id, def.label, std::string(commandTip(edition, id))});
    }
    return table;
}

}  // namespace

platform::ToolbarTable mainToolbar(Edition edition) {
    return edition == Edition::Kelb ? toolbar(edition, 33440, "Toolbar", kKelbMain)
                                    : toolbar(edition, 128, "Toolbar", kQuorvixMain);
}

std::optional<platform::ToolbarTable> memoryToolbar(Edition edition) {
    if (edition == Edition::Kelb) return std::nullopt;
    platform::ToolbarTable table{167, "Memory Bar", {}, true};
    const int workbench = commandId(edition, Cmd::ShowWorkbench);
    table.buttons.push_back({workbench, "W", std::string(commandTip(edition, workbench))});
    for (int n = 1; n <= 20; ++n) {
        const int id = commandId(edition, showMemory(n));
        table.buttons.push_back({id, std::to_string(n), std::string(commandTip(edition, id))});
    }
    return table;
}

}  // namespace resources
