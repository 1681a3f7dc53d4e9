// The templates of the loudspeaker procedures' dialogs: the rub-and-buzz
// setup and its verdicts, and the three component meters.

#include "resources/Resources.h"

namespace resources {
namespace {

using platform::ControlGroup;
using platform::ControlKind;
using platform::DialogControl;
using platform::DialogTemplate;
using platform::kIdCancel;
using platform::kIdOk;

// Each line becomes a label whose control id is 0, so no label can be found by its id. The title
// defaults to empty, which gives an untitled group.
ControlGroup Lines(std::vector<std::string> lines, std::string title = {}) {
    ControlGroup group{std::move(title), 1, {}};
    // The lines are taken by value so that each string can be moved into its control rather than
    // copied.
    for (std::string& line : lines) group.controls.push_back(DialogControl(0, ControlKind::Label, std::move(line)));
    return group;
}

// The group is untitled, and its count field is the number of buttons, for example 4 in the
// rub-and-buzz setup dialog.
ControlGroup Buttons(std::vector<platform::ControlTemplate> buttons) {
    return {"", static_cast<int>(buttons.size()), std::move(buttons)};
}

DialogTemplate RubAndBuzzSetup(Edition edition) {
    // Every addressed control goes through ControlId, so the same Ctl gives each edition its own
    // id while the layout stays the same.
    const auto id = [edition](Ctl control) { return ControlId(edition, control); };
    return {195,
            "Rub and Buzz Test",
            {Lines({"A known good unit is measured first as the reference, at full level.",
                    "Every further unit is measured at the test level and passes when its",
                    "F(s) and Z(max) lie within the tolerances of the reference's."}),
             {"Test Settings",
              1,
              {DialogControl(id(Ctl::RnbTestLevel), ControlKind::Edit, "Test Level:", "dB (-50 to 0)"),
               DialogControl(id(Ctl::RnbFsTolerance), ControlKind::Edit, "F(s) Tolerance:", "%"),
               DialogControl(id(Ctl::RnbZmaxTolerance), ControlKind::Edit, "Z(max) Tolerance:", "%"),
               DialogControl(id(Ctl::RnbContinuous), ControlKind::CheckBox, "Continuous Production Testing"),
               DialogControl(id(Ctl::RnbSkipConnect), ControlKind::CheckBox, "Skip Rub and Buzz Connection Dialogs")}},
             Lines({"A test level of -30 dB suits most drivers.", "40 % is normal for F(s) testing.",
                    "100 % is normal for Z(max) testing."},
                   "Guidelines"),
             Lines({"Initialize measures the reference unit into Memory 1.", "Each unit tested is stored in Memory 2.",
                    "Resume Testing goes on against the reference in Memory 1."},
                   "Production Test Notes"),
             Buttons({DialogControl(id(Ctl::RnbInitialize), ControlKind::PushButton, "Initialize and Begin Testing"),
                      DialogControl(id(Ctl::RnbResume), ControlKind::PushButton, "Resume Testing"),
                      DialogControl(kIdOk, ControlKind::DefaultPushButton, "OK"),
                      DialogControl(kIdCancel, ControlKind::PushButton, "Cancel")})}};
}

// One function builds both verdicts: passed picks template 200 with "PASS", and failed picks 199
// with "FAIL". The two share every control id, so code that uses Ctl::RnbFsError or
// Ctl::RnbZmaxError works with either template.
DialogTemplate RubAndBuzzVerdict(Edition edition, bool passed) {
    const auto id = [edition](Ctl control) { return ControlId(edition, control); };
    return {
        passed ? 200 : 199,
        passed ? "Rub and Buzz Test PASSED" : "Rub and Buzz Test FAILED",
        {{"",
          1,
          {DialogControl(id(Ctl::RnbVerdict), ControlKind::Label, passed ? "PASS" : "FAIL"),
           DialogControl(id(Ctl::RnbFsError), ControlKind::Label, "F(s) error ="),
           DialogControl(id(Ctl::RnbZmaxError), ControlKind::Label, "Z(max) error ="),
           DialogControl(id(Ctl::RnbNextUnit), ControlKind::Label, "Connect the next unit and press OK to continue.")}},
         Buttons({DialogControl(kIdOk, ControlKind::DefaultPushButton, "OK"),
                  DialogControl(kIdCancel, ControlKind::PushButton, "Cancel")})}};
}

// A meter: its range, its readings with their units, the status line, Test and Close.
DialogTemplate Meter(int templateId, std::string caption, std::string range,
                     std::vector<platform::ControlTemplate> readings, std::string status, Edition edition) {
    // The range label comes first with id 0, then the readings in the order given, then the status
    // line. The three meters all use the one Ctl::MeterStatus id for that line.
    std::vector<platform::ControlTemplate> controls{DialogControl(0, ControlKind::Label, std::move(range))};
    for (platform::ControlTemplate& reading : readings) controls.push_back(std::move(reading));
    controls.push_back(DialogControl(ControlId(edition, Ctl::MeterStatus), ControlKind::Label, std::move(status)));
    return {templateId,
            std::move(caption),
            {{"", 1, std::move(controls)},
             Buttons({DialogControl(kIdOk, ControlKind::DefaultPushButton, "Test"),
                      DialogControl(kIdCancel, ControlKind::PushButton, "Close")})}};
}

}  // namespace

// The reading lambda gives each measured value a read-only edit with its own control id, a label
// before it and a unit after it.
platform::DialogTemplate ProcedureDialogTemplate(Edition edition, ProcedureDialog dialog) {
    const auto reading = [edition](Ctl control, const char* label, const char* unit) {
        return DialogControl(ControlId(edition, control), ControlKind::ReadOnlyEdit, label, unit);
    };
    switch (dialog) {
        case ProcedureDialog::RubAndBuzzSetup:
            return RubAndBuzzSetup(edition);
        case ProcedureDialog::RubAndBuzzPass:
            return RubAndBuzzVerdict(edition, true);
        case ProcedureDialog::RubAndBuzzFail:
            return RubAndBuzzVerdict(edition, false);
        case ProcedureDialog::Resistor:
            // The resistor meter is template 197 and has a single reading. Its Test button is
            // kIdOk relabelled, so pressing Test reports the same id as OK.
            return Meter(197, "Measure a Resistor", "- Measures resistance from .002 to 10,000 Ohms -",
                         {reading(Ctl::MeterResistance, "R =", "Ohms")},
                         "Connect the resistor and press the Test button.", edition);
        case ProcedureDialog::Inductor:
            // The inductor meter is template 198 and the only meter with two readings, inductance
            // and Re, in that order.
            return Meter(198, "Measure an Inductor", "- Measures inductors from .05 mH to 100 mH -",
                         {reading(Ctl::MeterInductance, "L =", "mH"), reading(Ctl::MeterInductorRe, "Re =", "Ohms")},
                         "Connect the inductor and press the Test button.", edition);
        case ProcedureDialog::Capacitor:
            // The capacitor meter is template 196.
            return Meter(196, "Measure a Capacitor", "- Measures capacitors from .002 uF to 10,000 uF -",
                         {reading(Ctl::MeterCapacitance, "C =", "uF")},
                         "Connect the capacitor and press the Test button.", edition);
    }
    // This is reached only for a value outside the enumerators; it returns a default-constructed
    // template.
    return {};
}

}  // namespace resources
