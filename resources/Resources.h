#pragma once
// Each edition's resources as data: the main menu, the toolbars, the
// accelerators, the status bar, the string table (status-bar prompts and
// tooltips) and the dialog-bar templates. platform/qt builds the window from
// them; nothing here knows Qt.

#include "platform/core/AcceleratorTable.h"
#include "platform/core/DialogBarTemplate.h"
#include "platform/core/DialogTemplate.h"
#include "platform/core/MenuTree.h"
#include "platform/core/StatusBarPanes.h"
#include "platform/core/ToolbarTable.h"
#include "resources/Commands.h"
#include "resources/Controls.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

platform::MenuTree MainMenu(Edition edition);
// The text of the first recent-file item while the list is empty (greyed then).
inline constexpr std::string_view kRecentFilePlaceholder = "Recent File";

// The key text of memory n (1..20) as the Show/Hide items name it once
// updated: "Ctrl+1" .. "Ctrl+0" for 1..10, "Ctrl+Shift+1" .. for 11..19, and
// for 20 the key the edition really binds ("Ctrl+Shift+Z" in Quorvix,
// "Ctrl+Shift+0" in Kelb).
std::string ShowMemoryKeyText(Edition edition, int memory);

// Main toolbar: resource 128 in Quorvix, 33440 in Kelb.
platform::ToolbarTable MainToolbar(Edition edition);
// The memory toolbar (resource 167: Show Workbench and Show Memory 1 to 20);
// only Quorvix has one.
std::optional<platform::ToolbarTable> MemoryToolbar(Edition edition);

platform::AcceleratorTable Accelerators(Edition edition);

// Message pane, the record-target pane 105 and the Caps, Num and Scroll Lock indicators.
platform::StatusBarPanes StatusBar(Edition edition);

// String table entries by id: 105 sizes the record-target pane; 57345 is the
// idle message. Empty for an id the edition does not have.
inline constexpr int kStringRecordTarget = 105;
inline constexpr int kStringIdleMessage = 57345;
inline constexpr std::string_view kIdleMessage = "Ready";  // the text of 57345
std::string_view StringResource(Edition edition, int id);

// A command's status-bar prompt and tooltip (the two halves of its string
// table entry); empty when the edition gives none.
std::string_view CommandPrompt(Edition edition, platform::CommandId id);
std::string_view CommandTip(Edition edition, platform::CommandId id);

// The eight dialog bars, in the order the frame creates them.
enum class Bar { Scope, Analyzer, Fft, Impedance, Parameters, Generator, Notes, ArraySim };
inline constexpr Bar kAllBars[] = {Bar::Scope,      Bar::Analyzer,  Bar::Fft,   Bar::Impedance,
                                   Bar::Parameters, Bar::Generator, Bar::Notes, Bar::ArraySim};
platform::DialogBarTemplate DialogBar(Edition edition, Bar bar);
// The bar's id: the View toggle's command for the bars that have one, the
// array-simulation mode command for the simulator bar.
int ControlBarId(Edition edition, Bar bar);

// The small modal dialogs of the shell.
enum class Dialog {
    LineOutCal,
    LineInCal,
    SplCal,
    SoundSysCal,
    ImpedanceCal,
    DutyCycle,
    Preferences,
    MemoryAverage,
    MemoryDifference,
    MemorySum,
    CurveShift,
    CurveSmooth,
    UserInformation,
};
platform::DialogTemplate DialogTemplate(Edition edition, Dialog dialog);

// The dialogs of the loudspeaker procedures: the rub-and-buzz setup and its
// two verdicts, and the resistor, inductor and capacitor meters.
enum class ProcedureDialog { RubAndBuzzSetup, RubAndBuzzPass, RubAndBuzzFail, Resistor, Inductor, Capacitor };
platform::DialogTemplate ProcedureDialogTemplate(Edition edition, ProcedureDialog dialog);

// The title block's six strings, in the order "User Information" lists them,
// and the characters each takes.
inline constexpr Ctl kTitleBlockBoxes[] = {Ctl::UserName,    Ctl::UserTitle,        Ctl::UserCompany,
                                           Ctl::UserAddress, Ctl::UserCityStateZip, Ctl::UserPhone};
inline constexpr int kTitleBlockMaxChars = 50;

// Item texts of the bars' level, frequency and range lists, index 0 first.
std::vector<std::string> DbTopItems();        // "20 dBu" .. "-150 dBu"
std::vector<std::string> DbBottomItems();     // "10 dBu" .. "-160 dBu"
std::vector<std::string> DbSplTopItems();     // "180 dB SPL" .. "10 dB SPL"
std::vector<std::string> DbSplBottomItems();  // "170 dB SPL" .. "0 dB SPL"

}  // namespace resources
