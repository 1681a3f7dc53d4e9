#pragma once
// The automatic measurement notes: after a measurement the Workbench notes of
// the display mode get a block that says how it was taken (project, time,
// correction files, rates, FFT size, how the data came in, the corrections
// in force) or, in the array simulation, the simulation's inputs. What the
// user wrote before the block stays, and after the block's end too.
//
// Block ends: the block's lines are the marker's line and the lines right
// after it that start ".2." to ".5." (an impedance block is one line); an RTA
// block ends with "Peak Hold: ON " or "Peak Hold: OFF" on those lines, or
// with the last of them when the user cut that end. The user's lines before
// and after the block, even ones holding those words, are never taken.

#include <functional>
#include <string>

class CAppDoc;

namespace memories {

inline constexpr const char* kNotesBlockMarker = ".1. Project Filename:";

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1 .. 12
    int day = 1;
    int hour = 0;  // 0 .. 23
    int minute = 0;
};
using NotesClock = std::function<LocalTime()>;
LocalTime CurrentLocalTime();

// "5Mar2013, 2:07 PM": English months, a 12-hour clock (0:05 is 12:05 AM,
// 12:30 is 12:30 PM).
std::string FormatNotesDate(const LocalTime& time);

// The array simulator's inputs, as its bar holds them.
struct ArraySimulationInputs {
    double driverSpl = 0, driverRadius = 0, driverSpacing = 0;
    int driverCount = 0;
    double xOffset = 0, yOffset = 0, zOffset = 0;
    double horizontalShift = 0, height = 0, distance = 0;
};

// Takes the block out of `notes` of an RTA (`rta`) or impedance record, with
// the line end that put it on a line of its own; the user's text before and
// after it stays. Notes left empty become a single blank, as records keep them.
void RemoveMeasurementNotes(std::string& notes, bool rta);

// How the RTA curve came in: the analyzer run by hand, or a Quick Sweep
// (whose notes are written as its sequence ends, when the measurement flag
// is already down).
enum class Acquisition { Manual, QuickSweep };

// Takes the notes bar's text into the Workbench record of the display mode
// (RTA, impedance or array simulation; nothing in the others or while the
// automatic notes are off), writes the block and shows the notes again.
void BuildMeasurementNotes(CAppDoc& doc, const NotesClock& clock, Acquisition acquisition = Acquisition::Manual,
                           const ArraySimulationInputs& arraySimulation = {});

}  // namespace memories
