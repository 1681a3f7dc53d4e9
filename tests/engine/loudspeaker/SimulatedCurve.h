#pragma once
// The curves the impedance computation leaves for a device in the jig, built
// straight from the device's impedance per FFT bin: the computation's
// input-loading correction (the 82.5 kohm inputs), then its 0.1-octave
// smoothing of phase and magnitude.

#include "engine/loudspeaker/ImpedanceCurve.h"
#include "tests/support/JigModel.h"

#include <complex>
#include <functional>
#include <vector>

namespace testing_loudspeaker {

using testsupport::JigDevice;

struct MeasuredCurve {
    std::vector<double> m_magnitude, m_phase;  // N values each; bins from N/2 up are 0
    int m_fftSize = 0;
    double m_binWidth = 0;

    engine::ImpedanceCurve View() const { return {m_magnitude, m_phase, m_fftSize, m_binWidth}; }
};

// The curve of an impedance given per frequency (Hz); unsmoothed, the
// model's own values (but for the loading correction) bin by bin.
using Impedance = std::function<std::complex<double>(double)>;
enum class Smoothing { Sweep, None };
MeasuredCurve CurveOf(const Impedance& impedance, double sampleRate = 48000, int fftSize = 65536,
                      Smoothing smoothing = Smoothing::Sweep);

// The curve of the device's analogue impedance.
MeasuredCurve MeasureThroughJig(const JigDevice& device, double sampleRate = 48000, int fftSize = 65536);

// The driver the procedures are checked on: R(e) 6 ohm, L(e) 0.5 mH, f(s)
// 40 Hz, Q(ms) 4, Q(es) 0.5, M(ms) 15 g, a 130 mm piston; V(as) is 26.12 l.
inline constexpr double kTestPistonMm = 130;
JigDevice TestDriver();

// The test driver on a closed box, whose air stiffens the suspension, and
// with a mass added to the cone. Either changes f(s), and Q(ms) and Q(es)
// with it, as M(ms) / (2 pi f(s)) times the damping.
JigDevice TestDriverOnClosedBox(double litres);
JigDevice TestDriverWithAddedMass(double kg);

}  // namespace testing_loudspeaker
