// The chain the procedures run: the impedance sweep played through the jig,
// both channels captured, the impedance computation with its smoothing, then
// the fit or the meter. The jig is a digital model: its impedance departs from
// the analogue device's by the bilinear transform (+17 % of an inductor's
// reactance at 10 kHz at 48 kHz), so readings up there are checked against
// the curve of the jig's own impedance.

#include "engine/impedance/ImpedanceComputation.h"
#include "engine/impedance/LogSweep.h"
#include "engine/loudspeaker/ComponentMeters.h"
#include "engine/loudspeaker/FreeAirParameters.h"
#include "engine/loudspeaker/MeterText.h"
#include "tests/engine/loudspeaker/SimulatedCurve.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_loudspeaker;

constexpr int kN = 65536;
// With these values the bin width is 48000/65536 ≈ 0.732 Hz.
constexpr double kRate = 48000;

MeasuredCurve MeasureBySweep(const JigDevice& device) {
    // The generator signal is synthesized once and reused by every call in this file.
    static const std::vector<double> generator = [] {
        std::vector<double> sweep(kN, 0.0);
        engine::SynthesizeLogSweep({32768, kRate, engine::kSweepAmplitude, true}, sweep);
        return sweep;
    }();
    // A single workspace is shared by all calls to ComputeImpedance made here.
    static engine::ImpedanceWorkspace workspace;
    const testsupport::JigCapture capture = testsupport::captureThroughJig(device, kRate, generator);
    MeasuredCurve curve{std::vector<double>(kN, 0.0), std::vector<double>(kN, 0.0), kN, kRate / kN};
    // If the computation reports nothing computed, the curve stays all zeros and later checks fail
    // as well.
    EXPECT_TRUE(
        engine::ComputeImpedance(capture.a, capture.b, {}, curve.m_magnitude, curve.m_phase, workspace).computed);
    return curve;
}

// The jig's own divider impedance, put through the same input-loading correction and smoothing
// that the sweep path applies. It serves as the reference wherever the jig's digital model departs
// from the analogue device.
MeasuredCurve JigCurve(const JigDevice& device) {
    const testsupport::JigDivider divider(device, kRate);
    return CurveOf([&divider](double hz) { return divider.impedance(hz); }, kRate, kN);
}

TEST(SweepToParameters, FreeAirRunOfTheSimulatedDriver) {
    const MeasuredCurve curve = MeasureBySweep(TestDriver());
    const engine::FreeAirParameters p = engine::ComputeFreeAirQ(curve.View());
    ASSERT_TRUE(p.m_resonanceFound);
    // f(s) may be off by up to two bins, about 1.46 Hz.
    EXPECT_NEAR(p.m_fs, 40.28, 2 * curve.m_binWidth);
    const struct {
        const char* name;
        double value, expected;
    } within1Percent[] = {
        {"Z(max)", p.m_zmax, 52.88}, {"R(e)", p.m_re, 6.0049},  {"Q(ms)", p.m_qms, 3.928},
        {"Q(es)", p.m_qes, 0.503},   {"Q(ts)", p.m_qts, 0.446},
    };
    for (const auto& c : within1Percent) EXPECT_NEAR(c.value, c.expected, 0.01 * c.expected) << c.name;
    // L(e) at 1 kHz and 10 kHz is compared with the fit of the jig's curve instead of fixed
    // numbers.
    const engine::FreeAirParameters jig = engine::ComputeFreeAirQ(JigCurve(TestDriver()).View());
    EXPECT_NEAR(p.m_le1k, jig.m_le1k, 0.01 * jig.m_le1k);
    EXPECT_NEAR(p.m_le10k, jig.m_le10k, 0.01 * jig.m_le10k);

    // A plain 8 ohm resistor has no peak. f(s) and Q(es) stay 0, and R(e) is still read, as
    // 7.9957.
    const engine::FreeAirParameters resistor = engine::ComputeFreeAirQ(MeasureBySweep(JigDevice::resistor(8)).View());
    EXPECT_FALSE(resistor.m_resonanceFound);
    EXPECT_EQ(resistor.m_fs, 0);
    EXPECT_EQ(resistor.m_qes, 0);
    EXPECT_DOUBLE_EQ(resistor.m_re, 7.9957);
}

TEST(SweepToParameters, MetersReadWhatTheJigPresents) {
    const struct {
        double ohms;
        const char* shown;
    } resistors[] = {{8, "7.9957"}, {1000, "1001.1"}, {0.001, "< 0.002"}, {20000, "> 10,000"}};
    for (const auto& c : resistors)
        EXPECT_EQ(engine::ResistanceText(engine::MeasureResistor(MeasureBySweep(JigDevice::resistor(c.ohms)).View())),
                  c.shown)
            << c.ohms;

    const JigDevice coil = JigDevice::seriesRL(0.5, 1e-3);
    const engine::InductorReading inductor = engine::MeasureInductor(MeasureBySweep(coil).View());
    EXPECT_TRUE(inductor.m_isInductor);
    // The sweep reading and the jig-curve reading of 1 mH must agree within 0.001 mH.
    EXPECT_NEAR(inductor.m_mh, engine::MeasureInductor(JigCurve(coil).View()).m_mh, 0.001);
    // A 0.04 mH coil and a resistor are both rejected as inductors, and either one reads "< .05".
    for (const JigDevice& part : {JigDevice::seriesRL(0.1, 0.04e-3), JigDevice::resistor(8)}) {
        const engine::InductorReading r = engine::MeasureInductor(MeasureBySweep(part).View());
        EXPECT_FALSE(r.m_isInductor);
        EXPECT_EQ(engine::InductanceText(r.m_mh), "< .05");
    }

    for (double farads : {1e-6, 10e-9}) {
        const JigDevice capacitor = JigDevice::capacitor(farads);
        const double uf = engine::MeasureCapacitor(MeasureBySweep(capacitor).View()).m_uf;
        // Each capacitance must match the jig-curve reading within 0.1 %.
        EXPECT_NEAR(uf, engine::MeasureCapacitor(JigCurve(capacitor).View()).m_uf, 1e-3 * uf) << farads;
    }
}

}  // namespace
