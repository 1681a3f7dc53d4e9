// The commands a running measurement sequence holds back (greyed, refused):
// each would stop, start or restart the input or the generator, or change the
// FFT and buffer sizes the sweep runs with. One of them would open a plain
// stream in place of the sweep's, the watchdog would end the sweep, and the
// sweep's put-back would undo what the command did. They come back with the
// sequence's end. Start and Stop Audio Input are not held: they end the
// sequence at once.

#include "shell/app/App.h"
#include "shell/sequences/MeasurementSequences.h"

#include <unordered_set>

using resources::Cmd;

namespace {

// Commands declared in a row: the first and how many.
struct Family {
    Cmd first;
    int count;
};

constexpr Family kHeldFamilies[] = {
    {Cmd::ScopeMode, 5},         // the display modes: each switch resizes and restarts the input
    {Cmd::RtaResolution1, 5},    // the FFT size
    {Cmd::SpeedTradeoff20, 3},   // the FFT size
    {Cmd::FftLength4k, 5},       // the Workbench's FFT size
    {Cmd::CpuSpeed1, 5},         // the buffer size
    {Cmd::TimePerDiv005ms, 12},  // restarts the input
    {Cmd::AnalyzerLeft, 4},      // the buffer size
    {Cmd::InputRate8000, 9},     // restarts the input
    {Cmd::OutputRate44100, 3},   // restarts the generator
    {Cmd::WaveSine, 7},          // restarts the generator
    {Cmd::Sweep4k, 7},           // rewrites the sweep table
};

constexpr Cmd kHeld[] = {
    // Each edition's restore stops the input; Esc counts the presses towards one.
    Cmd::RestoreDefaultSettings,
    Cmd::RestoreImpedanceDefaults,
    Cmd::EscapeKey,
    Cmd::AudioDeviceSelection,  // restarts the stream library
    Cmd::GeneratorOnOff,
    Cmd::DutyCycle,  // restarts a playing generator
    Cmd::LineOutCalibration,
    // Each starts a measurement of its own.
    Cmd::QuickSweep,
    Cmd::SoundSystemCalibration,
    Cmd::ImpedanceSweep,
    Cmd::MeasureFreeAirParameters,
    Cmd::MeasureVas,
    Cmd::TestLeadsCalibration,
    Cmd::ImpedanceCalibration,
    Cmd::RubAndBuzzReference,
    Cmd::RubAndBuzzNextUnit,
    Cmd::MeasureCapacitor,
    Cmd::MeasureResistor,
    Cmd::MeasureInductor,
};

}  // namespace

void BindSequenceHolds(CApp& app) {
    std::unordered_set<platform::CommandId> held;
    for (const Family& family : kHeldFamilies)
        for (int n = 0; n < family.count; ++n) held.insert(app.Id(resources::NthCommand(family.first, n)));
    for (Cmd cmd : kHeld) held.insert(app.Id(cmd));
    held.erase(0);  // commands the edition has not
    app.SetCommandHold([&app, held = std::move(held)](platform::CommandId id) {
        return held.contains(id) && shell::SequencesOf(app).Runner().Running();
    });
}
