#pragma once
// The formulas that turn a user's reading into a calibration. Each gives
// nothing when the reading or the measurement it is set against cannot make
// a usable factor; the caller then keeps the calibration it had.

#include <optional>

namespace appstate {

// Line output: `volts` rms read on a meter while the generator plays the
// linear amplitude `amplitude`.
std::optional<double> LineOutCalibration(double volts, double amplitude);

// Line input: `volts` rms read on a meter while the input meter measured
// `rawRms` (the raw input's rms, before calibration); the result is 1000
// times the volts per raw unit.
std::optional<double> LineInCalibration(double volts, double rawRms);

// SPL: the sound pressure `spl` in dB at the microphone while the input reads
// `levelDbu`; the result is the offset from dBu to dB SPL.
std::optional<double> SplCalibration(double spl, double levelDbu);

// Impedance: the factor that makes a resistor of `resistorKOhm` measure its
// value when it measured `measuredOhms` with the factor 1.0 behind the 100 ohm
// reference. Nothing for a negative or zero measurement or a factor outside
// 0.75 .. 1.4.
std::optional<double> ImpedanceCalibrationFactor(double resistorKOhm, double measuredOhms);

// The calibration resistors the impedance calibration takes, in k ohms.
inline constexpr double kMinCalResistorKOhm = 0.5;
inline constexpr double kMaxCalResistorKOhm = 2.0;

}  // namespace appstate
