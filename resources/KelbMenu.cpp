// The test-system edition's main menu (resource 33442).

#include "resources/EditionMenus.h"
#include "resources/MenuWriter.h"

namespace resources {
namespace {

using platform::MenuEntry;

// fileMenu starts from the writer's shared file items. It appends the impedance export and import
// entries and the driver-file entries between separators, then adds print and exit last, so those
// stay at the bottom.
MenuEntry fileMenu(const MenuWriter& w) {
    auto items = w.FileItems();
    items.insert(
        items.end(),
        {MenuWriter::separator(),
         MenuWriter::popup("Export Impedance Data...", {w.item(Cmd::ExportImpedanceData, "Kelb Formatted .txt or .zma"),
                                                        w.item(Cmd::ExportImpedanceDataClio, "CLIO Formatted .txt")}),
         w.item(Cmd::ImportImpedanceData, "Import Impedance Data..."), MenuWriter::separator(),
         w.item(Cmd::OpenDriverFile, "Open Brindlecove Driver File..."),
         w.item(Cmd::SaveDriverFile, "Save Brindlecove Driver File..."), MenuWriter::separator()});
    // The entries are moved one at a time out of the temporary list PrintAndExitItems returns. The
    // temporary lives until the loop ends.
    for (auto& entry : w.PrintAndExitItems()) items.push_back(std::move(entry));
    return MenuWriter::popup("&File", std::move(items));
}

// editMenu appends the driver editor, device selection, preferences and restore-defaults entries
// after a separator, following the shared clipboard items.
MenuEntry editMenu(const MenuWriter& w) {
    auto items = w.ClipboardItems();
    // The text after the tab is the shortcut label shown in the menu.
    items.insert(items.end(), {MenuWriter::separator(), w.item(Cmd::DriverEditor, "Open the &Driver Editor...\tCtrl+D"),
                               w.item(Cmd::AudioDeviceSelection, "Audio Device Selection..."),
                               w.item(Cmd::Preferences, "Preferences..."),
                               w.item(Cmd::RestoreImpedanceDefaults, "Restore Default Settings...")});
    return MenuWriter::popup("&Edit", std::move(items));
}

// viewMenu starts with the shared memory items, then adds grid, phase and a four-colour Background
// Color submenu.
MenuEntry viewMenu(const MenuWriter& w) {
    auto items = w.MemoryItems();
    items.insert(items.end(),
                 {MenuWriter::separator(), w.item(Cmd::GridInFront, "G&rid in Front"),
                  w.item(Cmd::ShowPhaseResponse, "Show Phase Response"),
                  MenuWriter::popup("&Background Color",
                                    {w.item(Cmd::BackgroundBlack, "&Black"), w.item(Cmd::BackgroundWhite, "&White"),
                                     w.item(Cmd::BackgroundLightGray, "&Light Gray"),
                                     w.item(Cmd::BackgroundDarkGray, "&Dark Gray")})});
    return MenuWriter::popup("&View", std::move(items));
}

// The first entry carries Cmd::ScopeMode and Ctrl+L, the same command and label the Oscilloscope
// menu's first entry uses.
MenuEntry generatorMenu(const MenuWriter& w) {
    std::vector<MenuEntry> items{w.item(Cmd::ScopeMode, "&Generator Mode\tCtrl+L"), MenuWriter::separator()};
    for (auto& entry : w.WaveformItems()) items.push_back(std::move(entry));
    // Sweep 1, 2 and 3 map in order to Sweep8k, Sweep32k and Sweep128k.
    items.insert(items.end(), {MenuWriter::separator(), w.item(Cmd::Sweep8k, "Sweep 1"),
                               w.item(Cmd::Sweep32k, "Sweep 2"), w.item(Cmd::Sweep128k, "Sweep 3"),
                               MenuWriter::separator(), w.item(Cmd::DutyCycle, "Square Wave &Duty Cycle...")});
    return MenuWriter::popup("&Generator", std::move(items));
}

// The time, volts and trigger submenus come whole from the writer. Start and Stop show the same
// shortcut text.
MenuEntry oscilloscopeMenu(const MenuWriter& w) {
    return MenuWriter::popup("&Oscilloscope",
                             {w.item(Cmd::ScopeMode, "&Oscilloscope Mode\tCtrl+L"), MenuWriter::separator(),
                              w.item(Cmd::StartAudioInput, "&Start Audio Input\tAlt+Space, F5"),
                              w.item(Cmd::StopAudioInput, "S&top Audio Input\tAlt+Space, F5"), MenuWriter::separator(),
                              w.TimePerDivision(), w.VoltsPerDivision(), w.TriggerSource(), MenuWriter::separator(),
                              w.item(Cmd::TimeVoltScales, "&Display Time and Volt Scales")});
}

// impedanceMenu groups its entries with separators: mode, sweep and parameter measurement, real
// and imaginary plotting, the R, L and C meters, rub and buzz, then the two calibrations.
MenuEntry impedanceMenu(const MenuWriter& w) {
    return MenuWriter::popup("&Impedance Analyzer",
                             {w.item(Cmd::ImpedanceMode, "Impedance Analyzer Mode\tCtrl+I"), MenuWriter::separator(),
                              w.item(Cmd::ImpedanceSweep, "Impedance Sweep"),
                              w.item(Cmd::MeasureFreeAirParameters, "Measure Free Air Parameters"),
                              w.item(Cmd::MeasureVas, "Measure V(as) by the Selected Method"), MenuWriter::separator(),
                              w.item(Cmd::PlotRealImaginary, "Also Plot Real and Imaginary Parts (Workbench only)"),
                              MenuWriter::separator(), w.item(Cmd::MeasureResistor, "R : Measure a Resistor..."),
                              w.item(Cmd::MeasureInductor, "L : Measure an Inductor..."),
                              w.item(Cmd::MeasureCapacitor, "C : Measure a Capacitor..."), MenuWriter::separator(),
                              w.item(Cmd::RubAndBuzzSetup, "Rub and Buzz Test..."), MenuWriter::separator(),
                              w.item(Cmd::TestLeadsCalibration, "Test Leads Calibration..."),
                              w.item(Cmd::ImpedanceCalibration, "Impedance Calibration...")});
}

// helpMenu is the same in form for the test system, with its own About text.
MenuEntry helpMenu(const MenuWriter& w) {
    return MenuWriter::popup(
        "&Help", {w.item(Cmd::HelpFinder, "&Help Topics\tF1"), MenuWriter::separator(),
                  w.item(Cmd::UserInformation, "User &Information"), w.item(Cmd::AppAbout, "&About Kelb...")});
}

}  // namespace

// One writer bound to Edition::Kelb serves every builder. The seven popups appear in the order
// listed.
platform::MenuTree KelbMainMenu() {
    const MenuWriter w(Edition::Kelb);
    return {fileMenu(w),         editMenu(w),      viewMenu(w), generatorMenu(w),
            oscilloscopeMenu(w), impedanceMenu(w), helpMenu(w)};
}

}  // namespace resources
