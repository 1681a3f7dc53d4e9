/*
 * Models the jig as digital signals. A device is validated, its impedance is written as a ratio of
 * polynomials in s, and the divider Z/(Z+100) is formed from it. The bilinear transform then turns
 * that divider into coefficients in powers of 1/z, normalised so that a0 is 1. JigDivider runs
 * these coefficients sample by sample in transposed direct form II. JigChannels sends each
 * generator sample through the divider for channel A and through a delay ring for channel B, and
 * adds a gain, noise and a loss of contact. captureThroughJig runs this over a whole signal.
 */
#include "tests/support/JigModel.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace testsupport {
namespace {

using Polynomial = std::array<double, 4>;  // coefficients of x^0 .. x^3

// NaN and infinity both fail this check.
bool positive(double value) { return std::isfinite(value) && value > 0.0; }

void require(bool ok, const char* what) {
    if (!ok) throw std::invalid_argument(what);
}

void validate(const JigDevice& device) {
    switch (device.kind) {
        case JigDevice::Kind::Resistor:
            return require(positive(device.resistance), "jig resistor: R must be positive");
        case JigDevice::Kind::SeriesRL:
            return require(positive(device.resistance) && positive(device.inductance),
                           "jig R+L: R and L must be positive");
        case JigDevice::Kind::Capacitor:
            return require(positive(device.capacitance), "jig capacitor: C must be positive");
        case JigDevice::Kind::Loudspeaker:
            return require(positive(device.resistance) && std::isfinite(device.inductance) &&
                               device.inductance >= 0.0 && positive(device.resonance) && positive(device.qms) &&
                               positive(device.qes),
                           "jig loudspeaker: Re, fs, Qms and Qes must be positive, Le not negative");
    }
    // Reached only when kind holds a value outside its enumerators.
    throw std::invalid_argument("jig: unknown device kind");
}

// The divider Z / (Z + 100) as a ratio of polynomials in s.
void dividerInS(const JigDevice& device, Polynomial& numerator, Polynomial& denominator) {
    // The device's impedance first, as zNum / zDen.
    Polynomial zNum{}, zDen{};
    switch (device.kind) {
        case JigDevice::Kind::Resistor:
            zNum = {device.resistance};
            zDen = {1.0};
            break;
        case JigDevice::Kind::SeriesRL:
            zNum = {device.resistance, device.inductance};
            zDen = {1.0};
            break;
        case JigDevice::Kind::Capacitor:
            zNum = {1.0};
            zDen = {0.0, device.capacitance};
            break;
        case JigDevice::Kind::Loudspeaker: {
            // Res / (1 + Qms (s/ws + ws/s)) = Res b s / (s^2 + b s + ws^2) with b = ws/Qms.
            const double ws = 2.0 * std::numbers::pi * device.resonance;
            const double b = ws / device.qms;
            const double res = device.resistance * device.qms / device.qes;
            const double re = device.resistance, le = device.inductance;
            zDen = {ws * ws, b, 1.0};
            // This is (Re + s Le)(s^2 + b s + ws^2) + Res b s, expanded by powers of s.
            zNum = {re * ws * ws, re * b + le * ws * ws + res * b, re + le * b, le};
            break;
        }
    }
    numerator = zNum;
    // With Z = zNum/zDen, Z + 100 = (zNum + 100 zDen)/zDen, and zDen cancels from the ratio. For
    // example, a 100 ohm resistor gives {100} over {200}, a ratio of 0.5.
    for (size_t k = 0; k < zNum.size(); ++k) denominator[k] = zNum[k] + kJigReferenceOhms * zDen[k];
}

// Returns the highest index with a non-zero coefficient, or 0 for a constant. A loudspeaker with
// Le = 0 therefore comes out as order 2.
int degree(const Polynomial& p) {
    for (int k = static_cast<int>(p.size()) - 1; k > 0; --k)
        if (p[k] != 0.0) return k;
    return 0;
}

// p(s) times (1 + w)^order with s = c (1 - w) / (1 + w): a polynomial in w = 1/z.
Polynomial bilinear(const Polynomial& p, int order, double c) {
    Polynomial result{};
    for (int k = 0; k <= order; ++k) {
        Polynomial term{};
        term[0] = p[k] * std::pow(c, k);
        // Each pass multiplies by (1 + sign w) in place, from the top index down, so term[j-1] is
        // still the old value. For order 1, k = 1 gives {c p1, -c p1} and k = 0 gives {p0, p0},
        // which sum to {p0 + c p1, p0 - c p1}.
        for (int i = 0; i < order; ++i) {  // multiply by (1 - w) k times, then by (1 + w)
            const double sign = i < k ? -1.0 : 1.0;
            for (int j = order; j > 0; --j) term[j] += sign * term[j - 1];
        }
        for (int j = 0; j <= order; ++j) result[j] += term[j];
    }
    return result;
}

template <size_t N>
std::complex<double> evaluate(const std::array<double, N>& p, std::complex<double> x) {
    std::complex<double> sum = 0.0;
    // This is Horner's rule, working from the highest power down.
    for (size_t k = N; k-- > 0;) sum = sum * x + p[k];
    return sum;
}

}  // namespace

JigDevice JigDevice::resistor(double ohms) { return {Kind::Resistor, ohms}; }

JigDevice JigDevice::seriesRL(double ohms, double henry) { return {Kind::SeriesRL, ohms, henry}; }

JigDevice JigDevice::capacitor(double farad) { return {Kind::Capacitor, 0.0, 0.0, farad}; }

JigDevice JigDevice::loudspeaker(double re, double le, double fs, double qms, double qes) {
    return {Kind::Loudspeaker, re, le, 0.0, fs, qms, qes};
}

std::complex<double> JigDevice::impedance(double frequency) const {
    const std::complex<double> jw(0.0, 2.0 * std::numbers::pi * frequency);
    switch (kind) {
        case Kind::Resistor:
            return resistance;
        case Kind::SeriesRL:
            return resistance + jw * inductance;
        case Kind::Capacitor:
            return 1.0 / (jw * capacitance);
        case Kind::Loudspeaker: {
            const double res = resistance * qms / qes;
            const std::complex<double> detune(0.0, qms * (frequency / resonance - resonance / frequency));
            return resistance + jw * inductance + res / (1.0 + detune);
        }
    }
    return 0.0;
}

JigDivider::JigDivider(const JigDevice& device, double sampleRate) : m_sampleRate(sampleRate) {
    validate(device);
    require(positive(sampleRate), "jig: the sample rate must be positive");
    Polynomial numerator{}, denominator{};
    dividerInS(device, numerator, denominator);
    // Using the larger degree gives numerator and denominator the same (1 + w) power, so neither
    // keeps a 1/(1 + w) factor.
    m_order = std::max(degree(numerator), degree(denominator));
    m_b = bilinear(numerator, m_order, 2.0 * sampleRate);
    m_a = bilinear(denominator, m_order, 2.0 * sampleRate);
    // At w = 0 the substitution leaves p(c), so a0 is the denominator at s = 2 fs. That value is
    // positive for a validated device, since its coefficients are not negative and the constant
    // term is positive. process() relies on m_a[0] being 1 after this division.
    const double a0 = m_a[0];
    for (int k = 0; k <= m_order; ++k) {
        m_b[k] /= a0;
        m_a[k] /= a0;
    }
}

std::complex<double> JigDivider::response(double frequency) const {
    // This is e^(-jwT), the value of 1/z on the unit circle, since the coefficients are in powers
    // of 1/z.
    const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi * frequency / m_sampleRate);
    return evaluate(m_b, w) / evaluate(m_a, w);
}

std::complex<double> JigDivider::impedance(double frequency) const {
    const std::complex<double> h = response(frequency);
    // Solving H = Z/(Z + 100) for Z gives this.
    return kJigReferenceOhms * h / (1.0 - h);
}

double JigDivider::process(double input) {
    const double output = m_b[0] * input + (m_order > 0 ? m_state[0] : 0.0);
    for (int i = 0; i < m_order; ++i)
        m_state[i] = m_b[i + 1] * input - m_a[i + 1] * output + (i + 1 < m_order ? m_state[i + 1] : 0.0);
    return output;
}

JigChannels::JigChannels(const JigDevice& device, double sampleRate, const JigOptions& options)
    : m_divider(device, sampleRate), m_options(options), m_random(options.noiseSeed) {
    require(options.skewFrames >= 0 && options.skewFrames <= JigOptions::kMaxSkewFrames,
            "jig: the channel skew is out of range");
    require(std::isfinite(options.gainA) && std::isfinite(options.noiseRms) && options.noiseRms >= 0.0,
            "jig: gain and noise must be finite, the noise not negative");
    require(std::isfinite(options.contactLostAfter) && std::isfinite(options.contactLostFor) &&
                options.contactLostFor >= 0.0,
            "jig: the contact loss must be finite, its length not negative");
    // For a negative start both bounds stay -1, and the range test in process() can never hold.
    // For example, 0.5 s after and 0.1 s for, at 48 kHz, give frames 24000 up to 28800.
    if (options.contactLostAfter >= 0.0) {
        m_lostFrom = std::lround(options.contactLostAfter * sampleRate);
        m_lostUntil = m_lostFrom + std::lround(options.contactLostFor * sampleRate);
    }
}

JigChannels::Frame JigChannels::process(double generator) {
    constexpr int kLength = JigOptions::kMaxSkewFrames + 1;
    // The count becomes 0 at the first non-zero generator sample. From then on it rises every
    // frame, silent or not.
    if (m_heard >= 0 || generator != 0.0) ++m_heard;
    // The generator is silenced before both the divider and the delay, so both channels lose it
    // together. The noise below is still added.
    if (m_heard >= m_lostFrom && m_heard < m_lostUntil) generator = 0.0;
    m_delay[m_delayIndex] = generator;
    Frame frame{m_options.gainA * m_divider.process(generator),
                m_delay[(m_delayIndex + kLength - m_options.skewFrames) % kLength]};
    m_delayIndex = (m_delayIndex + 1) % kLength;
    if (m_options.noiseRms > 0.0) {
        // A draws before B on every frame, so the same seed repeats the same noise on each
        // channel.
        frame.a += m_options.noiseRms * m_noise(m_random);
        frame.b += m_options.noiseRms * m_noise(m_random);
    }
    return frame;
}

JigCapture captureThroughJig(const JigDevice& device, double sampleRate, const std::vector<double>& generator,
                             const JigOptions& options) {
    JigChannels jig(device, sampleRate, options);
    JigCapture capture;
    capture.a.reserve(generator.size());
    capture.b.reserve(generator.size());
    for (double sample : generator) {
        const JigChannels::Frame frame = jig.process(sample);
        capture.a.push_back(frame.a);
        capture.b.push_back(frame.b);
    }
    return capture;
}

}  // namespace testsupport
