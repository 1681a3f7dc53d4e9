#pragma once
// How one impedance sweep of a procedure runs: the procedure that builds the
// sequence chooses it (MeasurementSequences::ImpedanceSweep).

#include <functional>
#include <string>

namespace shell {

// The level of the sweep table.
enum class SweepLevel {
    Output,          // the impedance level of the generator bar at the output
    Fixed,           // the calibrations, the meters and the rub-and-buzz reference
    RubAndBuzzTest,  // the rub-and-buzz test level below the fixed one
};
// The ohms axis after the sweep.
enum class OhmsRange {
    Auto,         // with auto-ranging on, the axis takes in the curve
    AutoCoarser,  // the same one step coarser (the rub-and-buzz reference)
    Kept,         // the axis stays (a V(as) second sweep, a rub-and-buzz unit)
};

struct ImpedanceSweepOptions {
    SweepLevel level = SweepLevel::Output;
    // The Workbench's measured parameters are cleared at the start; a V(as)
    // second sweep keeps the free-air ones its method divides by.
    bool resetsParameters = true;
    // The lead correction and the smoothing; the shorted test leads are measured raw.
    bool corrected = true;
    OhmsRange ohmsRange = OhmsRange::Auto;
    // The status text while the sweep runs.
    const char* status = "Please Wait...impedance sweep in progress.";
    // At the end the parameters bar shows the Workbench and the status says
    // "Ready"; a free-air run does both after its fit.
    bool showsResult = true;
    // Readings that give no curve (no reference signal, no current, a lost
    // contact) fail the sequence with a message, and its start is put back.
    // With this set the sequence goes on instead, the Workbench's curve stays
    // as the sweep's start found it, and this gets the reason in one line:
    // a production unit that cannot be measured is judged on it.
    std::function<void(const std::string& reason)> unmeasured;
};

}  // namespace shell
