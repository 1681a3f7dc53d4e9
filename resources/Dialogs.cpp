// The templates of the shell's small modal dialogs: the calibrations, the
// square wave's duty cycle, each edition's preferences, the stop warning and
// the test system's user information (the memory utilities' are in MemoryUtilityDialogs.cpp).

#include "resources/DialogParts.h"

namespace resources {

// DialogText builds a titled-less group one control wide, so each string becomes its own Label row
// with id 0. The strings are moved out of the by-value vector, and an empty vector gives a group
// with no controls.
platform::ControlGroup DialogText(std::vector<std::string> lines) {
    // The second field is the number of controls per line, as the driver editor's pages show. Here
    // it is 1, so the lines stack one under the other.
    platform::ControlGroup group{"", 1, {}};
    for (std::string& line : lines)
        group.controls.push_back(platform::DialogControl(0, platform::ControlKind::Label, std::move(line)));
    return group;
}

// OkCancel sizes the line to the extra buttons plus two, so every button sits on one line, with
// the given buttons first and OK and Cancel last. For example, one Restore button gives a width of
// 3.
platform::ControlGroup OkCancel(std::vector<platform::ControlTemplate> before) {
    platform::ControlGroup group{"", static_cast<int>(before.size()) + 2, std::move(before)};
    // OK carries kIdOk and is the default push button. Cancel carries kIdCancel.
    group.controls.push_back(platform::DialogControl(platform::kIdOk, platform::ControlKind::DefaultPushButton, "OK"));
    group.controls.push_back(platform::DialogControl(platform::kIdCancel, platform::ControlKind::PushButton, "Cancel"));
    return group;
}

namespace {

using platform::ControlGroup;
using platform::ControlKind;
using platform::DialogControl;
using platform::DialogTemplate;

// The steps of the line output and line input calibrations.
DialogTemplate LineCalibration(Edition edition, bool output) {
    // The direction word is used only in the text of step 6.
    const std::string direction = output ? "output" : "input";
    // The edit box and Restore button ids are picked by direction, so one builder serves both
    // calibrations. Output gets template 160 and input gets 161.
    const Ctl volts = output ? Ctl::LineOutVolts : Ctl::LineInVolts;
    const Ctl restore = output ? Ctl::LineOutRestore : Ctl::LineInRestore;
    // The groups run in order: the numbered steps, the Volts rms box, then Restore Default
    // Calibration beside OK and Cancel.
    return {
        output ? 160 : 161,
        output ? "Line Output Calibration" : "Line Input Calibration",
        {DialogText({"1. Make the required Signal Connections:",
                     output ? "    Connect the line output to your AC voltmeter."
                            : "    Connect the line output to the line input and to your AC voltmeter.",
                     "2. At the Audio Device Selection dialog:", "    Select the sound device you measure with.",
                     "3. At the Windows audio mixers:", "    Set the output and input levels you will measure with.",
                     "4. At the Generator Bar:", "    Select a 300 Hz sine wave at -10 dBu and turn the generator on.",
                     "5. At your AC voltmeter:", "    Read the voltage and enter it below (Volts rms).",
                     "6. Press OK to recalibrate the line " + direction + "."}),
         {"", 1, {DialogControl(ControlId(edition, volts), ControlKind::Edit, "", "Volts rms")}},
         OkCancel(
             {DialogControl(ControlId(edition, restore), ControlKind::PushButton, "Restore Default Calibration")})}};
}

// The SPL calibration uses template 162 in every edition. Only its control ids depend on the
// edition.
DialogTemplate SplCalibration(Edition edition) {
    return {162,
            "SPL Calibration",
            {DialogText({"1. Make sure the analyzer is running before performing this calibration.",
                         "2. Place the microphone in the sound field of your SPL meter or calibrator.",
                         "3. Enter the sound pressure level it reads and press OK."}),
             {"", 1, {DialogControl(ControlId(edition, Ctl::SplCalValue), ControlKind::Edit, "", "dB SPL")}},
             OkCancel({DialogControl(ControlId(edition, Ctl::SplCalRestore), ControlKind::PushButton,
                                     "Restore Default Calibration")})}};
}

DialogTemplate SoundSystemCalibration(Edition edition) {
    // The test-system edition names its data folder Kelb, and every other edition names it
    // Quorvix. The name appears only in the explanatory text.
    const std::string folder = edition == Edition::Kelb ? "Kelb" : "Quorvix";
    return {165,
            "PC Sound System Calibration",
            {DialogText({"Connect the line output to the line input and press OK.",
                         "A Quick Sweep measures the response of the sound system; its correction is kept in "
                         "\"SoundSys.cal\"",
                         "in the data folder, $XDG_DATA_HOME/" + folder + " (~/.local/share/" + folder +
                             " when unset), and loaded at every start."}),
             OkCancel()}};
}

// The impedance calibration is template 184. Its resistor box sits between the two text groups,
// and the first string has an embedded newline.
DialogTemplate ImpedanceCalibration(Edition edition) {
    return {
        184,
        "Impedance Calibration",
        {DialogText({"Step 1: Enter the value of the calibration resistor.",
                     "The recommended calibration resistor is 1k Ohms 1%, but \nany value between 500 and 2k Ohms can "
                     "be used."}),
         {"", 1, {DialogControl(ControlId(edition, Ctl::CalResistor), ControlKind::Edit, "", "k Ohms")}},
         DialogText({"Step 2: Connect the calibration resistor to the ZK4 test leads.", "Step 3: Press OK."}),
         OkCancel({DialogControl(ControlId(edition, Ctl::ImpedanceCalRestore), ControlKind::PushButton,
                                 "Restore Default Calibration")})}};
}

// The template number depends on the edition: 175 for the test system, 174 otherwise. The edit box
// and its note share one column.
DialogTemplate DutyCycle(Edition edition) {
    return {edition == Edition::Kelb ? 175 : 174,
            "Square Wave Duty Cycle",
            {{"",
              1,
              {DialogControl(ControlId(edition, Ctl::DutyPercent), ControlKind::Edit, "Square Wave Duty Cycle:", "%"),
               DialogControl(0, ControlKind::Label, "Note: A normal square wave is 50%")}},
             OkCancel()}};
}

// The test system's preferences: printing, display, units and the parameter procedures.
DialogTemplate KelbPreferences() {
    // Every control here takes its id from Edition::Kelb. The box and radio helpers capture this
    // lambda by reference and only fix the control kind.
    const auto control = [](Ctl ctl, ControlKind kind, const char* text) {
        return DialogControl(ControlId(Edition::Kelb, ctl), kind, text);
    };
    const auto box = [&](Ctl ctl, const char* text) { return control(ctl, ControlKind::CheckBox, text); };
    const auto radio = [&](Ctl ctl, const char* text) { return control(ctl, ControlKind::RadioButton, text); };
    // This layout uses template 172, the same number as the other editions' Preferences. The two
    // L(e) radios and the two SPL radios each form their own titled group.
    return {
        172,
        "Kelb Preferences",
        {{"Printing", 1, {box(Ctl::PrintBoldPlots, "Print Bold Plots"), box(Ctl::PrintInColor, "Print in Color")}},
         {"Display", 1, {box(Ctl::DisplayBoldPlots, "Display Bold Plots"), box(Ctl::AutoRanging, "Auto Ranging")}},
         {"Metric or English Units",
          1,
          {box(Ctl::UseMetricUnits, "Use Metric Units"), box(Ctl::UseMetricVolumes, "Use Metric Volumes")}},
         {"Parameter Test Procedure", 1, {box(Ctl::SkipConnectDialog, "Skip Initial Connect Dlg")}},
         {"L(e) Frequency", 1, {radio(Ctl::LeAt1kHz, "Show Le at 1 kHz"), radio(Ctl::LeAt10kHz, "Show Le at 10 kHz")}},
         {"SPL Units Selection",
          1,
          {radio(Ctl::SplPerWatt, "SPL at 1 Watt/1m"), radio(Ctl::SplPer283V, "SPL at 2.83 Vrms/1m")}},
         OkCancel()}};
}

// The test system returns its own layout straight away. Every other edition gets check boxes only,
// with Print in Color listed before Print Bold Plots.
DialogTemplate Preferences(Edition edition) {
    if (edition == Edition::Kelb) return KelbPreferences();
    const auto box = [edition](Ctl ctl, const char* text) {
        return DialogControl(ControlId(edition, ctl), ControlKind::CheckBox, text);
    };
    return {172,
            "Preferences",
            {{"Printing",
              1,
              {box(Ctl::PrintInColor, "Print in Color"), box(Ctl::PrintBoldPlots, "Print Bold Plots"),
               box(Ctl::PrintMeters, "Print Meter Displays")}},
             {"Display", 1, {box(Ctl::DisplayBoldPlots, "Display Bold Plots")}},
             {"Oscilloscope", 1, {box(Ctl::ScopeLineMode, "Line Mode"), box(Ctl::ScopeRemoveDc, "Remove DC Offset")}},
             {"Automatic Notes", 1, {box(Ctl::UseAutomaticNotes, "Use Automatic Notes")}},
             OkCancel()}};
}

DialogTemplate UserInformation(Edition edition) {
    // The labels are matched by index to kTitleBlockBoxes. The loop runs over the six labels, so
    // that table needs at least six ids.
    const char* const labels[] = {"Name:", "Title:", "Company:", "Address:", "City/State/Zip:", "Phone:"};
    platform::ControlGroup fields{"Title Block Information:", 1, {}};
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        fields.controls.push_back(DialogControl(ControlId(edition, kTitleBlockBoxes[i]), ControlKind::Edit, labels[i]));
        // The length limit is set through back() on the control just pushed, so each of the six
        // edits gets kTitleBlockMaxChars.
        fields.controls.back().maxLength = kTitleBlockMaxChars;
    }
    return {206, "User Information", {fields, OkCancel()}};
}

}  // namespace

// This maps each Dialog value to its builder. The five memory and curve utilities are handed to
// MemoryUtilityTemplate, and only the line calibrations share one builder, split by the flag.
platform::DialogTemplate DialogTemplate(Edition edition, Dialog dialog) {
    switch (dialog) {
        case Dialog::LineOutCal:
            return LineCalibration(edition, true);
        case Dialog::LineInCal:
            return LineCalibration(edition, false);
        case Dialog::SplCal:
            return SplCalibration(edition);
        case Dialog::SoundSysCal:
            return SoundSystemCalibration(edition);
        case Dialog::ImpedanceCal:
            return ImpedanceCalibration(edition);
        case Dialog::DutyCycle:
            return DutyCycle(edition);
        case Dialog::Preferences:
            return Preferences(edition);
        case Dialog::UserInformation:
            return UserInformation(edition);
        case Dialog::MemoryAverage:
        case Dialog::MemoryDifference:
        case Dialog::MemorySum:
        case Dialog::CurveShift:
        case Dialog::CurveSmooth:
            return MemoryUtilityTemplate(edition, dialog);
    }
    // This is reached only for a Dialog value the switch does not list, and it returns a
    // value-initialized template.
    return {};
}

}  // namespace resources
