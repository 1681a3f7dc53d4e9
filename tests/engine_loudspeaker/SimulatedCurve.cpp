#include "tests/engine_loudspeaker/SimulatedCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace testing_loudspeaker {

namespace {

constexpr double kAirStiffness = 1.18 * 345.0 * 345.0;  // rho c^2, Pa

double Omega(double hz) { return 2 * std::numbers::pi * hz; }

// The computation smooths |Z| and phase shifted by +100 with the rms over a
// window of constant relative width; the first two bins keep their values.
void SmoothFractionalOctave(std::vector<double>& values, int count, double fraction, double binWidth) {
    const double m = std::pow(2.0, std::clamp(fraction, 0.0, 1.0) / 2);
    std::vector<double> smoothed(count);
    for (int i = 0; i < count; ++i) {
        const double f = i * binWidth;
        const int lo = std::max(0, static_cast<int>(f / m / binWidth));
        const int hi = std::min(count - 1, static_cast<int>(m * f / binWidth + 1));
        double sum = 0;
        for (int j = lo; j <= hi; ++j) sum += (values[j] + 100) * (values[j] + 100);
        smoothed[i] = std::sqrt(sum / (hi - lo + 1)) - 100;
    }
    for (int i = 2; i < count; ++i) values[i] = smoothed[i];
}

}  // namespace

MeasuredCurve MeasureUnsmoothed(const Impedance& device, double sampleRate, int fftSize) {
    MeasuredCurve curve{std::vector<double>(fftSize, 0.0), std::vector<double>(fftSize, 0.0), fftSize,
                        sampleRate / fftSize};
    for (int i = 1; i < fftSize / 2; ++i) {
        const std::complex<double> z = device(i * curve.m_binWidth);
        const double magnitude = std::abs(z);
        curve.m_magnitude[i] = magnitude * (magnitude + 100 + 100 * magnitude / 82500) / (magnitude + 100);
        curve.m_phase[i] = std::arg(z);
    }
    curve.m_magnitude[0] = curve.m_magnitude[1];
    curve.m_phase[0] = curve.m_phase[1];
    return curve;
}

MeasuredCurve MeasureThroughJig(const Impedance& device, double sampleRate, int fftSize) {
    MeasuredCurve curve = MeasureUnsmoothed(device, sampleRate, fftSize);
    SmoothFractionalOctave(curve.m_phase, fftSize / 2, 0.1, curve.m_binWidth);
    SmoothFractionalOctave(curve.m_magnitude, fftSize / 2, 0.1, curve.m_binWidth);
    return curve;
}

DriverModel DriverModel::FromThieleSmall(double re, double le, double fs, double qms, double qes, double mms) {
    const double w = Omega(fs);
    return {re, le, std::sqrt(w * mms * re / qes), mms, 1 / (w * w * mms), w * mms / qms};
}

std::complex<double> DriverModel::operator()(double hz) const {
    const double w = Omega(hz);
    const std::complex<double> mechanical(m_rms, w * m_mms - 1 / (w * m_cms));
    return std::complex<double>(m_re, w * m_le) + m_bl * m_bl / mechanical;
}

DriverModel DriverModel::OnClosedBox(double litres, double sd) const {
    DriverModel boxed = *this;
    const double boxCompliance = litres / 1000 / (kAirStiffness * sd * sd);
    boxed.m_cms = m_cms * boxCompliance / (m_cms + boxCompliance);
    return boxed;
}

DriverModel DriverModel::WithAddedMass(double kg) const {
    DriverModel loaded = *this;
    loaded.m_mms += kg;
    return loaded;
}

DriverModel TestDriver() { return DriverModel::FromThieleSmall(6, 0.5e-3, 40, 4, 0.5, 0.015); }

Impedance Resistor(double ohms) {
    return [=](double) { return std::complex<double>(ohms); };
}

Impedance SeriesRL(double ohms, double henries) {
    return [=](double hz) { return std::complex<double>(ohms, Omega(hz) * henries); };
}

Impedance Capacitor(double farads) {
    return [=](double hz) { return std::complex<double>(0, -1 / (Omega(hz) * farads)); };
}

}  // namespace testing_loudspeaker
