/*
 * Builds the curves that the impedance computation would produce for a device in the jig, by
 * evaluating the device's impedance at each FFT bin. It also derives retuned versions of the test
 * driver. For a closed box or an added mass, the closed-form shift in resonance is computed and
 * applied through Retuned.
 */
#include "tests/engine/loudspeaker/SimulatedCurve.h"

#include "engine/impedance/FractionalOctaveSmoothing.h"
#include "engine/impedance/ImpedanceComputation.h"

#include <cmath>
#include <numbers>

namespace testing_loudspeaker {

namespace {

// The test driver's moving mass. It is needed to get V(as) from f(s) and to scale the mass for an
// added load.
constexpr double kTestMmsKg = 0.015;

// The test driver with its resonance moved by `factor` and its moving mass by `massFactor`.
JigDevice Retuned(double factor, double massFactor) {
    JigDevice driver = TestDriver();
    driver.resonance *= factor;
    // Q(ms) and Q(es) scale as M(ms) times f(s), so both factors apply. A pure stiffness change
    // passes massFactor 1.
    driver.qms *= factor * massFactor;
    driver.qes *= factor * massFactor;
    return driver;
}

}  // namespace

MeasuredCurve CurveOf(const Impedance& impedance, double sampleRate, int fftSize, Smoothing smoothing) {
    const int half = fftSize / 2;
    MeasuredCurve curve{std::vector<double>(fftSize, 0.0), std::vector<double>(fftSize, 0.0), fftSize,
                        sampleRate / fftSize};
    // Only bins 1 to N/2-1 are evaluated. Bins from N/2 upward stay 0, matching what the
    // computation leaves.
    for (int i = 1; i < half; ++i) {
        const std::complex<double> z = impedance(i * curve.m_binWidth);
        curve.m_magnitude[i] = engine::CorrectForInputLoading(std::abs(z));
        curve.m_phase[i] = std::arg(z);
    }
    // Bin 0 copies bin 1, so the impedance function is never called at 0 Hz.
    curve.m_magnitude[0] = curve.m_magnitude[1];
    curve.m_phase[0] = curve.m_phase[1];
    if (smoothing == Smoothing::None) return curve;
    // A single work buffer, sized for half the FFT, serves both smoothing passes.
    std::vector<double> work(engine::SmoothingWorkSize(half));
    for (std::vector<double>* values : {&curve.m_phase, &curve.m_magnitude})
        engine::SmoothFractionalOctave(*values, half, engine::kImpedanceSmoothingOctaves, curve.m_binWidth, work);
    return curve;
}

MeasuredCurve MeasureThroughJig(const JigDevice& device, double sampleRate, int fftSize) {
    return CurveOf([&device](double hz) { return device.impedance(hz); }, sampleRate, fftSize);
}

JigDevice TestDriver() { return JigDevice::loudspeaker(6, 0.5e-3, 40, 4, 0.5); }

JigDevice TestDriverOnClosedBox(double litres) {
    const JigDevice driver = TestDriver();
    const double radius = kTestPistonMm / 2000;
    const double sd = std::numbers::pi * radius * radius;
    const double w = 2 * std::numbers::pi * driver.resonance;
    // C(ms) = 1 / (w^2 M(ms)) and V(as) = rho c^2 S(d)^2 C(ms), using 1.18 kg/m^3 and 345 m/s. For
    // the 130 mm piston at 40 Hz this gives about 0.0261 m^3, or 26.1 l.
    const double vas = 1.18 * 345.0 * 345.0 * sd * sd / (w * w * kTestMmsKg);  // m^3
    // The box air adds V(as)/V(b) to the stiffness, so f(s) rises by sqrt(1 + V(as)/V(b)). A 15 l
    // box gives sqrt(1 + 26.12/15) ≈ 1.656, about 66 Hz.
    return Retuned(std::sqrt(1 + vas / (litres / 1000)), 1);
}

JigDevice TestDriverWithAddedMass(double kg) {
    // 15 g added to 15 g doubles the mass: f(s) falls by 1/sqrt(2) to about 28.3 Hz, and the Qs
    // rise by 2/sqrt(2) = sqrt(2).
    const double massFactor = (kTestMmsKg + kg) / kTestMmsKg;
    return Retuned(1 / std::sqrt(massFactor), massFactor);
}

}  // namespace testing_loudspeaker
