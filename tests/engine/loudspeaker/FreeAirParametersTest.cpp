#include "engine/loudspeaker/FreeAirParameters.h"

#include "engine/loudspeaker/RubAndBuzz.h"
#include "tests/engine/loudspeaker/SimulatedCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>

namespace {

using namespace testing_loudspeaker;
using engine::ComputeFreeAirQ;
using engine::FreeAirParameters;

const MeasuredCurve& DriverCurve() {
    static const MeasuredCurve curve = MeasureThroughJig(TestDriver());
    return curve;
}

// A curve of `bins` bins (N = 2 bins) with the given magnitude and phase per bin.
MeasuredCurve Synthetic(int bins, double binWidth, double (*magnitude)(int), double phase = 0) {
    MeasuredCurve curve{std::vector<double>(2 * bins, 0.0), std::vector<double>(2 * bins, 0.0), 2 * bins, binWidth};
    for (int i = 0; i < bins; ++i) {
        curve.m_magnitude[i] = magnitude(i);
        curve.m_phase[i] = phase;
    }
    return curve;
}

TEST(FreeAirParameters, FitsTheSimulatedDriver) {
    const MeasuredCurve& curve = DriverCurve();
    const FreeAirParameters p = ComputeFreeAirQ(curve.View());
    EXPECT_TRUE(p.m_resonanceFound);
    EXPECT_NEAR(p.m_fs, 40.28, 2 * curve.m_binWidth);
    const struct {
        const char* name;
        double value, expected;
    } within1Percent[] = {
        {"Z(max)", p.m_zmax, 52.88}, {"R(e)", p.m_re, 6.0049},  {"Q(ms)", p.m_qms, 3.928},
        {"Q(es)", p.m_qes, 0.503},   {"Q(ts)", p.m_qts, 0.446}, {"L(e) at 10 kHz", p.m_le10k, 0.500},
    };
    for (const auto& c : within1Percent) EXPECT_NEAR(c.value, c.expected, 0.01 * c.expected) << c.name;
    // At 1 kHz the motional part still takes some 0.5 ohm off the coil's reactance.
    EXPECT_GT(p.m_le1k, 0.4);
    EXPECT_LT(p.m_le1k, 0.5);
}

TEST(FreeAirParameters, WithoutAResonanceOnlyREAndLEAreMeasured) {
    const MeasuredCurve resistor = MeasureThroughJig(JigDevice::resistor(8));
    const MeasuredCurve smallSweep = MeasureThroughJig(TestDriver(), 48000, 8192);  // no room for the search
    const struct {
        const char* name;
        const MeasuredCurve& curve;
        std::optional<double> peaksBelowHz;
        std::optional<double> re;
        double le10k;
    } cases[] = {
        {"8 ohm resistor", resistor, std::nullopt, 7.9957, 0},
        {"no peak below a rub-and-buzz unit's limit", DriverCurve(), 30.0, 6.0049, 0.5},
        {"8192-point sweep", smallSweep, std::nullopt, std::nullopt, 0.5},
    };
    for (const auto& c : cases) {
        const FreeAirParameters p = ComputeFreeAirQ(c.curve.View(), c.peaksBelowHz);
        EXPECT_FALSE(p.m_resonanceFound) << c.name;
        EXPECT_EQ(p.m_resonanceBin, 0) << c.name;
        for (double zero : {p.m_fs, p.m_zmax, p.m_qms, p.m_qes, p.m_qts}) EXPECT_EQ(zero, 0) << c.name;
        if (c.re) {
            EXPECT_NEAR(p.m_re, *c.re, 1e-9) << c.name;
        }
        EXPECT_NEAR(p.m_le10k, c.le10k, 0.01) << c.name;
    }
    // A unit is judged on peaks below 8 times its reference's f(s).
    EXPECT_TRUE(ComputeFreeAirQ(DriverCurve().View(), engine::kUnitPeakSearchSpan * 40).m_resonanceFound);
}

// Two resonances: the larger peak is f(s), whichever comes first, unless it
// lies beyond a rub-and-buzz unit's search.
TEST(FreeAirParameters, TheLargerOfTwoPeaksIsTheResonance) {
    const auto twoResonances = [](double firstRes, double secondRes) {
        return CurveOf([=](double f) {
            const auto motional = [f](double fs, double res) {
                return res / std::complex<double>(1, 4 * (f / fs - fs / f));
            };
            return 6.0 + motional(40, firstRes) + motional(160, secondRes);
        });
    };
    const struct {
        const char* name;
        MeasuredCurve curve;
        std::optional<double> peaksBelowHz;
        double fs;
    } cases[] = {
        {"the larger one second", twoResonances(20, 40), std::nullopt, 160},
        {"the larger one first", twoResonances(40, 20), std::nullopt, 40},
        {"the larger one beyond a unit's search", twoResonances(20, 40), 100.0, 40},
    };
    for (const auto& c : cases) {
        const FreeAirParameters p = ComputeFreeAirQ(c.curve.View(), c.peaksBelowHz);
        EXPECT_TRUE(p.m_resonanceFound) << c.name;
        EXPECT_NEAR(p.m_fs, c.fs, 2 * c.curve.m_binWidth) << c.name;
    }
}

// Each Q beyond its limit (Q(ms) 50, Q(es) and Q(ts) 25) reads 0; Q(ts) is
// worked out from the two before they are limited. The curves are read
// unsmoothed, so the fit finds the model's Q values (within 2 %: a small
// Q(ms)/Q(es) leaves Z(max) close to R(e), whose estimate then weighs).
TEST(FreeAirParameters, QValuesBeyondTheirLimitsReadZero) {
    const struct {
        double qms, qes;  // the model's
        bool qmsKept, qesKept, qtsKept;
    } cases[] = {
        {49, 0.5, true, true, true}, {52, 0.5, false, true, true},  {4, 24, true, true, true},
        {4, 26, true, false, true},  {60, 60, false, false, false},
    };
    for (const auto& c : cases) {
        const MeasuredCurve curve =
            CurveOf([&](double f) { return JigDevice::loudspeaker(6, 0, 400, c.qms, c.qes).impedance(f); }, 48000,
                    65536, Smoothing::None);
        const FreeAirParameters p = ComputeFreeAirQ(curve.View());
        const double qts = c.qms * c.qes / (c.qms + c.qes);
        SCOPED_TRACE(testing::Message() << "Q(ms) " << c.qms << ", Q(es) " << c.qes);
        ASSERT_TRUE(p.m_resonanceFound);
        EXPECT_NEAR(p.m_qms, c.qmsKept ? c.qms : 0, 0.02 * c.qms);
        EXPECT_NEAR(p.m_qes, c.qesKept ? c.qes : 0, 0.02 * c.qes);
        EXPECT_NEAR(p.m_qts, c.qtsKept ? qts : 0, 0.02 * qts);
    }
}

// What a run says of its fit: a peak whose every Q came out 0 is no
// resonance that can be fitted; one Q that came out is a measurement.
TEST(FreeAirParameters, APeakWhoseEveryQIsZeroIsNotFitted) {
    const auto driver = [](double qms, double qes) {
        return CurveOf([=](double f) { return JigDevice::loudspeaker(6, 0, 400, qms, qes).impedance(f); }, 48000, 65536,
                       Smoothing::None);
    };
    const MeasuredCurve resistor = MeasureThroughJig(JigDevice::resistor(8));
    const MeasuredCurve everyQBeyond = driver(60, 60), onlyQesBeyond = driver(4, 26), onlyQtsWithin = driver(60, 30);
    const struct {
        const char* name;
        const MeasuredCurve& curve;
        const char* told;
    } cases[] = {
        {"the test driver", DriverCurve(), nullptr},
        {"Q(es) beyond its limit, Q(ms) and Q(ts) measured", onlyQesBeyond, nullptr},
        {"Q(ms) and Q(es) beyond their limits, Q(ts) measured", onlyQtsWithin, nullptr},
        {"every Q beyond its limit", everyQBeyond, engine::kResonanceNotFitted},
        {"8 ohm resistor", resistor, engine::kResonanceNotFound},
    };
    for (const auto& c : cases) {
        const FreeAirParameters p = ComputeFreeAirQ(c.curve.View());
        EXPECT_EQ(engine::ResonanceFitted(p), c.told == nullptr)
            << c.name << ": Q(ms) " << p.m_qms << ", Q(es) " << p.m_qes << ", Q(ts) " << p.m_qts;
        EXPECT_STREQ(engine::ResonanceMessage(p), c.told) << c.name;
    }
}

TEST(FreeAirParameters, PeakSearchReadsOnlyTheBinsTheCurveHolds) {
    // Inside the curve |Z| rises to the last bin; beyond it the memory falls
    // away, so a search that looked past the end would find a peak there.
    const struct {
        int fftSize;
        int binsHeld;
    } cases[] = {{131072, 65536}, {131072, 40000}, {65536, 30000}, {16384, 8192}};
    for (const auto& c : cases) {
        std::vector<double> memory(2 * c.binsHeld, 0.0), phase(2 * c.binsHeld, 0.0);
        for (int i = 0; i < c.binsHeld; ++i) memory[i] = 1 + 0.01 * i;
        const engine::ImpedanceCurve curve{std::span<const double>(memory.data(), c.binsHeld),
                                           std::span<const double>(phase.data(), c.binsHeld), c.fftSize, 0.5};
        EXPECT_FALSE(engine::FindResonance(curve).m_found) << c.fftSize << " " << c.binsHeld;
    }
}

TEST(FreeAirParameters, APeakBelowREGivesNoElectricalQ) {
    // 20 ohm, falling slightly, in the lowest bins sets R(e); above them a
    // flat-topped 8 ohm bump on 5 ohm. The -3 dB level lies above the peak, so
    // the crossings land on the peak's own bins, one between equal neighbours.
    const MeasuredCurve curve = Synthetic(32768, 0.5, [](int i) {
        if (i < 100) return 20.0 - 0.001 * i;
        const int distance = std::abs(i - 1000);
        return distance <= 2 ? 8.0 : std::max(5.0, 8.0 - 0.025 * (distance - 2));
    });
    const FreeAirParameters p = ComputeFreeAirQ(curve.View());
    ASSERT_TRUE(p.m_resonanceFound);
    EXPECT_EQ(p.m_resonanceBin, 998);  // of the equal top bins the lowest
    EXPECT_NEAR(p.m_re, 19.97, 0.01);
    EXPECT_GT(p.m_qms, 0);
    EXPECT_EQ(p.m_qes, 0);
    EXPECT_EQ(p.m_qts, 0);
    for (double value : {p.m_fs, p.m_zmax, p.m_qms, p.m_le1k, p.m_le10k}) {
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_GE(value, 0);
    }
}

TEST(FreeAirParameters, InductanceNeedsBinsNearItsFrequency) {
    const struct {
        double rate;
        int fftSize;
        bool at1k, at10k;
    } cases[] = {
        {48000, 65536, true, true},
        {8000, 65536, true, false},   // 10 kHz is beyond the bins looked at
        {48000, 1024, false, false},  // 47 Hz bins: none between 990 and 1010 Hz, or 9990 and 10010 Hz
    };
    for (const auto& c : cases) {
        const MeasuredCurve curve = MeasureThroughJig(JigDevice::seriesRL(6, 0.5e-3), c.rate, c.fftSize);
        const FreeAirParameters p = ComputeFreeAirQ(curve.View());
        EXPECT_NEAR(p.m_le1k, c.at1k ? 0.5 : 0, 0.005) << c.rate << " " << c.fftSize;
        EXPECT_NEAR(p.m_le10k, c.at10k ? 0.5 : 0, 0.005) << c.rate << " " << c.fftSize;
    }
}

TEST(FreeAirParameters, EstimateReFollowsTheShapeOfTheLowestBins) {
    const struct {
        const char* name;
        double (*magnitude)(int);
        double phase;
        double re, unclamped;
    } cases[] = {
        {"8 ohm as the computation reads it", [](int) { return 8.0007; }, 0, 7.9957, 7.9957},
        {"1 kohm as read", [](int) { return 1001.102; }, 0, 1001.1, 1001.1},
        {"20 kohm as read", [](int) { return 20024.1; }, 0, 10000, 20024},
        {"1 mohm", [](int) { return 0.001; }, 0, 0, 0},
        {"40 mohm: only 2 mohm taken off", [](int) { return 0.04; }, 0, 0.038, 0.038},
        {"rising from bin 3: bins 2 and 3", [](int i) { return 6 + 0.01 * i; }, 0, 6.019, 6.019},
        {"rising from bin 12 only: bins 4 to 6", [](int i) { return 6 + 0.01 * std::max(0, i - 10); }, 0, 5.995, 5.995},
        {"negative resistive part", [](int i) { return 8 - 0.01 * i; }, std::numbers::pi, 0, 0},
    };
    for (const auto& c : cases) {
        const engine::DcResistance r = engine::EstimateRe(Synthetic(64, 1, c.magnitude, c.phase).View());
        EXPECT_NEAR(r.m_re, c.re, 1e-9) << c.name;
        EXPECT_NEAR(r.m_unclamped, c.unclamped, 1e-9) << c.name;
    }
}

TEST(FreeAirParameters, PistonArea) {
    const engine::PistonArea area = engine::ComputePistonArea(kTestPistonMm);
    EXPECT_DOUBLE_EQ(area.m_sd, 0.01327);
    EXPECT_DOUBLE_EQ(area.m_sdSqIn, 20.57);
    EXPECT_EQ(engine::ComputePistonArea(0).m_sd, 0);
}

}  // namespace
