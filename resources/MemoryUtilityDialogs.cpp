// The memory utilities' dialogs: the same layouts in both editions, some under
// other template numbers in the test system.

#include "resources/MemoryUtilityDialogs.h"
#include "resources/DialogParts.h"

#include <string>
#include <vector>

namespace resources {
namespace {

using platform::ControlGroup;
using platform::ControlKind;
using platform::DialogControl;
using platform::DialogTemplate;

// Buttons "1" to "20", in two rows.
ControlGroup MemoryGroup(std::string title, const MemoryButtons& ids, ControlKind kind = ControlKind::RadioButton) {
    // The group is ten controls wide, so twenty ids give two rows. Each label is the one-based
    // index, so ids[0] reads "1".
    ControlGroup group{std::move(title), 10, {}};
    for (std::size_t m = 0; m < ids.size(); ++m)
        group.controls.push_back(DialogControl(ids[m], kind, std::to_string(m + 1)));
    return group;
}

ControlGroup ShiftGroup(std::string title, const ShiftButtons& buttons) {
    // Shift buttons sit five to a line.
    ControlGroup group{std::move(title), 5, {}};
    for (const ShiftButton& button : buttons) {
        // Zero reads "0 dB" and positive values get a plus sign, so 6 gives "+6 dB".
        // std::to_string already supplies the minus sign, so -3 gives " -3 dB" after the leading
        // space.
        const std::string text = button.db == 0  ? "0 dB"
                                 : button.db > 0 ? "+" + std::to_string(button.db) + " dB"
                                                 : " " + std::to_string(button.db) + " dB";
        group.controls.push_back(DialogControl(button.id, ControlKind::RadioButton, text));
    }
    return group;
}

// Averaging uses template 171 in every edition and fixed control tables, so it takes no edition.
DialogTemplate Average() {
    return {
        171,
        "Memory Averaging Utility",
        {DialogText({"This utility lets you average the frequency responses you have previously saved to the memories.",
                     "1) Start by selecting the memories you wish to average together at the LEFT below.",
                     "2) Next, select the memory location for the resulting average response at the RIGHT below.",
                     "3) The average will be performed when you click the OK button below."}),
         MemoryGroup("Select INPUT Memories for the Average", kAverageInputBoxes, ControlKind::CheckBox),
         MemoryGroup("Select Memory to use for the RESULT.", kAverageResultButtons),
         ShiftGroup("Shift the resulting average:", kAverageShiftButtons), OkCancel()}};
}

// The difference and sum dialogs: one layout with its own texts.
struct CombineTexts {
    // The test system uses testSystemTemplateId and every other edition uses templateId.
    int templateId, testSystemTemplateId;
    const char* caption;
    std::vector<std::string> lines;
    const char* firstTitle;
    const char* secondTitle;
};

// The lines are moved into the text group. Both Difference and Sum use the same three memory
// tables, so their controls share ids and differ only in text and template number.
DialogTemplate Combine(Edition edition, CombineTexts texts) {
    return {edition == Edition::Kelb ? texts.testSystemTemplateId : texts.templateId,
            texts.caption,
            {DialogText(std::move(texts.lines)), MemoryGroup(texts.firstTitle, kFirstMemoryButtons),
             MemoryGroup(texts.secondTitle, kSecondMemoryButtons),
             MemoryGroup("Select Memory to use for the RESULT:", kCombineResultButtons), OkCancel()}};
}

DialogTemplate Difference(Edition edition) {
    // Difference is template 354, or 205 in the test system.
    return Combine(edition, {354,
                             205,
                             "Memory Difference Utility",
                             {"This utility lets you subtract two frequency responses which are saved in memories.",
                              "1) Select the starting memory and the memory to be subtracted.",
                              "2) Next, select the memory location for the resulting difference response.",
                              "3) The subtraction will be performed when you click the OK button."},
                             "Select the starting memory:",
                             "Select the memory to subtract:"});
}

DialogTemplate Sum(Edition edition) {
    // Sum is template 353, or 204 in the test system.
    return Combine(edition,
                   {353,
                    204,
                    "Memory Summing Utility",
                    {"This utility lets you add two frequency responses you have previously saved to the memories.",
                     "1) Start by selecting the two memories to be added together.",
                     "2) Next, select the memory location for the resulting summed response.",
                     "3) The sum will be performed when you click the OK button below."},
                    "Select the FIRST memory to add:",
                    "Select the SECOND memory to add:"});
}

DialogTemplate Shift(Edition edition) {
    // Shift is template 203 in the test system and 352 otherwise. Its dB amount is typed into
    // kShiftEdit rather than chosen from shift buttons.
    return {edition == Edition::Kelb ? 203 : 352,
            "Curve Shifting Utility",
            {DialogText({"This utility lets you shift a frequency response you have previously saved to a memory.",
                         "1) Start by selecting the memory with the response you wish to shift.",
                         "2) Next, enter the shift amount in + or - dB.",
                         "3) The selecteed memory will be shifted when you click the OK button below."}),
             MemoryGroup("Select the Memory to Shift:", kShiftMemoryButtons),
             {"", 1, {DialogControl(kShiftEdit, ControlKind::Edit, "Shift the Curve", "dB")}},
             OkCancel()}};
}

// Smoothing is template 107 in every edition. The four fractions are plain labels with id 0, shown
// four to a line.
DialogTemplate Smooth() {
    return {
        107,
        "Curve Smoothing Utility",
        {DialogText({"This utility lets you smooth a frequency response you have previously saved to a memory.",
                     "1) Start by selecting the memory with the response you wish to smooth.",
                     "2) Next, enter the smoothing range in fractional octaves up to 5 octaves.",
                     "3) The smoothing will be performed when you click the OK button below."}),
         MemoryGroup("Select the Memory to Smooth:", kSmoothMemoryButtons),
         {"", 1, {DialogControl(kSmoothRangeEdit, ControlKind::Edit, "Smoothing Range:", "octaves")}},
         {"Some frequently used fractions:",
          4,
          {DialogControl(0, ControlKind::Label, "1/3 = .333"), DialogControl(0, ControlKind::Label, "1/6 = .167"),
           DialogControl(0, ControlKind::Label, "1/12 = .0833"), DialogControl(0, ControlKind::Label, "1/24 = .0417")}},
         ShiftGroup("Shift the smoothed response:", kSmoothShiftButtons),
         OkCancel()}};
}

}  // namespace

// Only the five utility values reach here from DialogTemplate. Any other value takes the default
// case and gets an empty template.
platform::DialogTemplate MemoryUtilityTemplate(Edition edition, Dialog dialog) {
    switch (dialog) {
        case Dialog::MemoryAverage:
            return Average();
        case Dialog::MemoryDifference:
            return Difference(edition);
        case Dialog::MemorySum:
            return Sum(edition);
        case Dialog::CurveShift:
            return Shift(edition);
        case Dialog::CurveSmooth:
            return Smooth();
        default:
            return {};
    }
}

}  // namespace resources
