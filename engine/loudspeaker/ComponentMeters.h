#pragma once
// The resistor, inductor and capacitor meters: one impedance sweep of the
// part, read from the curve at a few frequencies. The dialogs show the values
// through MeterText.h.

#include "engine/loudspeaker/ImpedanceCurve.h"

#include <array>

namespace engine {

// Shown when no frequency reads like an inductor.
inline constexpr const char* kNotAnInductor = "This does not appear to be an inductor!";

// The resistor's value in ohms: the DC-resistance estimate, without the
// ceiling the stored R(e) has, so that a value above the meter's range shows as such.
double MeasureResistor(const ImpedanceCurve& curve);

struct InductorReading {
    double m_mh = 0;                 // rounded mean over the frequencies where the part reads as an inductor
    double m_re = 0;                 // series resistance, ohms (unclamped, as for the resistor)
    bool m_isInductor = false;       // false: no frequency qualified, m_mh is 0 and the dialog shows kNotAnInductor
    std::array<double, 7> m_mhAt{};  // at 100, 200, 500 Hz, 1, 2, 5 and 10 kHz
};

// The inductance from the reactance sqrt(|Z|^2 - R^2) at seven frequencies,
// each used only where |Z| and the reactance lie in the range that frequency
// reads well.
InductorReading MeasureInductor(const ImpedanceCurve& curve);

struct CapacitorReading {
    double m_uf = 0;                  // rounded mean over the frequencies whose |Z| lies in range; 0 below 0.0001 uF
    std::array<double, 10> m_ufAt{};  // at 10, 20, 50, 100, 200, 500 Hz, 1, 2, 5 and 10 kHz
};

// The capacitance 1 / (2 pi f |Z|) at ten frequencies, each used where |Z| is
// neither too low for the jig nor too high for the 100 ohm reference.
CapacitorReading MeasureCapacitor(const ImpedanceCurve& curve);

}  // namespace engine
