#include "engine/dsp/BandLevelFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::BandLevelInput;
using engine::BandLevels;
using engine::kBandBlocks;
using engine::kBandSlots;

struct Analysis {
    int n;
    double rate;

    BandLevelInput Input(const std::vector<double>& bins) const {
        BandLevelInput input;
        input.fftSize = n;
        input.sampleRate = rate;
        input.binWidth = rate / n;
        input.averagedSpectrum = input.latestSpectrum = bins.data();
        return input;
    }

    // The levels of all five resolutions, and the bands that lie within the spectrum.
    std::vector<double> Levels(const std::vector<double>& bins, std::vector<bool>* within = nullptr) const {
        std::vector<double> level(kBandSlots, -300.0), live(kBandSlots, -300.0);
        BandLevels bands;
        EXPECT_TRUE(bands.Update(Input(bins), level.data(), live.data()));
        if (within) {
            within->assign(kBandSlots, false);
            for (int slot = 0; slot < kBandSlots; ++slot) (*within)[slot] = bands.Range(slot).first < n / 2;
        }
        return level;
    }
};

// A spectrum with a ragged, falling shape and a narrow peak near 1 kHz: no
// two neighbouring bins alike.
std::vector<double> RaggedSpectrum(const Analysis& a) {
    std::vector<double> bins(a.n / 2);
    for (int b = 1; b < a.n / 2; ++b) {
        const double f = b * a.rate / a.n;
        bins[b] = (1.0 + 0.9 * std::sin(0.7 * b)) / std::sqrt(f) + 3.0 * std::exp(-std::pow((f - 1000) / 15, 2));
    }
    return bins;
}

// Down to the bands narrower than a bin, which read one bin or the product of
// two and so tie neighbouring bands together.
TEST(BandLevelFit, AnySpectrumsLevelsComeBackAtEveryResolution) {
    for (const Analysis a : {Analysis{4096, 44100.0}, Analysis{65536, 48000.0}}) {
        std::vector<bool> within;
        const std::vector<double> measured = a.Levels(RaggedSpectrum(a), &within);
        for (const engine::BandBlock& block : kBandBlocks) {
            SCOPED_TRACE("N " + std::to_string(a.n) + ", 1/" + std::to_string(block.bandsPerOctave) + " octave");
            std::vector<double> bins(a.n / 2, 1.0);  // a flat shape to start from
            const std::vector<double> wanted(measured.begin() + block.first,
                                             measured.begin() + block.first + block.count);
            ASSERT_TRUE(engine::FitSpectrumToBandLevels(a.Input(bins), block, wanted, bins));
            const std::vector<double> fitted = a.Levels(bins);
            for (int j = 0; j < block.valueCount; ++j) {
                const int slot = block.first + j;
                if (within[slot]) {
                    EXPECT_NEAR(fitted[slot], wanted[j], 1e-9) << "band " << j;
                }
            }
        }
    }
}

// Bands narrower than a bin that share one cannot each get a level of their
// own: the fit meets them as near as it can, and the wide bands exactly.
TEST(BandLevelFit, LevelsNoSpectrumCanGiveSpareTheBandsThatCanBeMet) {
    const Analysis a{4096, 44100.0};  // bins of 10.77 Hz: the lowest 1/24-octave bands share them
    const engine::BandBlock& block = *engine::BandBlockFor(24);
    std::vector<double> wanted(block.valueCount);
    for (int j = 0; j < block.valueCount; ++j) wanted[j] = (j % 2 ? -40.0 : -60.0) + 0.1 * j;
    std::vector<double> bins(a.n / 2, 1.0);
    ASSERT_TRUE(engine::FitSpectrumToBandLevels(a.Input(bins), block, wanted, bins));
    std::vector<bool> within;
    const std::vector<double> fitted = a.Levels(bins, &within);

    BandLevels bands;
    bands.PrepareRanges(a.n, a.rate / a.n);
    int shared = 0;
    for (int j = 0; j < block.valueCount; ++j) {
        const int slot = block.first + j;
        if (!within[slot]) continue;
        ASSERT_TRUE(std::isfinite(fitted[slot])) << "band " << j;
        if (bands.Range(slot).end - bands.Range(slot).first > 1) {
            EXPECT_NEAR(fitted[slot], wanted[j], 1e-9) << "band " << j;
        } else {
            ++shared;
            EXPECT_LT(std::fabs(fitted[slot] - wanted[j]), 20.0) << "band " << j;  // within the asks' spread
        }
    }
    EXPECT_GT(shared, 10);
}

TEST(BandLevelFit, RefusesUnusableInputAndShortSpans) {
    const Analysis a{4096, 44100.0};
    const engine::BandBlock& block = *engine::BandBlockFor(3);
    std::vector<double> bins(a.n / 2, 1.0);
    const std::vector<double> wanted(block.valueCount, -20.0);
    BandLevelInput input = a.Input(bins);
    input.fftSize = 1;
    EXPECT_FALSE(engine::FitSpectrumToBandLevels(input, block, wanted, bins));
    EXPECT_FALSE(engine::FitSpectrumToBandLevels(a.Input(bins), block, std::span(wanted).first(10), bins));
    EXPECT_FALSE(engine::FitSpectrumToBandLevels(a.Input(bins), block, wanted, std::span(bins).first(100)));
    EXPECT_EQ(bins, std::vector<double>(a.n / 2, 1.0));
}

}  // namespace
