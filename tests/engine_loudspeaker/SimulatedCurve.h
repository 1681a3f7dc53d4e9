#pragma once
// Test devices and the curves the impedance computation reads from them: the
// device's impedance per FFT bin, the computation's input-loading correction
// (the 82.5 kohm inputs) and its 0.1-octave smoothing of phase and magnitude.

#include "engine/loudspeaker/ImpedanceCurve.h"

#include <complex>
#include <functional>
#include <vector>

namespace testing_loudspeaker {

using Impedance = std::function<std::complex<double>(double hz)>;

struct MeasuredCurve {
    std::vector<double> m_magnitude, m_phase;  // N values each; bins from N/2 up are 0
    int m_fftSize = 0;
    double m_binWidth = 0;

    engine::ImpedanceCurve View() const { return {m_magnitude, m_phase, m_fftSize, m_binWidth}; }
};

MeasuredCurve MeasureThroughJig(const Impedance& device, double sampleRate = 48000, int fftSize = 65536);

// The same curve before smoothing: exact magnitude (with the loading
// correction) and phase per bin.
MeasuredCurve MeasureUnsmoothed(const Impedance& device, double sampleRate = 48000, int fftSize = 65536);

// A moving-coil driver in free air: R(e) and L(e) in series with the
// mechanical resonance seen through BL.
struct DriverModel {
    double m_re, m_le;           // ohms, henries
    double m_bl;                 // N/A
    double m_mms, m_cms, m_rms;  // kg, m/N, kg/s

    static DriverModel FromThieleSmall(double re, double le, double fs, double qms, double qes, double mms);
    std::complex<double> operator()(double hz) const;

    DriverModel OnClosedBox(double litres, double sd) const;  // the box's air in series with the suspension
    DriverModel WithAddedMass(double kg) const;
};

// The driver the procedures are checked on: R(e) 6 ohm, L(e) 0.5 mH, f(s)
// 40 Hz, Q(ms) 4, Q(es) 0.5, M(ms) 15 g, a 130 mm piston; V(as) is 26.12 l.
DriverModel TestDriver();
inline constexpr double kTestPistonMm = 130;

Impedance Resistor(double ohms);
Impedance SeriesRL(double ohms, double henries);
Impedance Capacitor(double farads);

}  // namespace testing_loudspeaker
