#include "engine/dsp/RealFft.h"
#include "engine/impedance/ImpedanceComputation.h"
#include "engine/impedance/LogSweep.h"
#include "tests/support/JigModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using engine::ComputeImpedance;
using engine::CorrectForInputLoading;
using testsupport::JigDevice;

constexpr int kN = 65536;
constexpr double kRate = 48000;
constexpr double kBinHz = kRate / kN;
constexpr double kDegrees = 180.0 / std::numbers::pi;

// The impedance sweep as the generator plays it: 32768 samples of sweep in a
// capture of N frames.
const std::vector<double>& Generator() {
    static const std::vector<double> signal = [] {
        std::vector<double> s(kN, 0.0);
        engine::SynthesizeLogSweep({32768, kRate, engine::kSweepAmplitude, true}, s);
        return s;
    }();
    return signal;
}

struct Reading {
    std::vector<double> magnitude = std::vector<double>(kN, -1.0);
    std::vector<double> phase = std::vector<double>(kN / 2, -1.0);
    engine::ImpedanceResult result;
};

Reading Measure(std::span<const double> a, std::span<const double> b, engine::ImpedanceSettings settings) {
    static engine::ImpedanceWorkspace workspace;
    Reading reading;
    reading.result = ComputeImpedance(a, b, settings, reading.magnitude, reading.phase, workspace);
    return reading;
}

testsupport::JigCapture Capture(const JigDevice& device) {
    return testsupport::captureThroughJig(device, kRate, Generator());
}

Reading Measure(const JigDevice& device, engine::ImpedanceSettings settings = {}) {
    const testsupport::JigCapture capture = Capture(device);
    return Measure(capture.a, capture.b, settings);
}

engine::ImpedanceSettings Unsmoothed() {
    engine::ImpedanceSettings settings;
    settings.smooth = false;
    return settings;
}

int BinOf(double hz) { return static_cast<int>(std::lround(hz / kBinHz)); }

// What the reading of a bin must be: the jig's digital impedance, with the
// inputs' loading correction on its magnitude.
std::complex<double> Expected(const JigDevice& device, int bin) {
    const std::complex<double> z = testsupport::JigDivider(device, kRate).impedance(bin * kBinHz);
    return std::polar(CorrectForInputLoading(std::abs(z)), std::arg(z));
}

TEST(ImpedanceComputation, ResistorsReadFlatWithTheLoadingCorrection) {
    struct Row {
        double ohms, reading, tolerance;
    };
    for (const Row& row : {Row{8, 8.0007, 5e-5}, Row{100, 100.06, 5e-3}, Row{1000, 1001.1, 0.05}}) {
        const Reading r = Measure(JigDevice::resistor(row.ohms));
        ASSERT_TRUE(r.result.computed);
        EXPECT_FALSE(r.result.noReferenceSignal);
        EXPECT_NEAR(r.magnitude[BinOf(1000)], row.reading, row.tolerance) << row.ohms;
        const double exact = CorrectForInputLoading(row.ohms);
        for (int i = 0; i < kN / 2; ++i) {
            ASSERT_NEAR(r.magnitude[i], exact, 1e-7 * exact) << row.ohms << " ohm, bin " << i;
            ASSERT_NEAR(r.phase[i], 0.0, 1e-7) << row.ohms << " ohm, bin " << i;
        }
    }
}

// Every bin of every kind of device reads the jig's digital response: this
// holds only when the one-frame skew between the channels is matched.
TEST(ImpedanceComputation, EveryDeviceReadsItsDigitalResponse) {
    struct Row {
        const char* what;
        JigDevice device;
    };
    const Row rows[] = {
        {"6 ohm + 0.5 mH", JigDevice::seriesRL(6, 0.5e-3)},
        {"10 uF", JigDevice::capacitor(10e-6)},
        {"woofer", JigDevice::loudspeaker(6.2, 0.6e-3, 32, 4.5, 0.7)},
    };
    for (const Row& row : rows) {
        const Reading r = Measure(row.device, Unsmoothed());
        for (int i = BinOf(5); i < BinOf(20000); ++i) {
            const std::complex<double> expected = Expected(row.device, i);
            ASSERT_NEAR(r.magnitude[i], std::abs(expected), 1e-5 * std::abs(expected)) << row.what << ", bin " << i;
            ASSERT_NEAR(r.phase[i], std::arg(expected), 1e-5) << row.what << ", bin " << i;
        }
    }
}

// The 6 ohm + 0.5 mH coil: 31.98 ohm and 79.19 degrees is the analogue value
// at 10 kHz. The digital jig shows it where its warped frequency is 10 kHz
// (8856 Hz at 48 kHz); at 10 kHz it shows the coil of 11.72 kHz.
TEST(ImpedanceComputation, CoilReadsWhereTheJigPutsTenKilohertz) {
    const JigDevice coil = JigDevice::seriesRL(6, 0.5e-3);
    const Reading raw = Measure(coil, Unsmoothed());
    const Reading smoothed = Measure(coil);

    const int warped = BinOf(kRate / std::numbers::pi * std::atan(std::numbers::pi * 10000 / kRate));
    EXPECT_NEAR(raw.magnitude[warped], CorrectForInputLoading(31.98), 0.01);
    EXPECT_NEAR(raw.phase[warped] * kDegrees, 79.19, 0.01);

    const int tenKilohertz = BinOf(10000);
    EXPECT_NEAR(raw.magnitude[tenKilohertz], 37.32, 0.01);
    EXPECT_NEAR(raw.phase[tenKilohertz] * kDegrees, 80.75, 0.01);
    // The 0.1-octave window reaches a little further up than down: a rising
    // curve reads about 0.1 % higher smoothed.
    EXPECT_NEAR(smoothed.magnitude[tenKilohertz], raw.magnitude[tenKilohertz], 2e-3 * raw.magnitude[tenKilohertz]);
    EXPECT_NEAR(smoothed.phase[tenKilohertz], raw.phase[tenKilohertz], 1e-3);
}

// The same coil with channel A built in the frequency domain from the exact
// analogue divider, A = H(f) B, one frame ahead of B as the hardware delivers
// it (a phase ramp): the computation reads the analogue coil at 10 kHz
// itself. The sweep fills half the capture, so the circular product of the
// transforms is the linear one but for the response's tail: the analogue
// divider is not band-limited, and what its response leaves at the end of
// the frame moves every bin by some 1e-5.
TEST(ImpedanceComputation, CoilReadsItsAnalogueValueAtTenKilohertz) {
    const JigDevice coil = JigDevice::seriesRL(6, 0.5e-3);
    const auto divider = [&](double hz) {
        const std::complex<double> z = coil.impedance(hz);
        return z / (z + testsupport::kJigReferenceOhms);
    };
    const std::vector<double>& b = Generator();
    std::vector<double> a = b;
    engine::RealFft(a.data(), kN);
    a[0] *= divider(1e-9).real();
    a[kN / 2] *= -divider(kRate / 2).real();  // e^(i pi) at Nyquist; its imaginary part has no bin
    for (int k = 1; k < kN / 2; ++k) {
        const std::complex<double> ahead = std::polar(1.0, 2 * std::numbers::pi * k / kN);
        const std::complex<double> x = divider(k * kBinHz) * ahead * std::complex<double>(a[k], a[kN - k]);
        a[k] = x.real();
        a[kN - k] = x.imag();
    }
    engine::InverseRealFft(a.data(), kN);

    const Reading r = Measure(a, b, Unsmoothed());
    const int bin = BinOf(10000);
    EXPECT_NEAR(r.magnitude[bin], CorrectForInputLoading(31.98), 0.01);
    EXPECT_NEAR(r.phase[bin] * kDegrees, 79.19, 0.01);
    for (int i = BinOf(5); i < BinOf(20000); ++i) {
        const std::complex<double> z = coil.impedance(i * kBinHz);
        ASSERT_NEAR(r.magnitude[i], CorrectForInputLoading(std::abs(z)), 2e-5 * std::abs(z)) << "bin " << i;
        ASSERT_NEAR(r.phase[i], std::arg(z), 5e-5) << "bin " << i;
    }
}

TEST(ImpedanceComputation, CalibrationFactorScalesTheChannelRatio) {
    engine::ImpedanceSettings settings = Unsmoothed();
    settings.calFactor = 1.1;
    const Reading r = Measure(JigDevice::resistor(100), settings);
    // r = 1.1 x 100 / 200 = 0.55: |Z| = 100 r / (1 - r)
    EXPECT_NEAR(r.magnitude[BinOf(1000)], CorrectForInputLoading(100 * 0.55 / 0.45), 1e-6);
    EXPECT_NEAR(r.phase[BinOf(1000)], 0.0, 1e-9);
}

TEST(ImpedanceComputation, LayoutOfTheOutputs) {
    const Reading r = Measure(JigDevice::seriesRL(6, 0.5e-3), Unsmoothed());
    EXPECT_EQ(r.magnitude[0], r.magnitude[1]);
    EXPECT_EQ(r.phase[0], r.phase[1]);
    EXPECT_EQ(std::vector<double>(r.magnitude.begin() + kN / 2, r.magnitude.end()), std::vector<double>(kN / 2, 0.0));
}

void ExpectAllFinite(const Reading& r, const char* what) {
    for (double v : r.magnitude) ASSERT_TRUE(std::isfinite(v)) << what;
    for (double v : r.phase) ASSERT_TRUE(std::isfinite(v)) << what;
}

TEST(ImpedanceComputation, MissingReferenceGivesNoCurve) {
    const testsupport::JigCapture capture = Capture(JigDevice::resistor(8));
    const std::vector<double> silent(kN, 0.0);
    const std::vector<double> hum = [] {  // -20 dB below the device channel's level and more
        std::vector<double> x(kN);
        for (int t = 0; t < kN; ++t) x[t] = 1e-4 * std::sin(2 * std::numbers::pi * 50 * t / kRate);
        return x;
    }();
    struct Row {
        const char* what;
        const std::vector<double>& a;
        const std::vector<double>& b;
    };
    for (const Row& row : {Row{"both silent", silent, silent}, Row{"B silent", capture.a, silent},
                           Row{"B far below A", capture.a, hum}}) {
        const Reading r = Measure(row.a, row.b, {});
        EXPECT_TRUE(r.result.computed) << row.what;
        EXPECT_TRUE(r.result.noReferenceSignal) << row.what;
        EXPECT_EQ(r.magnitude, std::vector<double>(kN, 0.0)) << row.what;
        EXPECT_EQ(r.phase, std::vector<double>(kN / 2, 0.0)) << row.what;
    }
}

TEST(ImpedanceComputation, OpenAndShortedDevicesStayFinite) {
    const Reading open = Measure(JigDevice::resistor(1e15), Unsmoothed());
    ExpectAllFinite(open, "open");
    EXPECT_GT(open.result.limitedBins, kN / 4);
    EXPECT_NEAR(open.magnitude[BinOf(1000)], CorrectForInputLoading(engine::kMaxReadingOhms), 1.0);

    // Channels that are one and the same signal, sample for sample.
    const std::vector<double>& g = Generator();
    ExpectAllFinite(Measure(g, g, {}), "identical channels");

    const std::vector<double> nothing(kN, 0.0);
    const Reading shorted = Measure(nothing, g, {});
    ExpectAllFinite(shorted, "short circuit");
    EXPECT_FALSE(shorted.result.noReferenceSignal);
    EXPECT_EQ(shorted.magnitude[BinOf(1000)], 0.0);
}

TEST(ImpedanceComputation, DamagedSamplesReadAsZero) {
    testsupport::JigCapture capture = Capture(JigDevice::resistor(8));
    capture.a[kN - 1] = std::numeric_limits<double>::quiet_NaN();
    capture.b[40000] = std::numeric_limits<double>::infinity();
    const Reading r = Measure(capture.a, capture.b, {});
    EXPECT_EQ(r.result.nonFiniteSamples, 2);
    ExpectAllFinite(r, "damaged");
}

TEST(ImpedanceComputation, RefusesWhatItCannotCompute) {
    const std::vector<double>& g = Generator();
    struct Row {
        const char* what;
        int fftSize;
        std::size_t channelSize, magnitudeSize, phaseSize;
    };
    const Row rows[] = {
        {"size not a power of two", 60000, kN, kN, kN / 2},
        {"channels shorter than N", kN, kN - 1, kN, kN / 2},
        {"magnitude shorter than N/2", kN, kN, kN / 2 - 1, kN / 2},
        {"phase shorter than N/2", kN, kN, kN, kN / 2 - 1},
    };
    for (const Row& row : rows) {
        std::vector<double> magnitude(row.magnitudeSize, 7.0), phase(row.phaseSize, 7.0);
        engine::ImpedanceWorkspace workspace;
        engine::ImpedanceSettings settings;
        settings.fftSize = row.fftSize;
        const std::span<const double> channel(g.data(), row.channelSize);
        EXPECT_FALSE(ComputeImpedance(channel, channel, settings, magnitude, phase, workspace).computed) << row.what;
        EXPECT_EQ(magnitude, std::vector<double>(row.magnitudeSize, 7.0)) << row.what;
        EXPECT_EQ(phase, std::vector<double>(row.phaseSize, 7.0)) << row.what;
    }
}

}  // namespace
