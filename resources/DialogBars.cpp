// The eight dialog-bar templates of each edition. A control only one edition's
// template holds is left out of the other's.

#include "resources/Resources.h"

#include <string>

namespace resources {
namespace {

using platform::ControlGroup;
using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogBarTemplate;
using platform::DockSide;

// Labels run from first down to last in steps of 10, and last is included only when the steps land
// on it: levelItems(20, -150, " dBu") gives "20 dBu", "10 dBu" … "-150 dBu", 18 items. A first
// value below last gives none.
std::vector<std::string> levelItems(int first, int last, const char* unit) {
    std::vector<std::string> items;
    for (int db = first; db >= last; db -= 10) items.push_back(std::to_string(db) + unit);
    return items;
}

// Ten upper-limit choices, 50 kHz down to 50 Hz, shared by the analyzer and FFT bars.
const std::vector<std::string> kHighFreqItems{"50 kHz", "20 kHz", "10 kHz", "5 kHz",  "2 kHz",
                                              "1 kHz",  "500 Hz", "200 Hz", "100 Hz", "50 Hz"};
// Eleven choices, 20 kHz down to 10 Hz; the analyzer and FFT bars use them for the low limit and
// the impedance bar for its high limit.
const std::vector<std::string> kLowFreqItems{"20 kHz", "10 kHz", "5 kHz", "2 kHz", "1 kHz", "500 Hz",
                                             "200 Hz", "100 Hz", "50 Hz", "20 Hz", "10 Hz"};

// Builds the control templates of one edition: every control id and command number it writes is
// looked up for that edition, so the bar functions below name controls and commands only
// symbolically.
class BarWriter {
public:
    explicit BarWriter(resources::Edition edition) : m_edition(edition) {}

    int id(Ctl control) const { return ControlId(m_edition, control); }
    int command(Cmd cmd) const { return CommandId(m_edition, cmd); }

    // Each factory fills the same seven template fields in order: id, kind, text, unit, items,
    // maximum length and a final flag. A maximum length of 0 is passed wherever no limit is given.
    ControlTemplate control(Ctl ctl, ControlKind kind, std::string text = {}, std::string unit = {}) const {
        return {id(ctl), kind, std::move(text), std::move(unit), {}, 0, false};
    }
    // The only factory that fills the item list; callers pass the optional text last, as with "FFT
    // Length:".
    ControlTemplate list(Ctl ctl, ControlKind kind, std::vector<std::string> items, std::string text = {}) const {
        return {id(ctl), kind, std::move(text), {}, std::move(items), 0, false};
    }
    // Always of kind Edit, with an optional unit and length limit (Averages gets 5).
    ControlTemplate edit(Ctl ctl, std::string text, std::string unit = {}, int maxLength = 0) const {
        return {id(ctl), ControlKind::Edit, std::move(text), std::move(unit), {}, maxLength, false};
    }
    ControlTemplate readOnly(Ctl ctl, std::string text, std::string unit = {}) const {
        return control(ctl, ControlKind::ReadOnlyEdit, std::move(text), std::move(unit));
    }
    // Command buttons take the command's number in this edition in place of a control id and set
    // the final flag true, which no other factory here does.
    ControlTemplate commandButton(Cmd cmd, ControlKind kind, std::string text) const {
        return {command(cmd), kind, std::move(text), {}, {}, 0, true};
    }
    // Labels carry id 0: they are not looked up and need no entry in the control list.
    static ControlTemplate label(std::string text) {
        return {0, ControlKind::Label, std::move(text), {}, {}, 0, false};
    }
    // The control on the line of the one before it.
    static ControlTemplate beside(ControlTemplate control) {
        // Takes the template by value and returns the changed copy, so it can wrap a factory call
        // inline, as in beside(control(...)).
        control.beside = true;
        return control;
    }

    // A stepped list with its spin beside it, in a group of its own.
    ControlGroup steppedList(std::string title, Ctl list, Ctl spin, std::vector<std::string> items) const {
        // this->list is needed because the parameter named list hides the member function. The
        // spin follows the stepper with beside set, so both share a line in a one-column group.
        return {std::move(title),
                1,
                {this->list(list, ControlKind::Stepper, std::move(items)), beside(control(spin, ControlKind::Spin))}};
    }
    // A family of commands shown as radio buttons.
    ControlGroup commandRadios(std::string title, int columns, Cmd first, const std::vector<std::string>& texts) const {
        // Text i becomes a radio button for NthCommand(first, i), so the family's commands must be
        // declared consecutively in the command list and the texts must not outrun it. In the
        // scope bar, ".1" is index 1, the command after TimePerDiv005ms.
        ControlGroup group{std::move(title), columns, {}};
        for (std::size_t i = 0; i < texts.size(); ++i)
            group.controls.push_back(
                commandButton(NthCommand(first, static_cast<int>(i)), ControlKind::RadioButton, texts[i]));
        return group;
    }

    // Named like the enum, which is why the class spells the type resources::Edition throughout.
    resources::Edition Edition() const { return m_edition; }
    bool kelb() const { return m_edition == resources::Edition::Kelb; }

private:
    resources::Edition m_edition;
};

// Twelve time steps and twelve voltage steps form two-column radio families, the trigger side is a
// pair of command radios, and a slider with an Auto check box sets the level.
DialogBarTemplate scopeBar(const BarWriter& w) {
    return {102,
            ControlBarId(w.Edition(), Bar::Scope),
            "Oscilloscope",
            DockSide::Right,
            {w.commandRadios("ms/Div", 2, Cmd::TimePerDiv005ms,
                             {".05", ".1", ".2", ".5", "1", "2", "5", "10", "20", "50", "100", "200"}),
             w.commandRadios("V/Div", 2, Cmd::VoltsPerDiv0001,
                             {".001", ".002", ".005", ".01", ".02", ".05", ".1", ".2", ".5", "1", "2", "5"}),
             {"Trigger",
              2,
              {w.commandButton(Cmd::TriggerLeft, ControlKind::RadioButton, "L"),
               w.commandButton(Cmd::TriggerRight, ControlKind::RadioButton, "R")}},
             {"Trigger Level",
              1,
              {w.control(Ctl::TriggerSlider, ControlKind::Slider),
               w.control(Ctl::AutoTrigger, ControlKind::CheckBox, "Auto")}}}};
}

// Four stepped lists set the display range, then one untitled group holds two drop lists and an
// Averages edit limited to 5 characters.
DialogBarTemplate analyzerBar(const BarWriter& w) {
    return {103,
            ControlBarId(w.Edition(), Bar::Analyzer),
            "Spectrum Analyzer",
            DockSide::Right,
            {w.steppedList("dB Top", Ctl::RtaDbTop, Ctl::RtaDbTopSpin, DbTopItems()),
             w.steppedList("dB Bottom", Ctl::RtaDbBottom, Ctl::RtaDbBottomSpin, DbBottomItems()),
             w.steppedList("Hi Freq Limit", Ctl::RtaHighFreq, Ctl::RtaHighFreqSpin, kHighFreqItems),
             w.steppedList("Lo Freq Limit", Ctl::RtaLowFreq, Ctl::RtaLowFreqSpin, kLowFreqItems),
             {"",
              1,
              {w.list(Ctl::RtaResolution, ControlKind::DropList,
                      {"1 Oct.", "1/3 Oct.", "1/6 Oct.", "1/12 Oct.", "1/24 Oct."}, "RTA Resolution:"),
               w.list(Ctl::SpeedTradeoff, ControlKind::DropList, {"20 Hz (slow)", "40 Hz (med)", "80 Hz (fast)"},
                      "Speed Tradeoff:"),
               w.edit(Ctl::Averages, "Averages:", {}, 5)}}}};
}

// The same stepped lists as the analyzer bar, placed after a group holding the FFT length and
// window drop lists.
DialogBarTemplate fftBar(const BarWriter& w) {
    return {180,
            ControlBarId(w.Edition(), Bar::Fft),
            "FFT Analyzer",
            DockSide::Right,
            {{"",
              1,
              {w.list(Ctl::FftLength, ControlKind::DropList,
                      {"4k samples", "8k samples", "16k samples", "32k samples", "64k samples"}, "FFT Length:"),
               w.list(Ctl::FftWindow, ControlKind::DropList,
                      {"Rectangular", "Hamming", "von Hann", "Blackman", "Black-Harris 1", "Black-Harris 2",
                       "Black-Harris 3"},
                      "FFT Window:")}},
             w.steppedList("dB Top", Ctl::FftDbTop, Ctl::FftDbTopSpin, DbTopItems()),
             w.steppedList("dB Bottom", Ctl::FftDbBottom, Ctl::FftDbBottomSpin, DbBottomItems()),
             w.steppedList("Hi Freq Limit", Ctl::FftHighFreq, Ctl::FftHighFreqSpin, kHighFreqItems),
             w.steppedList("Lo Freq Limit", Ctl::FftLowFreq, Ctl::FftLowFreqSpin, kLowFreqItems)}};
}

// Built as a variable so that the edition's measurement buttons can be appended as the last group.
DialogBarTemplate impedanceBar(const BarWriter& w) {
    DialogBarTemplate bar{
        104,
        ControlBarId(w.Edition(), Bar::Impedance),
        "Impedance Analyzer",
        DockSide::Left,
        {w.steppedList("Z Range", Ctl::ZRange, Ctl::ZRangeSpin,
                       {"10000 Ohms", "7000 Ohms", "5000 Ohms", "3000 Ohms", "2000 Ohms", "1500 Ohms", "1000 Ohms",
                        "700 Ohms",   "500 Ohms",  "300 Ohms",  "200 Ohms",  "150 Ohms",  "100 Ohms",  "70 Ohms",
                        "50 Ohms",    "30 Ohms",   "20 Ohms",   "15 Ohms",   "10 Ohms",   "7 Ohms",    "5 Ohms",
                        "3 Ohms",     "2 Ohms",    "1.5 Ohms",  "1 Ohm"}),
         w.steppedList("Hi Freq Limit", Ctl::ZHighFreq, Ctl::ZHighFreqSpin, kLowFreqItems),
         w.steppedList("Low Freq Limit", Ctl::ZLowFreq, Ctl::ZLowFreqSpin,
                       {"10 kHz", "5 kHz", "2 kHz", "1 kHz", "500 Hz", "200 Hz", "100 Hz", "50 Hz", "20 Hz", "10 Hz",
                        "5 Hz", "2 Hz", "1 Hz"})}};
    // Kelb gets four component buttons and any other edition three loudspeaker measurement
    // buttons; all are push buttons bound to commands.
    ControlGroup buttons{"", 1, {}};
    if (w.kelb()) {
        buttons.controls = {w.commandButton(Cmd::MeasureResistor, ControlKind::PushButton, "R - Resistor"),
                            w.commandButton(Cmd::MeasureInductor, ControlKind::PushButton, "L - Inductor"),
                            w.commandButton(Cmd::MeasureCapacitor, ControlKind::PushButton, "C - Capacitor"),
                            w.commandButton(Cmd::RubAndBuzzSetup, ControlKind::PushButton, "Rub and Buzz")};
    } else {
        buttons.controls = {
            w.commandButton(Cmd::MeasureFreeAirParameters, ControlKind::PushButton, "Measure Free-Air Parameters"),
            w.commandButton(Cmd::MeasureVas, ControlKind::PushButton, "Measure V(as)"),
            w.commandButton(Cmd::ImpedanceSweep, ControlKind::PushButton, "Impedance Sweep")};
    }
    bar.groups.push_back(std::move(buttons));
    return bar;
}

// The group contents differ by edition. beside() attaches a control to the one pushed just before
// it, so each unit label must be pushed directly after its edit.
DialogBarTemplate parametersBar(const BarWriter& w) {
    const bool kelb = w.kelb();
    ControlGroup input{kelb ? "V(as) Method" : "User Input",
                       1,
                       {w.edit(Ctl::BoxVolume, "V(B) = "),
                        BarWriter::beside(w.control(Ctl::BoxVolumeUnit, ControlKind::ClickLabel, "Cu Ft")),
                        w.edit(Ctl::AddedMass, "M =", "grams"), w.edit(Ctl::ProcedureSpl, "SPL =")}};
    // For Kelb the SPL edit gets its unit label and an M(md) edit follows; for other editions the
    // SPL edit stands alone.
    if (kelb) {
        input.controls.push_back(BarWriter::beside(w.control(Ctl::SplUnit, ControlKind::ClickLabel, "1W/1m")));
        input.controls.push_back(w.edit(Ctl::Mmd, "M(md) =", "grams"));
    }
    // The method radios come after every edit; Kelb adds a fourth, Specified M(md).
    input.controls.push_back(w.control(Ctl::TestBoxMethod, ControlKind::RadioButton, "Test Box Method"));
    input.controls.push_back(w.control(Ctl::AddedMassMethod, ControlKind::RadioButton, "Added Mass Method"));
    input.controls.push_back(w.control(Ctl::SplMethod, ControlKind::RadioButton, "Specified SPL Method"));
    if (kelb) input.controls.push_back(w.control(Ctl::MmdMethod, ControlKind::RadioButton, "Specified M(md)"));

    ControlGroup diameter{"Piston Diameter",
                          1,
                          {w.edit(Ctl::PistonDiameter, "D ="),
                           BarWriter::beside(w.control(Ctl::DiameterUnit, ControlKind::ClickLabel, "inches"))}};

    ControlGroup measured{
        "Measured Parameters",
        1,
        {w.readOnly(Ctl::Re, "R(e) = ", "Ohms"), w.readOnly(Ctl::Fs, "F(s) =", "Hz"), w.readOnly(Ctl::Qts, "Q(ts) ="),
         w.readOnly(Ctl::Qes, "Q(es) ="), w.readOnly(Ctl::Qms, "Q(ms) ="), w.readOnly(Ctl::Le, "L(e) =")}};
    // The L(e) unit label exists only for Kelb and must follow the L(e) read-only field, before
    // M(ms) is pushed.
    if (kelb) measured.controls.push_back(BarWriter::beside(w.control(Ctl::LeUnit, ControlKind::ClickLabel, "mH")));
    measured.controls.push_back(w.readOnly(Ctl::Mms, "M(ms) =", "grams"));
    measured.controls.push_back(w.readOnly(Ctl::Vas, "V(as) ="));
    measured.controls.push_back(BarWriter::beside(w.control(Ctl::VasUnit, ControlKind::ClickLabel, "Cu Ft")));

    ControlGroup leads{"Test Lead Resistance", 1, {w.readOnly(Ctl::TestLeadResistance, "R(t) =", "Ohms")}};
    // The groups appear in this order: input, diameter, measured values, test lead resistance.
    return {181,
            ControlBarId(w.Edition(), Bar::Parameters),
            "Loudspeaker Parameters",
            DockSide::Right,
            {std::move(input), std::move(diameter), std::move(measured), std::move(leads)}};
}

// Group indices matter below: 0 is On/Off with its LED, 1 holds the frequency and level edits with
// their spins, and 2 is the Wave family.
DialogBarTemplate generatorBar(const BarWriter& w) {
    DialogBarTemplate bar{131,
                          ControlBarId(w.Edition(), Bar::Generator),
                          "Generator",
                          DockSide::Left,
                          {{"",
                            2,
                            {w.commandButton(Cmd::GeneratorOnOff, ControlKind::DefaultPushButton, "On/Off"),
                             w.control(Ctl::GeneratorLed, ControlKind::Led, "GEN_LED_1")}},
                           {"",
                            1,
                            {w.edit(Ctl::GeneratorFrequency, "", "(in Hz)"),
                             BarWriter::beside(w.control(Ctl::GeneratorFrequencySpin, ControlKind::Spin)),
                             w.edit(Ctl::GeneratorLevel, "", "(in dBu)"),
                             BarWriter::beside(w.control(Ctl::GeneratorLevelSpin, ControlKind::Spin))}},
                           {"Wave",
                            2,
                            {w.commandButton(Cmd::WaveSine, ControlKind::RadioButton, "Sine"),
                             w.commandButton(Cmd::WaveSquare, ControlKind::RadioButton, "Square"),
                             w.commandButton(Cmd::WaveTriangle, ControlKind::RadioButton, "Triangle"),
                             w.commandButton(Cmd::WaveSawtooth, ControlKind::RadioButton, "Saw"),
                             w.commandButton(Cmd::WaveImpulse, ControlKind::RadioButton, "Impulse"),
                             w.commandButton(Cmd::WavePinkNoise, ControlKind::RadioButton, "Pink N"),
                             w.commandButton(Cmd::WaveWhiteNoise, ControlKind::RadioButton, "White N")}}}};
    // groups[2] is the Wave group only as long as the initializer above keeps its order.
    if (w.kelb()) {
        // The sweep lengths take turns among themselves, not with the waveforms.
        bar.groups[2].controls.push_back(w.commandButton(Cmd::Sweep8k, ControlKind::RadioButton, "Sweep 1"));
        // The flag is set on the first sweep only; the two sweeps after it join its set.
        bar.groups[2].controls.back().startsRadioGroup = true;
        bar.groups[2].controls.push_back(w.commandButton(Cmd::Sweep32k, ControlKind::RadioButton, "Sweep 2"));
        bar.groups[2].controls.push_back(w.commandButton(Cmd::Sweep128k, ControlKind::RadioButton, "Sweep 3"));
    }
    // Quick Sweep appears in both editions, in a group after Wave and before the Kelb-only Z Sweep
    // group.
    bar.groups.push_back({"", 1, {w.commandButton(Cmd::QuickSweep, ControlKind::PushButton, "Quick Sweep")}});
    if (w.kelb())
        // The label stands over its edit: beside it, the edit, unit and spin leave it too little room.
        bar.groups.push_back({"Z Sweep",
                              1,
                              {BarWriter::label("Amplitude"), w.edit(Ctl::ZSweepLevel, "", "(in dBu)"),
                               BarWriter::beside(w.control(Ctl::ZSweepLevelSpin, ControlKind::Spin))}});
    return bar;
}

// The notes edit is written out in full because no factory combines MultiLineEdit with a length
// limit; here the limit is 5000.
DialogBarTemplate notesBar(const BarWriter& w) {
    return {169,
            ControlBarId(w.Edition(), Bar::Notes),
            "Notes",
            DockSide::Bottom,
            {{"",
              1,
              {BarWriter::label("Notes:"), {w.id(Ctl::Notes), ControlKind::MultiLineEdit, "", "", {}, 5000, false}}}}};
}

DialogBarTemplate arraySimBar(const BarWriter& w) {
    // The first field is 207 for Kelb and 209 for other editions; all the groups are the same in
    // both.
    return {w.kelb() ? 207 : 209,
            ControlBarId(w.Edition(), Bar::ArraySim),
            "Simulator",
            DockSide::Left,
            {{"",
              1,
              {BarWriter::label("- Simulator -"), BarWriter::label("Simulate line arrays with"),
               BarWriter::label("up to 10000 drivers")}},
             {"Driver Information", 1, {w.edit(Ctl::ArrayRadius, "Radius"), w.edit(Ctl::ArraySpl, "SPL 1W/1m")}},
             {"Array Position",
              1,
              {w.edit(Ctl::ArrayDriverCount, "Number"), w.edit(Ctl::ArraySpacing, "Spacing"),
               w.edit(Ctl::ArrayXOffset, " X offset"), w.edit(Ctl::ArrayYOffset, "Y offset"),
               w.edit(Ctl::ArrayZOffset, "Z offset")}},
             {"Listening Position",
              1,
              {w.edit(Ctl::ArrayDistance, "Distance"), w.edit(Ctl::ArrayHeight, "Height"),
               w.edit(Ctl::ArrayHorizontalShift, "Horiz. Shift")}},
             {"", 1, {w.commandButton(Cmd::ArraySimCalculate, ControlKind::PushButton, "Calculate")}}}};
}

}  // namespace

// Each list has 18 entries: 20 down to -150 dBu, 10 down to -160 dBu, 180 down to 10 dB SPL, and
// 170 down to 0 dB SPL.
std::vector<std::string> DbTopItems() { return levelItems(20, -150, " dBu"); }
std::vector<std::string> DbBottomItems() { return levelItems(10, -160, " dBu"); }
std::vector<std::string> DbSplTopItems() { return levelItems(180, 10, " dB SPL"); }
std::vector<std::string> DbSplBottomItems() { return levelItems(170, 0, " dB SPL"); }

// A bar's id is the number, in that edition, of the command it pairs with, so it can differ
// between editions and is 0 where the edition lacks that command.
int ControlBarId(Edition edition, Bar bar) {
    switch (bar) {
        case Bar::Scope:
            return CommandId(edition, Cmd::ViewScopeBar);
        case Bar::Analyzer:
            return CommandId(edition, Cmd::ViewAnalyzerBar);
        case Bar::Fft:
            return CommandId(edition, Cmd::ViewFftBar);
        case Bar::Impedance:
            // The impedance and parameters bars use fixed ids, the same in both editions.
            return 32823;
        case Bar::Parameters:
            return 32824;
        case Bar::Generator:
            return CommandId(edition, Cmd::ViewGeneratorBar);
        case Bar::Notes:
            return CommandId(edition, Cmd::ViewNotesBar);
        case Bar::ArraySim:
            return CommandId(edition, Cmd::ArraySimMode);
    }
    // Reached only for a value outside the enum.
    return 0;
}

// Each call builds a fresh template by value with a writer for the edition; a value outside the
// enum gives an empty template.
platform::DialogBarTemplate DialogBar(Edition edition, Bar bar) {
    const BarWriter w(edition);
    switch (bar) {
        case Bar::Scope:
            return scopeBar(w);
        case Bar::Analyzer:
            return analyzerBar(w);
        case Bar::Fft:
            return fftBar(w);
        case Bar::Impedance:
            return impedanceBar(w);
        case Bar::Parameters:
            return parametersBar(w);
        case Bar::Generator:
            return generatorBar(w);
        case Bar::Notes:
            return notesBar(w);
        case Bar::ArraySim:
            return arraySimBar(w);
    }
    return {};
}

}  // namespace resources
