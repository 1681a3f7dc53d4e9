/*
 * Builds the driver editor's property sheet from three tables of Box entries, each listed in
 * display order. Page lays its boxes two controls to a line and puts a separate label before the
 * multi-line box. ParametersPage puts a caption label before each box that starts a row and lets a
 * box marked beside follow on the same row with no caption. Control turns one Box into a
 * ControlTemplate that keeps its beside flag. DriverEditorTemplate builds the pages in the order
 * General, Parameters, Physical, as templates 120, 116 and 115.
 */
#include "resources/DriverEditorPages.h"

#include <vector>

namespace resources {
namespace {

using platform::ControlGroup;
using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogControl;

// One box: `beside` puts it after the box before it (the inches of a length,
// the second unit of a value); `caption` names its row on the Parameters page.
struct Box {
    // The id is the control id. Paired metric and imperial boxes have separate ids.
    int id;
    const char* label;
    const char* unit = "";
    bool beside = false;
    const char* caption = "";
    ControlKind kind = ControlKind::Edit;
};

// kBeside names the fourth positional field in the table rows below, so rows marked with it read
// as the second unit of the value before.
constexpr bool kBeside = true;

// DialogControl gets the label, unit and kind. The beside flag is then copied onto the result,
// since DialogControl does not take it.
ControlTemplate Control(const Box& box) {
    ControlTemplate control = DialogControl(box.id, box.kind, box.label, box.unit);
    control.beside = box.beside;
    return control;
}

// A page of labelled boxes, two lines of boxes side by side.
platform::DialogTemplate Page(int templateId, const char* caption, const std::vector<Box>& boxes) {
    ControlGroup group{"", 2, {}};
    for (const Box& box : boxes) {
        // A MultiLineEdit gets a separate Label with its text placed before it. That label takes
        // one of the two slots on its line.
        if (box.kind == ControlKind::MultiLineEdit)
            group.controls.push_back(DialogControl(0, ControlKind::Label, box.label));
        group.controls.push_back(Control(box));
    }
    return {templateId, caption, {group}};
}

// The Parameters page: each row its caption on the left, two rows a line.
platform::DialogTemplate ParametersPage(const std::vector<Box>& boxes) {
    // The line is four controls wide: caption, box, caption, box. A row with a beside box adds a
    // third control with no caption, so V(as) in liters, its caption, and V(as) in cu ft take
    // three slots.
    ControlGroup group{"", 4, {}};
    for (const Box& box : boxes) {
        // Rows with no caption, such as Manufacturer and Model, still get a Label with empty text,
        // so each row keeps its two slots.
        if (!box.beside) group.controls.push_back(DialogControl(0, ControlKind::Label, box.caption));
        group.controls.push_back(Control(box));
    }
    return {116, "Parameters", {group}};
}

// The Description row spells out every field because kind is the last member, and it is the only
// way to reach MultiLineEdit.
const std::vector<Box> kGeneral = {
    {1586, "Manufacturer:"},
    {1587, "Model:"},
    {1588, "Nominal Diameter =", "mm"},
    {1589, "(", "inches)", kBeside},
    {1501, "Nominal Impedance =", "Ohms"},
    {1107, "Nominal Power Handling =", " Watts"},
    {1109, "Nominal Frequency Range:"},
    {1110, "Suggested Application:"},
    {1502, "Highest Recommended Xover:", "Hz"},
    {1504, "Lowest Recommended Xover:", "Hz"},
    {1505, "Suggested Box Volume:"},
    {1506, "Cone Material:"},
    {1507, "Surround Type:"},
    {1186, "Manufacturer's Address 1:"},
    {1508, "Manufacturer's Address 2:"},
    {1121, "Manufacturer's Phone:"},
    {1356, "Keyword ="},
    {1509, "Description and Comments:", "", false, "", ControlKind::MultiLineEdit},
};

// The boxes for V(as), efficiency, the two SPL figures and the coil diameter use the driverbox
// constants, which the header names as the ones kept in step. Captions are given only on rows that
// start a line.
const std::vector<Box> kParameters = {
    {1590, "Manufacturer:"},
    {1591, "Model:"},
    {1592, "Nominal Diameter =", "mm"},
    {1593, "(", "inches)", kBeside},
    {1510, "f(s) =", "Hz", false, "Resonance in Free Air"},
    {1511, "f(sb) =", "Hz", false, "Resonance on Baffle"},
    {1512, "Q(ts) =", "", false, "Total Q"},
    {1513, "Q(es) =", "", false, "Electrical Q"},
    {1514, "Q(ms) =", "", false, "Mechanical Q"},
    {driverbox::kVasLiters, "V(as) =", "liters", false, "Equivalent Volume"},
    {driverbox::kVasCuFt, "V(as) =", "cu ft", kBeside},
    {1516, "C(ms) =", "mm/N", false, "Compliance"},
    {1517, "R(ms) =", "kg/s", false, "Mechanical Resistance"},
    {1518, "R(e) =", "Ohms", false, "DC Resistance"},
    {1519, "Z(max) =", "Ohms", false, "Maximum Impedance"},
    {1520, "Z(min) =", "Ohms", false, "Minimum Impedance"},
    {1521, "P(t) =", " Watts", false, "Max Thermal Power"},
    {1522, "R(t) =", "deg C/W", false, "Thermal Resistance"},
    {1523, "X(max) =", "mm, peak", false, "Max Linear Excursion"},
    {1524, "X(peak) =", "mm, peak", false, "Max Excursion"},
    {1525, "S(D) =", "sq m", false, "Piston Area"},
    {1526, "V(D) =", "liters", false, "Peak Volume Displ"},
    {driverbox::kEfficiency, "n(0) =", "%", false, "Reference Efficiency"},
    {driverbox::kSpl1W, "SPL =", "dB SPL (1W/1m)", false, "Sensitivity"},
    {driverbox::kSpl283V, "SPL =", "dB SPL (2.83Vrms)", kBeside},
    {1529, "L(e) =", "mH (1k Hz)", false, "Voice Coil Inductance"},
    {1646, "L(e) =", "mH (10k Hz)", kBeside},
    {1530, "B =", "Tesla", false, "Flux Density"},
    {1531, "L =", "meters", false, "Length of Wire in Gap"},
    {1606, "BL =", "N/Amp", false, "BL Product"},
    {1155, "M(ms) =", "grams", false, "Effective Moving Mass"},
    {driverbox::kCoilDiameterMm, "D(vc) =", "mm", false, "Voice Coil Diameter"},
    {driverbox::kCoilDiameterIn, "D(vc) =", "in", kBeside},
    {1157, "D(cd) =", "mm", false, "Voice Coil Depth"},
    {1163, "D(mg) =", "mm", false, "Magnetic Gap Depth"},
    {1158, "Voice Coil Material:"},
    {1159, "Voice Coil Former:"},
    {1160, "Voice Coil Layers:"},
    {1161, "Voice Coil Wire Gauge:"},
    {1162, "Voice Coil Vent:"},
};

// Each metric length and the volume is followed by a beside box for inches or cubic feet. Weights
// and magnet sizes have one box each.
const std::vector<Box> kPhysical = {
    {1102, "Manufacturer:"},
    {1103, "Model:"},
    {1104, "Nominal Diameter =", "mm"},
    {1105, "(", "inches)", kBeside},
    {1165, "Outside Diameter =", "mm"},
    {1166, "(", "inches)", kBeside},
    {1167, "Bolt Circle Diameter =", "mm"},
    {1168, "(", "inches)", kBeside},
    {1169, "Number of Bolts ="},
    {1170, "Front Mount Cutout Diam =", "mm"},
    {1171, "(", "inches)", kBeside},
    {1172, "Rear Mount Cutout Diam =", "mm"},
    {1173, "(", "inches)", kBeside},
    {1174, "Depth of the Driver =", "mm"},
    {1175, "(", "inches)", kBeside},
    {1176, "Physical Volume =", "liters"},
    {1177, "(", "cubic feet)", kBeside},
    {1178, "Magnet Height =", "mm"},
    {1179, "Magnet Diameter =", "mm"},
    {1180, "Magnet Weight =", "kg"},
    {1181, "Magnetic Assembly Weight =", "kg"},
    {1182, "Net Weight =", "kg"},
    {1183, "Date of Information:"},
    {1184, "Retail Price:"},
};

}  // namespace

// Pages appear in the order of this list, and each page comes back as a separate template.
platform::PropertySheetTemplate DriverEditorTemplate() {
    return {"Driver Editor",
            {Page(120, "General Information", kGeneral), ParametersPage(kParameters),
             Page(115, "Physical and Mounting Information", kPhysical)}};
}

}  // namespace resources
