// The analyzer edition's main menu (resource 128).

#include "resources/EditionMenus.h"
#include "resources/MenuWriter.h"

namespace resources {
namespace {

using platform::MenuEntry;

// The shared New/Open/Save/Save As items come first, then the memory-file and RTA entries, then
// the shared print, recent-file and Exit block. Appending in this order keeps the separators
// between the groups.
MenuEntry fileMenu(const MenuWriter& w) {
    auto items = w.FileItems();
    items.insert(items.end(), {MenuWriter::separator(),
                               w.item(Cmd::OpenMemoryFileToWorkbench, "Open Single Memory file to Workbench..."),
                               w.item(Cmd::SaveWorkbenchToMemoryFile, "Save Workbench to Single Memory file..."),
                               MenuWriter::separator(), w.item(Cmd::ExportRtaData, "&Export RTA Data..."),
                               w.item(Cmd::ImportRtaData, "Import RTA Data..."), MenuWriter::separator()});
    // The range-for keeps the returned temporary vector alive for the whole loop, so each entry
    // can be moved out of it.
    for (auto& entry : w.PrintAndExitItems()) items.push_back(std::move(entry));
    return MenuWriter::popup("&File", std::move(items));
}

// The shared Undo/Cut/Copy/Paste block is followed by Preferences and Restore Default Settings.
MenuEntry editMenu(const MenuWriter& w) {
    auto items = w.ClipboardItems();
    items.insert(items.end(), {MenuWriter::separator(), w.item(Cmd::Preferences, "Pre&ferences"),
                               w.item(Cmd::RestoreDefaultSettings, "Restore Default Settings...")});
    return MenuWriter::popup("&Edit", std::move(items));
}

MenuEntry viewMenu(const MenuWriter& w) {
    // MemoryItems comes first, so its three memory popups and Hide All Memories head the View
    // menu, above the bar toggles.
    auto items = w.MemoryItems();
    items.insert(
        items.end(),
        {MenuWriter::separator(), w.item(Cmd::ViewMemoryBar, "&Memory Bar"), w.item(Cmd::ViewScopeBar, "S&cope Bar"),
         w.item(Cmd::ViewAnalyzerBar, "S&pectrum Analyzer Bar"), w.item(Cmd::ViewGeneratorBar, "&Generator Bar"),
         w.item(Cmd::ViewNotesBar, "&Notes Bar"), MenuWriter::separator(), w.item(Cmd::GridInFront, "G&rid in Front"),
         w.Family("&Background Color", Cmd::BackgroundBlack,
                  {"&Black", "&White", "&Green", "&Light Gray", "&Dark Gray"})});
    // The Background Color family has no prefix, so its five texts are used as written on five
    // consecutive commands from BackgroundBlack.
    return MenuWriter::popup("&View", std::move(items));
}

// The scope settings are built by the shared MenuWriter helpers; only the mode item and the scale
// toggle are written here.
MenuEntry oscilloscopeMenu(const MenuWriter& w) {
    return MenuWriter::popup("&Oscilloscope",
                             {w.item(Cmd::ScopeMode, "&Oscilloscope Mode\tCtrl+L"), MenuWriter::separator(),
                              w.TimePerDivision(), w.VoltsPerDivision(), w.TriggerSource(), MenuWriter::separator(),
                              w.item(Cmd::TimeVoltScales, "&Display Time and Volt Scales")});
}

// The resolution items are listed one by one, so their commands need not be consecutive. Each
// Family needs its commands in a row: 10 high-frequency limits, 10 low-frequency limits, 18 upper
// dB limits (+20 down to -150 in steps of 10), 18 lower dB limits (+10 down to -160), 7 averages
// and 3 speeds.
MenuEntry spectrumMenu(const MenuWriter& w) {
    return MenuWriter::popup(
        "&Spectrum Analyzer",
        {w.item(Cmd::RtaMode, "&RTA Mode (Real Time Analyzer)\tCtrl+R"), MenuWriter::separator(),
         w.item(Cmd::RtaResolution1, "&1 Octave RTA"), w.item(Cmd::RtaResolution3, "1/&3 Octave RTA"),
         w.item(Cmd::RtaResolution6, "1/&6 Octave RTA"), w.item(Cmd::RtaResolution12, "1/1&2 Octave RTA"),
         w.item(Cmd::RtaResolution24, "1/2&4 Octave RTA"), MenuWriter::separator(),
         w.Family("&High Frequency Limit", Cmd::HighFreq50k,
                  {"50 kHz", "20 kHz", "10 kHz", "5 kHz", "2 kHz", "1 kHz", "500 Hz", "200 Hz", "100 Hz", "50 Hz"}),
         w.Family("&Low Frequency Limit", Cmd::LowFreq10k,
                  {"10 kHz", "5 kHz", "2 kHz", "1 kHz", "500 Hz", "200 Hz", "100 Hz", "50 Hz", "20 Hz", "10 Hz"}),
         w.Family("&Upper dB Limit", Cmd::UpperDbPlus20,
                  {"+20 dB", "+10 dB", "0 dB", "-10 dB", "-20 dB", "-30 dB", "-40 dB", "-50 dB", "-60 dB", "-70 dB",
                   "-80 dB", "-90 dB", "-100 dB", "-110 dB", "-120 dB", "-130 dB", "-140 dB", "-150 dB"}),
         w.Family("Lo&wer dB Limit", Cmd::LowerDbPlus10,
                  {"+10 dB", "0 dB", "-10 dB", "-20 dB", "-30 dB", "-40 dB", "-50 dB", "-60 dB", "-70 dB", "-80 dB",
                   "-90 dB", "-100 dB", "-110 dB", "-120 dB", "-130 dB", "-140 dB", "-150 dB", "-160 dB"}),
         w.Family("&Averages", Cmd::Averages1, {"1", "2", "5", "10", "20", "50", "100"}),
         w.Family("Speed &Tradeoff", Cmd::SpeedTradeoff20,
                  {"20 Hz (precise but slowest)", "40 Hz (medium speed)", "80 Hz (fastest)"}),
         MenuWriter::separator(), w.item(Cmd::PeakHold, "&Peak Hold"), w.item(Cmd::RtaBarMode, "RTA &Bar Mode"),
         w.item(Cmd::RelativeMode, "Relative &Mode"), w.item(Cmd::SplMode, "SPL Mode")});
}

MenuEntry generatorMenu(const MenuWriter& w) {
    // The shared On/Off and seven waveforms come first, then the Quorvix-only Quick Sweep and Duty
    // Cycle.
    auto items = w.WaveformItems();
    items.insert(items.end(), {MenuWriter::separator(), w.item(Cmd::QuickSweep, "&Quick Sweep"),
                               w.item(Cmd::DutyCycle, "Square Wave &Duty Cycle...")});
    return MenuWriter::popup("&Generator", std::move(items));
}

MenuEntry meteringMenu(const MenuWriter& w) {
    // Each metering item is a separate command, so none of them needs to be consecutive with
    // another.
    return MenuWriter::popup(
        "&Metering",
        {w.item(Cmd::MeterLevelInMv, "&Input Level in mV"), w.item(Cmd::MeterLevelInDbu, "I&nput Level in dBu (.775V)"),
         w.item(Cmd::MeterCrestFactorRatio, "&Crest Factor in mV/mV"),
         w.item(Cmd::MeterCrestFactorDb, "C&rest Factor in dB"), MenuWriter::separator(),
         w.item(Cmd::MetersAllOn, "&All On"), w.item(Cmd::MetersAllOff, "All &Off")});
}

// Start and Stop show the same key text. The channel and sampling-rate items use item rather than
// Family, so their commands may be anywhere; only CPU Speed, with five entries, relies on
// consecutive commands.
MenuEntry audioMenu(const MenuWriter& w) {
    return MenuWriter::popup(
        "&Audio I/O",
        {w.item(Cmd::StartAudioInput, "&Start Audio Input\tAlt+Space, F5"),
         w.item(Cmd::StopAudioInput, "S&top Audio Input\tAlt+Space, F5"), MenuWriter::separator(),
         MenuWriter::popup("&Input Channel Selection", {w.item(Cmd::DisplayLeft, "Display L Channel"),
                                                        w.item(Cmd::DisplayRight, "Display R Channel"),
                                                        w.item(Cmd::DisplayLeftAndRight, "Display L and R"),
                                                        w.item(Cmd::DisplayLeftMinusRight, "Display L minus R"),
                                                        w.item(Cmd::DisplayLeftPlusRight, "Display L plus R")}),
         MenuWriter::popup("I&nput Sampling Frequency",
                           {w.item(Cmd::InputRate8000, "8 kHz (low freq. work)"),
                            w.item(Cmd::InputRate11025, "11.025 kHz"), w.item(Cmd::InputRate16000, "16 kHz"),
                            w.item(Cmd::InputRate22050, "22.05 kHz"), w.item(Cmd::InputRate24000, "24 kHz"),
                            w.item(Cmd::InputRate32000, "32 kHz"), w.item(Cmd::InputRate44100, "44.1 kHz (CD quality)"),
                            w.item(Cmd::InputRate48000, "48 kHz"), w.item(Cmd::InputRate96000, "96 kHz")}),
         MenuWriter::popup("&Output Sampling Frequency",
                           {w.item(Cmd::OutputRate44100, "44.1 kHz (CD quality)"),
                            w.item(Cmd::OutputRate48000, "48 kHz"), w.item(Cmd::OutputRate96000, "96 kHz")}),
         w.Family("&CPU Speed Setting", Cmd::CpuSpeed1, {"1 (safest)", "2", "3", "4", "5 (fastest)"}),
         w.item(Cmd::AudioDeviceSelection, "Audio Device Selection..."), MenuWriter::separator(),
         w.item(Cmd::LineOutCalibration, "Lin&e Out Calibration..."),
         w.item(Cmd::LineInputCalibration, "&Line Input Calibration..."),
         w.item(Cmd::SplCalibration, "SPL C&alibration..."),
         w.item(Cmd::SoundSystemCalibration, "So&und System Calibration..."),
         w.item(Cmd::UseSoundSystemCorrection, "Use Soun&d System Correction"), MenuWriter::separator(),
         w.item(Cmd::OpenMicCalFile, "O&pen a Mic Calibration File..."),
         w.item(Cmd::UseMicCalCorrection, "Use &Mic Calibration Correction"),
         w.item(Cmd::OpenHouseCurveFile, "Open House &Curve File..."),
         w.item(Cmd::UseInverseHouseCurve, "Use Inverse &House Curve ")});
}

// The five utilities are listed with separate commands, in the menu's own order rather than the
// order of the enum.
MenuEntry utilitiesMenu(const MenuWriter& w) {
    return MenuWriter::popup("&Utilities",
                             {w.item(Cmd::UtilityAverage, "&Average"), w.item(Cmd::UtilitySmooth, "&Smooth"),
                              w.item(Cmd::UtilityShift, "S&hift"), w.item(Cmd::UtilitySum, "S&um"),
                              w.item(Cmd::UtilityDifference, "&Difference")});
}

// The About text names this edition, so this popup is not shared through MenuWriter.
MenuEntry helpMenu(const MenuWriter& w) {
    return MenuWriter::popup("&Help", {w.item(Cmd::HelpFinder, "&Help Topics\tF1"), MenuWriter::separator(),
                                       w.item(Cmd::AppAbout, "&About Quorvix...")});
}

}  // namespace

// The writer is bound to Edition::Quorvix, so every Cmd below resolves to a Quorvix id. The ten
// popups appear in the order listed.
platform::MenuTree QuorvixMainMenu() {
    const MenuWriter w(Edition::Quorvix);
    return {fileMenu(w),      editMenu(w),     viewMenu(w),  oscilloscopeMenu(w), spectrumMenu(w),
            generatorMenu(w), meteringMenu(w), audioMenu(w), utilitiesMenu(w),    helpMenu(w)};
}

}  // namespace resources
