// Channel B against the sweep's known spectrum: a sound jig never loses the
// contact, whatever the device, a gain error, noise or the interface's
// coupling capacitors; a contact that opens in mid-sweep loses the band swept
// meanwhile, a sweep drowned in noise is told as such, and the computation
// then gives no curve.

#include "engine/dsp/RealFft.h"
#include "engine/impedance/ImpedanceComputation.h"
#include "engine/impedance/LogSweep.h"
#include "engine/impedance/ReferenceContact.h"
#include "engine/impedance/SweepReference.h"
#include "tests/support/JigModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace {

using testsupport::JigDevice;

constexpr int kN = 65536;
constexpr int kSweepLength = 32768;
constexpr int kLatency = 8192;  // the capture starts a buffer before the sweep arrives

// The impedance sweep at `rate` as the generator plays it (its level at the
// output, peaks near 0.9), one buffer late in a capture of N frames and more,
// and its reference.
struct PlayedSweep {
    explicit PlayedSweep(double rate) : rate(rate) {
        std::vector<double> table(kN, 0.0);
        engine::SynthesizeLogSweep({kSweepLength, rate, 5.8926, true}, table);
        for (int t = 0; t < kSweepLength; ++t) played[kLatency + t] = 1.601 * table[t];
        engine::BuildSweepReference(table, kSweepLength, rate, kN, reference);
    }
    // The frequency the sweep plays `seconds` after it starts, and the reverse.
    double FrequencyAt(double seconds) const {
        const double d = kSweepLength / rate;
        return std::exp((seconds / d - 0.05) / 0.85 * std::log(rate / 2 - 1));
    }
    double TimeAt(double hz) const {
        const double d = kSweepLength / rate;
        return d * (0.05 + 0.85 * std::log(hz) / std::log(rate / 2 - 1));
    }
    double rate;
    std::vector<double> played = std::vector<double>(kN + kLatency, 0.0);
    std::vector<double> reference = std::vector<double>(kN, 0.0);
};

struct Reading {
    std::vector<double> magnitude = std::vector<double>(kN, -1.0);
    std::vector<double> phase = std::vector<double>(kN / 2, -1.0);
    engine::ImpedanceResult result;
};

// An interface's coupling capacitors, one at the output and one at the input: two
// first-order high-passes at `cornerHz` on both channels.
void ThroughCouplingCapacitors(std::vector<double>& channel, double cornerHz, double rate) {
    const double alpha = 1.0 / (1.0 + 2.0 * std::numbers::pi * cornerHz / rate);
    for (int stage = 0; stage < 2; ++stage) {
        double x1 = 0, y1 = 0;
        for (double& x : channel) {
            const double y = alpha * (y1 + x - x1);
            x1 = x;
            x = y1 = y;
        }
    }
}

Reading Measure(const PlayedSweep& sweep, const JigDevice& device, const testsupport::JigOptions& options,
                double couplingCornerHz = 0) {
    static engine::ImpedanceWorkspace workspace;
    testsupport::JigCapture capture = testsupport::captureThroughJig(device, sweep.rate, sweep.played, options);
    if (couplingCornerHz > 0) {
        ThroughCouplingCapacitors(capture.a, couplingCornerHz, sweep.rate);
        ThroughCouplingCapacitors(capture.b, couplingCornerHz, sweep.rate);
    }
    engine::ImpedanceSettings settings;
    settings.sampleRate = sweep.rate;
    settings.sweepReference = std::span<const double>(sweep.reference).first(kN / 2);
    Reading reading;
    reading.result =
        engine::ComputeImpedance(capture.a, capture.b, settings, reading.magnitude, reading.phase, workspace);
    return reading;
}

testsupport::JigOptions ContactLost(double after, double seconds) {
    testsupport::JigOptions options;
    options.noiseRms = 1e-4;
    options.contactLostAfter = after;
    options.contactLostFor = seconds;
    return options;
}

TEST(ReferenceContact, ASoundJigKeepsItWhateverTheDeviceAndTheNoise) {
    const JigDevice devices[] = {
        JigDevice::resistor(8),           JigDevice::resistor(1000),
        JigDevice::seriesRL(0.2, 0.5e-6), JigDevice::resistor(1e15),
        JigDevice::seriesRL(6, 1e-3),     JigDevice::capacitor(1e-6),
        JigDevice::capacitor(1e-3),       JigDevice::loudspeaker(6, 0.5e-3, 40, 4, 0.5),
    };
    testsupport::JigOptions lowA, noisy, noisier;
    lowA.gainA = 0.98;
    noisy.noiseRms = 0.1;  // 20 dB below the sweep's peaks: far noisier than any fit bears
    // Some 10 dB below them: the weak bands lie 9 dB below the strongest, which the noise lifts.
    noisier.noiseRms = 0.3;
    for (double rate : {44100.0, 48000.0}) {
        const PlayedSweep sweep(rate);
        for (const JigDevice& device : devices) {
            // Cards whose coupling capacitors cut in at 20 Hz (B some 50 dB down at 2 Hz)
            // and at 100 Hz (B 28 dB down at 20 Hz, 11 dB at 60 Hz).
            for (double couplingCornerHz : {0.0, 20.0, 100.0}) {
                for (const testsupport::JigOptions& options : {testsupport::JigOptions{}, lowA, noisy, noisier}) {
                    const Reading r = Measure(sweep, device, options, couplingCornerHz);
                    EXPECT_FALSE(r.result.contact.lost || r.result.contact.belowNoise)
                        << rate << " Hz, device " << int(device.kind) << " " << device.resistance << ", noise "
                        << options.noiseRms << ", coupling corner " << couplingCornerHz
                        << " Hz: " << r.result.contact.fromHz << " .. " << r.result.contact.toHz;
                }
            }
        }
    }
}

// Channel B checked over the measured band alone: from 20 Hz, below which the
// interface's coupling capacitors may take B away, up to 20 kHz and no higher
// than 0.45 R, where the converters' filters may. A band of B that falls away
// within it is lost, and the band told is that band to within a band's width
// (a sixth of an octave) at each end.
TEST(ReferenceContact, OnlyTheMeasuredBandIsCheckedAndTheBandToldIsTheBandLost) {
    for (double rate : {32000.0, 44100.0, 48000.0}) {
        const PlayedSweep sweep(rate);
        std::vector<double> played(sweep.played.begin(), sweep.played.begin() + kN);
        engine::RealFftPlan::ForSize(kN)->Forward(played.data());
        const double top = std::min(20000.0, 0.45 * rate), binHz = rate / kN, sixth = std::exp2(1.0 / 6);
        const struct {
            double fromHz, toHz;  // where B is silent
            bool lost;
        } cases[] = {
            {0, 0, false},  {0, 20, false},     {top, rate / 2, false},
            {20, 40, true}, {1000, 2000, true}, {12000, 16000, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, B silent from " << c.fromHz << " to " << c.toHz << " Hz");
            std::vector<double> b = played;
            for (int i = 1; i < kN / 2; ++i)
                if (i * binHz >= c.fromHz && i * binHz < c.toHz) b[i] = b[kN - i] = 0;
            const engine::ReferenceContact contact =
                engine::CheckReferenceContact(b, std::span<const double>(sweep.reference).first(kN / 2), kN, rate);
            ASSERT_EQ(contact.lost, c.lost) << contact.fromHz << " .. " << contact.toHz;
            if (!c.lost) continue;
            EXPECT_GE(contact.fromHz, c.fromHz);
            EXPECT_LE(contact.fromHz, c.fromHz * sixth);
            EXPECT_GE(contact.toHz, c.toHz / sixth);
            EXPECT_LE(contact.toHz, c.toHz + binHz);
        }
    }
}

// The band told lies inside the band swept while the contact was open, and
// spans most of it (the lowest frequencies of a loss smear over the bands
// about them: a log sweep passes them in less than a period), whether or not
// the card's coupling capacitors roll both channels off below 100 Hz. A
// dropout of a few milliseconds spreads over several bands and dips them by a
// few dB, which the curve bears.
TEST(ReferenceContact, AContactOpenInMidSweepLosesTheBandSweptMeanwhile) {
    struct Loss {
        double after, seconds;
        double spans;  // the band told spans at least this ratio
    };
    for (double rate : {44100.0, 48000.0}) {
        const PlayedSweep sweep(rate);
        const Loss losses[] = {{0.3, 0.2, 2.5}, {0.45, 0.1, 2.5}, {0.2, 0.3, 2.5}, {sweep.TimeAt(11000), 0.03, 1.2}};
        for (double couplingCornerHz : {0.0, 100.0}) {
            for (const Loss& loss : losses) {
                SCOPED_TRACE(testing::Message() << rate << " Hz, lost " << loss.after << " s for " << loss.seconds
                                                << " s, coupling corner " << couplingCornerHz << " Hz");
                const Reading r =
                    Measure(sweep, JigDevice::resistor(8), ContactLost(loss.after, loss.seconds), couplingCornerHz);
                ASSERT_TRUE(r.result.computed);
                ASSERT_TRUE(r.result.contact.lost);
                const engine::ReferenceContact& lost = r.result.contact;
                EXPECT_GE(lost.fromHz, sweep.FrequencyAt(loss.after));
                EXPECT_LE(lost.toHz, sweep.FrequencyAt(loss.after + loss.seconds));
                EXPECT_GE(lost.toHz / lost.fromHz, loss.spans) << lost.fromHz << " .. " << lost.toHz;
                EXPECT_EQ(r.magnitude, std::vector<double>(kN, 0.0)) << "no curve";
                EXPECT_EQ(r.phase, std::vector<double>(kN / 2, 0.0)) << "no curve";
            }
        }
        EXPECT_FALSE(Measure(sweep, JigDevice::resistor(8), ContactLost(0.4, 0.005)).result.contact.lost) << rate;
    }
}

// Noise some 10 dB above the sweep's peaks buries it over most of the band:
// the check tells the sweep below the noise, not a lost contact, and the
// computation gives no curve.
TEST(ReferenceContact, ASweepDrownedInNoiseLiesBelowTheNoiseAndKeepsItsContact) {
    testsupport::JigOptions drowned;
    drowned.noiseRms = 3.0;
    for (double rate : {44100.0, 48000.0}) {
        const PlayedSweep sweep(rate);
        for (double couplingCornerHz : {0.0, 100.0}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, coupling corner " << couplingCornerHz << " Hz");
            const Reading r = Measure(sweep, JigDevice::resistor(8), drowned, couplingCornerHz);
            const engine::ReferenceContact& contact = r.result.contact;
            EXPECT_FALSE(contact.lost) << contact.fromHz << " .. " << contact.toHz;
            ASSERT_TRUE(contact.belowNoise);
            EXPECT_LT(contact.fromHz, 100.0);
            EXPECT_GT(contact.toHz, 0.95 * std::min(20000.0, 0.45 * rate));
            EXPECT_EQ(r.magnitude, std::vector<double>(kN, 0.0)) << "no curve";
        }
    }
}

// B's noise comes from the capture's quiet part, whatever the sweep in the
// rest, a DC offset or a stretch of digital silence at the start.
TEST(ReferenceContact, TheNoiseIsReadWhereTheSweepIsNot) {
    constexpr double kNoiseRms = 0.01;
    const PlayedSweep sweep(48000);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, kNoiseRms);
    const double expected = kNoiseRms * kNoiseRms / kN;
    for (const auto& [offset, silentFrames] : {std::pair{0.0, 0}, {0.2, 0}, {0.0, kN / 8}}) {
        std::vector<double> b(sweep.played.begin(), sweep.played.begin() + kN);
        for (int t = 0; t < kN; ++t) b[t] = t < silentFrames ? 0.0 : b[t] + offset + noise(random);
        EXPECT_NEAR(engine::ReferenceNoisePerBin(b), expected, 0.1 * expected)
            << "offset " << offset << ", silent for " << silentFrames << " frames";
    }
}

}  // namespace
