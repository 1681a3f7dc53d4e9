#pragma once
// The free-air loudspeaker parameters from one impedance curve: the resonance
// search, the DC-resistance estimate, the Q values and the voice-coil
// inductance, and the piston area. Plain functions over a curve: the procedure
// that ran the sweep stores the results into the driver record (with Z(min)
// taking R(e)) and shows the messages.

#include "engine/loudspeaker/ImpedanceCurve.h"

#include <optional>

namespace engine {

// Shown when a free-air run finds no resonance (calibration runs stay silent).
inline constexpr const char* kResonanceNotFound = "A sufficiently well defined resonance was not found.";
// Shown when the highest peak has no width a fit can measure.
inline constexpr const char* kResonanceNotFitted =
    "The curve has no resonance that can be fitted: the measurement is too noisy, or the resonance lies outside "
    "the swept band.\nF(s), Z(max) and the Q values were not measured.";

// The highest impedance peak of the curve. A bin j counts as a peak when the
// curve rises to it and falls after it over three steps of j/35 + 1 bins each
// and it stands 0.3 % above the mean of the bins five steps away; peaks are
// sought from bin 7 up to 5000 bins below N/2, and never so high that the
// test would read beyond the curve. Of equal peaks the lowest wins; only the
// first 999 peaks are looked at. With peaksBelowHz set, peaks at or above it
// take no part (a rub-and-buzz unit is judged near its reference's resonance).
struct Resonance {
    bool m_found = false;
    int m_bin = 0;
    double m_frequency = 0;  // Hz, the bin's frequency
    double m_magnitude = 0;  // ohms
};
Resonance FindResonance(const ImpedanceCurve& curve, std::optional<double> peaksBelowHz = std::nullopt);

// R(e) from the resistive part |Z| cos(phase) of the lowest bins, less 5 mohm
// for the jig, rounded for display; values below 2 mohm read 0. The stored
// estimate stops at 10000 ohm; the resistor meter needs the value beyond.
struct DcResistance {
    double m_re = 0;         // ohms, 0 .. 10000
    double m_unclamped = 0;  // the same estimate without the 10000 ohm ceiling
};
DcResistance EstimateRe(const ImpedanceCurve& curve);

// Everything a free-air run derives from its curve. f(s) and Z(max) are 0 when
// no resonance was found (and f(s) is 0 when R(e) is); the Q values are 0
// whenever they cannot be measured: no resonance, R(e) 0, a -3 dB crossing
// missing on either side, or a limit exceeded (Q(ms) 50, Q(es) and Q(ts) 25).
struct FreeAirParameters {
    bool m_resonanceFound = false;  // a peak was found (ResonanceFitted: and its width measured)
    int m_resonanceBin = 0;
    double m_fs = 0;    // Hz
    double m_zmax = 0;  // ohms
    double m_re = 0;    // ohms
    double m_qms = 0;
    double m_qes = 0;
    double m_qts = 0;
    double m_le1k = 0;   // mH, from the bins between 990 and 1010 Hz
    double m_le10k = 0;  // mH, from the bins between 9990 and 10010 Hz
};
FreeAirParameters ComputeFreeAirQ(const ImpedanceCurve& curve, std::optional<double> peaksBelowHz = std::nullopt);

// A resonance was found and its width gave Q values. A peak whose every Q
// came out 0 is no measurement (a noisy curve's highest peak, or a resonance
// cut off by the edge of the swept band): a run takes it as no resonance, and
// keeps neither its f(s) nor its Z(max).
bool ResonanceFitted(const FreeAirParameters& p);
// What a run tells about the fit: nothing (null) when the resonance was
// fitted, else kResonanceNotFound or kResonanceNotFitted.
const char* ResonanceMessage(const FreeAirParameters& p);

// The reactance that, in series with the resistance re, has the magnitude z:
// sqrt(z^2 - re^2), and 0 when z is not above re. Both come from one curve, so
// the test leads are in both or (once subtracted) in neither.
double SeriesReactance(double z, double re);

// The piston area of a cone of the given diameter, measured from surround
// centre to surround centre, in square metres and square inches.
struct PistonArea {
    double m_sd = 0;      // m^2
    double m_sdSqIn = 0;  // square inches
};
PistonArea ComputePistonArea(double pistonDiameterMm);

}  // namespace engine
