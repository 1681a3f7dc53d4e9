#include "engine/impedance/ImpedanceBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::ComputeImpedanceBandValues;

struct Bands {
    std::vector<double> frequency = std::vector<double>(1000, -1.0);
    std::vector<double> magnitude = std::vector<double>(engine::kImpedanceBands, -1.0);
    std::vector<double> phase = std::vector<double>(engine::kImpedanceBands, -1.0);
    engine::ImpedanceBandRange range;

    Bands(double binWidth, double rate, const std::vector<double>& zMagnitude, const std::vector<double>& zPhase,
          int fftSize = 65536) {
        range = ComputeImpedanceBandValues(fftSize, binWidth, rate, zMagnitude, zPhase, {frequency, magnitude, phase});
    }
};

std::vector<double> Ramp(int count, double scale) {
    std::vector<double> x(count);
    for (int k = 0; k < count; ++k) x[k] = scale * k;
    return x;
}

TEST(ImpedanceBands, BandsTakeTheBinsBetweenTheirEdges) {
    const std::vector<double> magnitude = Ramp(32768, 1.0), phase = Ramp(32768, 0.001);
    const Bands bands(0.0, 44100, magnitude, phase);  // bin width from the rate: 0.673 Hz

    // Band 0 (1.01 .. 1.04 Hz) holds no bin: it takes bin 1, the one below it.
    EXPECT_NEAR(bands.frequency[0], std::pow(2.0, 1.0 / 24), 1e-12);
    EXPECT_DOUBLE_EQ(bands.magnitude[0], 1.0);
    EXPECT_NEAR(bands.phase[0], 0.001, 1e-12);

    // Band 240, centred on 1054 Hz, holds bins 1544 .. 1589.
    double sumMagnitude = 0, sumPhase = 0;
    for (int k = 1544; k <= 1589; ++k) {
        sumMagnitude += magnitude[k] * magnitude[k];
        sumPhase += (phase[k] + 100) * (phase[k] + 100);
    }
    EXPECT_NEAR(bands.frequency[240], 1054.005, 1e-3);
    EXPECT_NEAR(bands.magnitude[240], std::sqrt(sumMagnitude / 46), 1e-9);
    EXPECT_NEAR(bands.phase[240], std::sqrt(sumPhase / 46) - 100, 1e-9);
}

// The last band is the last one that starts below the Nyquist frequency; no
// band is made of bins the transform does not have.
TEST(ImpedanceBands, StopBelowNyquist) {
    struct Row {
        double rate;
        int last;
    };
    for (const Row& row : {Row{44100, 345}, Row{48000, 348}, Row{96000, 372}}) {
        const Bands bands(row.rate / 65536, row.rate, std::vector<double>(32768, 6.0), std::vector<double>(32768, 0.5));
        EXPECT_EQ(bands.range.first, 0) << row.rate;
        EXPECT_EQ(bands.range.last, row.last) << row.rate;
        EXPECT_LT(engine::ImpedanceBandLowerEdge(row.last), row.rate / 2) << row.rate;
        EXPECT_GE(engine::ImpedanceBandLowerEdge(row.last + 1), row.rate / 2) << row.rate;
        for (int band = 0; band <= row.last; ++band) {
            ASSERT_NEAR(bands.magnitude[band], 6.0, 1e-12) << row.rate << ", band " << band;
            ASSERT_NEAR(bands.phase[band], 0.5, 1e-12) << row.rate << ", band " << band;
        }
        EXPECT_EQ(bands.magnitude[row.last + 1], -1.0) << row.rate;
    }
}

// N df beyond any integer (a bin width from a damaged file): every band lies
// below the Nyquist frequency and, holding no bin, takes bin 0.
TEST(ImpedanceBands, ABinWidthBeyondTheBandsStillBandsByTheRules) {
    const Bands bands(1e15, 44100, std::vector<double>(32768, 6.0), std::vector<double>(32768, 0.5));
    EXPECT_EQ(bands.range.first, 0);
    EXPECT_EQ(bands.range.last, engine::kImpedanceBands - 1);
    EXPECT_DOUBLE_EQ(bands.magnitude[engine::kImpedanceBands - 1], 6.0);
}

TEST(ImpedanceBands, ShortArraysLimitTheBands) {
    // Curves of 1000 bins at 0.673 Hz reach 673 Hz: band 224 (658 .. 677 Hz) would need bin 1000.
    const Bands shortCurve(0.0, 44100, std::vector<double>(1000, 3.0), std::vector<double>(1000, 0.0));
    EXPECT_EQ(shortCurve.range.last, 224);
    EXPECT_DOUBLE_EQ(shortCurve.magnitude[224], 3.0);

    std::vector<double> magnitude(32768, 3.0), phase(32768, 0.0), few(10, -1.0);
    const engine::ImpedanceBandRange range =
        ComputeImpedanceBandValues(65536, 0.0, 44100, magnitude, phase, {few, few, few});
    EXPECT_EQ(range.last, 9);

    const Bands noRate(0.0, 0.0, magnitude, phase);
    EXPECT_LT(noRate.range.last, noRate.range.first);
}

}  // namespace
