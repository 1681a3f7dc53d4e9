// The string table: status-bar prompts and tooltips of the commands, the
// sizing text of the record-target pane and the idle message; the status bar.

#include "resources/Resources.h"

#include <unordered_map>

namespace resources {
namespace {

// One row of the static prompt table. A null tip becomes an empty string when the table is built.
struct PromptDef {
    Cmd cmd;
    const char* prompt;  // shown in the status bar while the item is highlighted
    const char* tip;     // toolbar tooltip; nullptr when the command has no button
};

// The order of the rows does not matter for lookup, except that a later row for the same id
// overwrites an earlier one. A row whose command has id 0 in an edition is skipped for that
// edition. Several rows share a prompt, for example the two Restore commands.
constexpr PromptDef kPrompts[] = {
    {Cmd::FileNew, "Create a new project", "New"},
    {Cmd::FileOpen, "Open an existing project", "Open"},
    {Cmd::FileSave, "Save the active project", "Save"},
    {Cmd::FileSaveAs, "Save the active project with a new name", nullptr},
    {Cmd::FilePrintSetup, "Change the printer and printing options", nullptr},
    {Cmd::FilePrint, "Print the active display", "Print"},
    {Cmd::FilePrintPreview, "Display full pages", nullptr},
    {Cmd::FileMru1, "Open this project", nullptr},
    {Cmd::FileMru2, "Open this project", nullptr},
    {Cmd::FileMru3, "Open this project", nullptr},
    {Cmd::FileMru4, "Open this project", nullptr},
    {Cmd::AppExit, "Quit the application; prompts to save the project", nullptr},
    {Cmd::AppAbout, "Display program information and version number", "About"},
    {Cmd::HelpFinder, "List Help topics", nullptr},
    {Cmd::EditUndo, "Undo the last action", nullptr},
    {Cmd::EditCut, "Cut the selection and put it on the Clipboard", nullptr},
    {Cmd::EditCopy, "Copy the selection and put it on the Clipboard", nullptr},
    {Cmd::EditPaste, "Insert Clipboard contents", nullptr},
    {Cmd::ScopeMode, "Switch to the oscilloscope display", "Oscilloscope Mode"},
    {Cmd::RtaMode, "Switch to the real time analyzer display", "RTA Mode"},
    {Cmd::ImpedanceMode, "Switch to the impedance analyzer display", "Impedance Analyzer Mode"},
    {Cmd::ViewMemoryBar, "Show or hide the memory bar", nullptr},
    {Cmd::ViewScopeBar, "Show or hide the oscilloscope bar", nullptr},
    {Cmd::ViewAnalyzerBar, "Show or hide the spectrum analyzer bar", nullptr},
    {Cmd::ViewGeneratorBar, "Show or hide the generator bar", nullptr},
    {Cmd::ViewNotesBar, "Show or hide the notes bar", nullptr},
    {Cmd::DutyCycle, "Set the duty cycle of the square wave", nullptr},
    {Cmd::Preferences, "Set the printing and display preferences", nullptr},
    {Cmd::UtilityAverage, "Average a number of frequency responses.", nullptr},
    {Cmd::UtilitySmooth, "Smooth a frequency response.", nullptr},
    {Cmd::UtilityShift, "Shift a frequency response up or down.", nullptr},
    {Cmd::UtilitySum, "Add two frequency responses.", nullptr},
    {Cmd::UtilityDifference, "Subtract one frequency response from another.", nullptr},
    {Cmd::ShowWorkbench, "Show or hide the Workbench", "Show Workbench"},
    {Cmd::ClearWorkbench, "Clear the Workbench", nullptr},
    {Cmd::HideAllMemories, "Hide all memories", nullptr},
    {Cmd::StartAudioInput, "Start the analyzer", "Start Audio Input"},
    {Cmd::StopAudioInput, "Stop the analyzer", "Stop Audio Input"},
    {Cmd::AudioDeviceSelection, "Select the audio devices for input and output", nullptr},
    {Cmd::GeneratorOnOff, "Turn the generator on or off", "Generator On/Off"},
    {Cmd::QuickSweep, "Measure the frequency response with a log sweep", nullptr},
    {Cmd::Sweep4k, "Generate a 4k log sine sweep (.085 sec. long at 48k sampling rate)", nullptr},
    {Cmd::Sweep8k, "Generate a 8k log sine sweep (.171 sec. long at 48k sampling rate)", nullptr},
    {Cmd::Sweep16k, "Generate a 16k log sine sweep (.341 sec. long at 48k sampling rate)", nullptr},
    {Cmd::Sweep32k, "Generate a 32k log sine sweep (.683 sec. long at 48k sampling rate)", nullptr},
    {Cmd::Sweep64k, "Generate a 64k log sine sweep (1.365 sec. long at 48k sampling rate)", nullptr},
    {Cmd::Sweep128k, "Generate a 128k log sine sweep (2.731 sec. long at 48k sampling rate)", nullptr},
    {Cmd::Sweep256k, "Generate a 256k log sine sweep (5.461 sec. long at 48k sampling rate)", nullptr},
    {Cmd::GridInFront, "Draw the grid over the curves", "Grid in Front"},
    {Cmd::PeakHold, "Hold the peak levels", "Peak Hold"},
    {Cmd::RtaBarMode, "Draw the analyzer as bars", "RTA Bar Mode"},
    {Cmd::RelativeMode, "Show the spectrum relative to the present one", "Relative Mode"},
    {Cmd::SplMode, "Show levels as dB SPL", "SPL Mode"},
    {Cmd::KeyboardReference, "Show the Keyboard Reference", "Show the Keyboard Reference"},
    {Cmd::LineOutCalibration, "Calibrate the line output level", nullptr},
    {Cmd::LineInputCalibration, "Calibrate the line input level", nullptr},
    {Cmd::SoundSystemCalibration, "Measure and correct the PC sound system's response", nullptr},
    {Cmd::SplCalibration, "Calibrate the sound pressure level", nullptr},
    {Cmd::DriverEditor, "Edit the driver parameters", nullptr},
    {Cmd::ImpedanceCalibration, "Calibrate the impedance analyzer with a known resistor", nullptr},
    {Cmd::RestoreDefaultSettings, "Restore the factory settings", nullptr},
    {Cmd::RestoreImpedanceDefaults, "Restore the factory settings", nullptr},
    {Cmd::UserInformation, "Enter the title block printed on every page", nullptr},
    {Cmd::ExportRtaData, "Export the Workbench RTA data to a .txt file", nullptr},
    {Cmd::ImportRtaData, "Import RTA data from a .txt file to the Workbench", nullptr},
    {Cmd::ExportImpedanceData, "Export the Workbench impedance data to a .txt or .zma file", nullptr},
    {Cmd::ExportImpedanceDataClio, "Export the Workbench impedance data to a .txt file compatible with Clio", nullptr},
    {Cmd::ImportImpedanceData, "Import impedance data from a .txt file and interpolate to the Workbench", nullptr},
    {Cmd::SaveWorkbenchToMemoryFile, "Save the Workbench to a single memory file", nullptr},
    {Cmd::OpenMemoryFileToWorkbench, "Open a single memory file to the Workbench", nullptr},
    {Cmd::OpenDriverFile, "Open a driver file into the Workbench", nullptr},
    {Cmd::SaveDriverFile, "Save the Workbench driver to a driver file", nullptr},
    {Cmd::OpenMicCalFile, "Open a microphone calibration file", nullptr},
    {Cmd::UseMicCalCorrection, "Correct the analyzer for the microphone's response", nullptr},
    {Cmd::UseSoundSystemCorrection, "Correct the analyzer for the PC sound system's response", nullptr},
    {Cmd::OpenHouseCurveFile, "Open a house curve file", nullptr},
    {Cmd::UseInverseHouseCurve, "Show the deviation from the house curve", nullptr},
    {Cmd::ImpedanceSweep, "Measure the impedance", nullptr},
    {Cmd::MeasureFreeAirParameters, "Measure the free-air parameters of a driver", nullptr},
    {Cmd::MeasureVas, "Measure V(as) by the selected method", nullptr},
    {Cmd::TestLeadsCalibration, "Measure the resistance of the test leads", nullptr},
    {Cmd::ShowPhaseResponse, "Show the phase response", "Show Phase Response"},
    {Cmd::PlotRealImaginary, "Also plot the real and imaginary parts of the Workbench", nullptr},
    {Cmd::RubAndBuzzSetup, "Test drivers against a reference unit", nullptr},
    {Cmd::MeasureResistor, "Measure a resistor", nullptr},
    {Cmd::MeasureInductor, "Measure an inductor", nullptr},
    {Cmd::MeasureCapacitor, "Measure a capacitor", nullptr},
    {Cmd::DisplayLeft, "Display the left channel input signal", "Display L Channel"},
    {Cmd::DisplayRight, "Display the right channel input signal", "Display R Channel"},
    {Cmd::DisplayLeftAndRight, "Display the left and right channel input signals", "Display L and R"},
    {Cmd::DisplayLeftMinusRight, "Display the difference of the left and right inputs", "Display L minus R"},
    {Cmd::DisplayLeftPlusRight, "Display the sum of the left and right inputs", "Display L plus R"},
    {Cmd::AnalyzerLeft, "Display and meter the left channel input signal", nullptr},
    {Cmd::AnalyzerRight, "Display and meter the right channel input signal", nullptr},
    {Cmd::AnalyzerDifference, "Display and meter the difference (L-R) in the left and right inputs", nullptr},
    {Cmd::AnalyzerSum, "Display and meter the sum of the left and right inputs", nullptr},
    {Cmd::FftLength4k, "Set the length of the FFT sample to 4k (fastest)", nullptr},
    {Cmd::FftLength8k, "Set the length of the FFT sample to 8k (fast)", nullptr},
    {Cmd::FftLength16k, "Set the length of the FFT sample to 16k (medium fast)", nullptr},
    {Cmd::FftLength32k, "Set the length of the FFT sample to 32k (slow)", nullptr},
    {Cmd::FftLength64k, "Set the length of the FFT sample to 64k (slowest)", nullptr},
};

// This owns its strings, so the views that CommandPrompt and CommandTip return point into the
// static table and stay valid for the life of the program.
struct Prompt {
    std::string prompt;
    std::string tip;
};

// The memory families are told in one place rather than sixty lines.
void addMemoryPrompts(std::unordered_map<int, Prompt>& table, Edition edition) {
    // This adds 60 entries. Save and Clear get an empty tip, while Show gets the tip "Show Memory
    // n". For n = 7 the save prompt is "Save the Workbench to Memory 7".
    for (int n = 1; n <= 20; ++n) {
        const std::string number = std::to_string(n);
        table[CommandId(edition, SaveToMemory(n))] = {"Save the Workbench to Memory " + number, ""};
        table[CommandId(edition, ShowMemory(n))] = {"Show or hide Memory " + number, "Show Memory " + number};
        table[CommandId(edition, ClearMemory(n))] = {"Clear Memory " + number, ""};
    }
}

// The map is built once per edition in function-local statics, which C++ initializes once even
// with concurrent callers. Both tables are built on the first call, whatever edition is asked for.
// Any edition other than Kelb gets the Quorvix table.
const std::unordered_map<int, Prompt>& promptTable(Edition edition) {
    static const auto build = [](Edition e) {
        std::unordered_map<int, Prompt> table;
        // The memory prompts go in first, so a kPrompts row with the same id would replace them.
        addMemoryPrompts(table, e);
        for (const PromptDef& def : kPrompts)
            if (int id = CommandId(e, def.cmd); id != 0) table[id] = {def.prompt, def.tip ? def.tip : ""};
        return table;
    };
    static const auto quorvix = build(Edition::Quorvix);
    static const auto kelb = build(Edition::Kelb);
    return edition == Edition::Kelb ? kelb : quorvix;
}

// The prompt and tip of a command, or null when it has none.
const Prompt* findPrompt(Edition edition, platform::CommandId id) {
    // The table is never changed after it is built, so the returned pointer stays valid.
    const auto& table = promptTable(edition);
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

// The view is empty both for an unknown id and for a command whose prompt is empty; callers cannot
// tell the two apart.
std::string_view CommandPrompt(Edition edition, platform::CommandId id) {
    const Prompt* prompt = findPrompt(edition, id);
    return prompt ? std::string_view(prompt->prompt) : std::string_view{};
}

// A command listed with a null tip and a command that is not listed both give an empty view.
std::string_view CommandTip(Edition edition, platform::CommandId id) {
    const Prompt* prompt = findPrompt(edition, id);
    return prompt ? std::string_view(prompt->tip) : std::string_view{};
}

// Entry 105 is not shown text but a sample whose width sizes the record-target pane, and each
// edition has its own. Any other id, including command ids, gives an empty view.
std::string_view StringResource(Edition edition, int id) {
    switch (id) {
        case kStringRecordTarget:
            return edition == Edition::Kelb ? " Memory 999  " : "000 % CPU Usage at Speed 00";
        case kStringIdleMessage:
            return kIdleMessage;
        default:
            return {};
    }
}

// The message pane has id 0 and no text. The record-target pane takes its sizing string from
// StringResource, so it is as wide as that edition's sample.
platform::StatusBarPanes StatusBar(Edition edition) {
    // Linux reports no lock-key states, so there are no Caps, Num and Scroll Lock panes.
    return {{0, ""}, {kStringRecordTarget, std::string(StringResource(edition, kStringRecordTarget))}};
}

}  // namespace resources
