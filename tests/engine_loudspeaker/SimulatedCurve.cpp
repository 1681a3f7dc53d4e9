/*
 * Simulates the curves the impedance computation reads. Each bin below N/2 takes the device's
 * impedance at its frequency, and the magnitude gets a loading correction. Bin 0 copies bin 1, and
 * phase and then magnitude are smoothed over 0.1 octave. The closed-box and added-mass drivers
 * come from Retuned, which scales TestDriver's resonance and both Qs.
 */
#include "tests/engine_loudspeaker/SimulatedCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace testing_loudspeaker {

namespace {

constexpr double kTestMmsKg = 0.015;

// The computation smooths |Z| and phase shifted by +100 with the rms over a
// window of constant relative width; the first two bins keep their values.
void SmoothFractionalOctave(std::vector<double>& values, int count, double fraction, double binWidth) {
    // For fraction 0.1, m = 2^0.05 ≈ 1.035, so at bin 100 the window runs from bin 96 to bin 104.
    const double m = std::pow(2.0, std::clamp(fraction, 0.0, 1.0) / 2);
    std::vector<double> smoothed(count);
    for (int i = 0; i < count; ++i) {
        const double f = i * binWidth;
        const int lo = std::max(0, static_cast<int>(f / m / binWidth));
        const int hi = std::min(count - 1, static_cast<int>(m * f / binWidth + 1));
        double sum = 0;
        // The +100 shift makes each phase value positive before squaring, so its sign survives the
        // rms.
        for (int j = lo; j <= hi; ++j) sum += (values[j] + 100) * (values[j] + 100);
        smoothed[i] = std::sqrt(sum / (hi - lo + 1)) - 100;
    }
    // Every window reads the unsmoothed values, as nothing is written back until all bins are
    // done.
    for (int i = 2; i < count; ++i) values[i] = smoothed[i];
}

// The test driver with its resonance moved by `factor` and its moving mass by `massFactor`.
JigDevice Retuned(double factor, double massFactor) {
    JigDevice driver = TestDriver();
    driver.resonance *= factor;
    driver.qms *= factor * massFactor;
    driver.qes *= factor * massFactor;
    return driver;
}

}  // namespace

MeasuredCurve MeasureThroughJig(const JigDevice& device, double sampleRate, int fftSize) {
    MeasuredCurve curve{std::vector<double>(fftSize, 0.0), std::vector<double>(fftSize, 0.0), fftSize,
                        sampleRate / fftSize};
    for (int i = 1; i < fftSize / 2; ++i) {
        const std::complex<double> z = device.impedance(i * curve.m_binWidth);
        const double magnitude = std::abs(z);
        // An 8 ohm reading becomes 8 × 108.0097 / 108 ≈ 8.0007 ohm.
        curve.m_magnitude[i] = magnitude * (magnitude + 100 + 100 * magnitude / 82500) / (magnitude + 100);
        curve.m_phase[i] = std::arg(z);
    }
    curve.m_magnitude[0] = curve.m_magnitude[1];
    curve.m_phase[0] = curve.m_phase[1];
    SmoothFractionalOctave(curve.m_phase, fftSize / 2, 0.1, curve.m_binWidth);
    SmoothFractionalOctave(curve.m_magnitude, fftSize / 2, 0.1, curve.m_binWidth);
    return curve;
}

JigDevice TestDriver() { return JigDevice::loudspeaker(6, 0.5e-3, 40, 4, 0.5); }

JigDevice TestDriverOnClosedBox(double litres) {
    const JigDevice driver = TestDriver();
    const double radius = kTestPistonMm / 2000;
    const double sd = std::numbers::pi * radius * radius;
    const double w = 2 * std::numbers::pi * driver.resonance;
    const double vas = 1.18 * 345.0 * 345.0 * sd * sd / (w * w * kTestMmsKg);  // m^3
    // V(as) works out to about 26.12 l, so a 26.12 l box raises the resonance by √2, from 40 to
    // about 56.6 Hz.
    return Retuned(std::sqrt(1 + vas / (litres / 1000)), 1);
}

JigDevice TestDriverWithAddedMass(double kg) {
    const double massFactor = (kTestMmsKg + kg) / kTestMmsKg;
    // For 15 g added, massFactor is 2: the resonance falls by √2 and both Qs rise by √2.
    return Retuned(1 / std::sqrt(massFactor), massFactor);
}

}  // namespace testing_loudspeaker
