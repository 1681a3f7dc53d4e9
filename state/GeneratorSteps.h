#pragma once
// The generator bar's rules: what its spin buttons do to the frequency and
// the levels, the bounds every value is kept in, and which duty cycles the
// square wave takes.

#include <optional>
#include <string_view>

namespace appstate {

// The keys held while a spin arrow was pressed; Shift wins over Ctrl.
struct SpinKeys {
    bool up = true;
    bool shift = false;
    bool ctrl = false;
};

inline constexpr double kSemitone = 1.059463094;
inline constexpr double kMinGeneratorFrequency = 5.0;

// The frequency kept within 5 Hz .. half the output rate (integer halving).
double ClampGeneratorFrequency(double hz, int outputSampleRate);
// One step from `hz` kept within its bounds: up an octave (Shift), 1 Hz
// (Ctrl) or a semitone; down likewise; the result kept within the bounds.
double StepGeneratorFrequency(double hz, SpinKeys keys, int outputSampleRate);

struct LevelBounds {
    double minimum, maximum;
};
inline constexpr LevelBounds kGeneratorLevelBounds{-200.0, 20.0};  // dBu
// The test system's impedance-sweep level, typed: as low as the generator
// goes, and up to +5 dBu, the loudest sweep its output plays unclipped at
// the test system's own output calibration.
inline constexpr LevelBounds kZSweepLevelBounds{kGeneratorLevelBounds.minimum, 5.0};  // dBu
// Where its spin's down arrow stops (the up arrow stops at the maximum).
inline constexpr double kZSweepSpinFloor = -10.0;  // dBu

double ClampLevel(double db, LevelBounds bounds);
// One step of 10 dB (Shift), 0.1 dB (Ctrl) or 1 dB from `db` kept within the
// bounds; the result kept within them too.
double StepLevel(double db, SpinKeys keys, LevelBounds bounds);
// One step of the impedance-sweep level's spin from the level `db` as typed:
// the up arrow stops at +5 dBu, the down arrow at -10 dBu (a level below
// that comes up to it), each bound only in the direction of its arrow.
double StepZSweepLevel(double db, SpinKeys keys);

// The number a generator edit holds at the front of its first 31 characters
// (a unit after it is ignored), or nothing when no number starts there or a
// decimal comma follows: the value in force then stays.
std::optional<double> GeneratorEditValue(std::string_view text);

// The frequency a spin starts from: the typed one when it differs from the
// one in force by more than half a hertz, else the one in force.
double FrequencyToStepFrom(double typed, double current);

// The square wave's duty cycle in per cent: 0 to 100, fractions included.
inline constexpr double kMinDutyPercent = 0.0;
inline constexpr double kMaxDutyPercent = 100.0;

}  // namespace appstate
