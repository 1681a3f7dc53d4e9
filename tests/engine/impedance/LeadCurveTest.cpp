/*
 * Tests the lead curve, a magnitude and phase per bin with the rate it was measured at, which
 * comes off an impedance reading. LeadCurveFitsRate accepts only equal, nonzero rates.
 * SubtractLeadCurve subtracts the curve as complex impedances, bin by bin up to the shortest
 * array, then pulls small remainders towards zero in steps. The last test runs ComputeImpedance on
 * an 8 ohm jig capture with the curve attached through settings.leads.
 */
#include "engine/impedance/ImpedanceComputation.h"
#include "engine/impedance/LeadCurve.h"
#include "engine/impedance/LogSweep.h"
#include "tests/support/JigModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using engine::LeadCurve;
using engine::SubtractLeadCurve;

TEST(LeadCurve, FitsOnlyTheRateItWasMeasuredAt) {
    struct Row {
        double curveRate, measurementRate;
        bool fits;
    };
    const Row rows[] = {
        {48000, 48000, true}, {44100, 48000, false}, {96000, 48000, false}, {0, 48000, false}, {48000, 0, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(engine::LeadCurveFitsRate(row.curveRate, row.measurementRate), row.fits)
            << row.curveRate << " / " << row.measurementRate;
}

TEST(LeadCurve, SubtractsAsComplexImpedances) {
    // Bin 0: 8 ohm less 0.25 ohm; bin 1: 1 + 1j less 1 ohm leaves 1j.
    std::vector<double> magnitude{8.0, std::sqrt(2.0)}, phase{0.0, std::numbers::pi / 4};
    const std::vector<double> leadMagnitude{0.25, 1.0}, leadPhase{0.0, 0.0};
    SubtractLeadCurve(magnitude, phase, 2, {leadMagnitude, leadPhase, 48000});
    EXPECT_NEAR(magnitude[0], 7.75, 1e-12);
    EXPECT_NEAR(phase[0], 0.0, 1e-12);
    EXPECT_NEAR(magnitude[1], 1.0, 1e-12);
    EXPECT_NEAR(phase[1], std::numbers::pi / 2, 1e-12);
}

TEST(LeadCurve, PullsWhatIsLeftOfAShortTowardsZero) {
    struct Row {
        double left, pulled;
    };
    const Row rows[] = {
        {0.01, 0.01},                      // untouched
        {0.0065, 0.0065 * 0.6 * 0.7},      // below 0.007, then below 0.004
        {0.003, 0.003 * 0.6 * 0.7 * 0.8},  // through three steps, stays above 0.0005
        {0.0008, 0.0},                     // through all four
    };
    // The steps act one after another on the shrinking remainder: 0.0065 becomes 0.0039, which is
    // below 0.004 and becomes 0.00273; 0.0008 becomes 0.00048, 0.000336 and 0.000269, below 0.0005
    // and so 0.
    for (const Row& row : rows) {
        std::vector<double> magnitude{0.25 + row.left}, phase{0.0};
        const std::vector<double> leadMagnitude{0.25}, leadPhase{0.0};
        SubtractLeadCurve(magnitude, phase, 1, {leadMagnitude, leadPhase, 48000});
        EXPECT_NEAR(magnitude[0], row.pulled, 1e-12) << row.left;
    }
}

TEST(LeadCurve, StopsAtTheShortestArray) {
    std::vector<double> magnitude(10, 5.0), phase(10, 0.0);
    const std::vector<double> leadMagnitude(4, 1.0), leadPhase(4, 0.0);
    // count is 10 but the lead arrays hold 4 bins, so only bins 0 .. 3 lose their 1 ohm.
    SubtractLeadCurve(magnitude, phase, 10, {leadMagnitude, leadPhase, 48000});
    EXPECT_EQ(magnitude, (std::vector<double>{4, 4, 4, 4, 5, 5, 5, 5, 5, 5}));
}

// Through the whole computation: a flat 0.25 ohm lead curve comes off an
// 8 ohm resistor at its own rate and is refused at another.
TEST(LeadCurve, ImpedanceComputationSubtractsOnlyAFittingCurve) {
    constexpr int kN = 65536;
    // A 32768-sample sweep at the start of a 65536-frame capture, as the impedance generator plays
    // it.
    std::vector<double> generator(kN, 0.0);
    engine::SynthesizeLogSweep({32768, 48000, engine::kSweepAmplitude, true}, generator);
    const testsupport::JigCapture capture =
        testsupport::captureThroughJig(testsupport::JigDevice::resistor(8), 48000, generator);
    const std::vector<double> leadMagnitude(kN, 0.25), leadPhase(kN, 0.0);

    for (const double curveRate : {48000.0, 44100.0}) {
        const LeadCurve leads{leadMagnitude, leadPhase, curveRate};
        engine::ImpedanceSettings settings;
        settings.sampleRate = 48000;
        settings.leads = &leads;
        std::vector<double> magnitude(kN), phase(kN / 2);
        engine::ImpedanceWorkspace workspace;
        const engine::ImpedanceResult result =
            engine::ComputeImpedance(capture.a, capture.b, settings, magnitude, phase, workspace);
        const bool fits = curveRate == 48000.0;
        // A curve at 44100 against a 48000 measurement is refused and leaves the reading as it is.
        EXPECT_EQ(result.leadCurveRefused, !fits);
        // The lead curve comes off after the input-loading correction, since the expected value
        // corrects 8 ohm first and then subtracts 0.25.
        const double expected = engine::CorrectForInputLoading(8.0) - (fits ? 0.25 : 0.0);
        // Bin 1365 is 1365 × 48000 / 65536 = 999.8 Hz.
        EXPECT_NEAR(magnitude[1365], expected, 1e-6) << curveRate;
    }
}

}  // namespace
