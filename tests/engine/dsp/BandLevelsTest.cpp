/*
 * Tests that BandLevels turns a power spectrum into per-band dB levels for every resolution block.
 * The tests cover flat, ramped, silent and peak-held spectra, the bin range chosen for each band,
 * and refused or fallback sizes and rates. Spectrum keeps 65536-entry arrays and fills only the
 * first n/2 bins; the rest hold 1e12, so any read past the live half would show in the levels.
 * Input wraps these arrays in a BandLevelInput. Level slots start at -300 so that untouched slots
 * can be seen.
 */
#include "engine/dsp/BandLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::BandLevelInput;
using engine::BandLevels;
using engine::kBandBlocks;
using engine::kBandSlots;

struct Spectrum {
    int n;
    double rate;
    std::vector<double> averaged;
    std::vector<double> latest;
    std::vector<double> level = std::vector<double>(kBandSlots, -300.0);
    std::vector<double> live = std::vector<double>(kBandSlots, -300.0);

    // Arrays as large as the view's (65536 bins), the filled half set to `value`
    // and the rest to a huge stale value that must never be read.
    Spectrum(int fftSize, double sampleRate, double value)
        : n(fftSize), rate(sampleRate), averaged(65536, 1.0e12), latest(65536, 1.0e12) {
        std::fill_n(averaged.begin(), n / 2, value);
        std::fill_n(latest.begin(), n / 2, value);
    }

    BandLevelInput Input(bool peakHold = false) const {
        BandLevelInput input;
        input.fftSize = n;
        input.sampleRate = rate;
        input.binWidth = rate / n;
        input.peakHold = peakHold;
        input.averagedSpectrum = averaged.data();
        input.latestSpectrum = latest.data();
        return input;
    }
};

// Lower edge of band value j of a block: half a band above centre j.
double LowerEdge(const engine::BandBlock& block, int j) {
    // For the one-band-per-octave block, the edges are scaled by an extra fixed factor.
    return 10.0 * std::pow(2.0, (j + 0.5) / block.bandsPerOctave) * (block.bandsPerOctave == 1 ? 0.78125 : 1.0);
}

TEST(BandLevels, FlatUnitSpectrumGivesTheResolutionLevels) {
    Spectrum flat(65536, 96000.0, 1.0);
    BandLevels bands;
    ASSERT_TRUE(bands.Update(flat.Input(), flat.level.data(), flat.live.data()));
    const double expected[] = {10.885, 6.114, 3.104, 0.093, -2.917};
    const double floorDb = -210.0;  // 10 log10(1e-21)
    for (std::size_t b = 0; b < kBandBlocks.size(); ++b) {
        const engine::BandBlock& block = kBandBlocks[b];
        for (int j = 0; j < block.valueCount; ++j) {
            const int slot = block.first + j;
            // A band whose first bin is at or above bin 32768 reads only the 1e-21 floor, so its
            // level is -210 dB plus the same block offset.
            const bool aboveNyquist = bands.Range(slot).first >= 65536 / 2;
            EXPECT_NEAR(flat.level[slot], aboveNyquist ? floorDb + expected[b] : expected[b], 5e-4)
                << "block " << b << ", j " << j;
        }
        // Slots past a block's valueCount must keep their initial -300.
        for (int j = block.valueCount; j < block.count; ++j)
            EXPECT_EQ(flat.level[block.first + j], -300.0) << "unused slot " << block.first + j;
    }
}

TEST(BandLevels, BinRangesStartAtTheFirstBinOfEachEdge) {
    Spectrum spectrum(4096, 44100.0, 1.0);
    BandLevels bands;
    ASSERT_TRUE(bands.Update(spectrum.Input(), spectrum.level.data(), spectrum.live.data()));
    const double binWidth = 44100.0 / 4096;
    for (const engine::BandBlock& block : kBandBlocks) {
        for (int j = 0; j < block.valueCount; ++j) {
            const BandLevels::BinRange range = bands.Range(block.first + j);
            const double lo = LowerEdge(block, j);
            // range.first is the lowest bin at or above the lower edge: that bin lies on or above
            // the edge, and the bin before it lies below. The 1e-12 relative slack absorbs
            // rounding.
            ASSERT_GE(range.first, 1);
            EXPECT_GE(range.first * binWidth, lo * (1 - 1e-12));
            EXPECT_LT((range.first - 1) * binWidth, lo * (1 + 1e-12));
            EXPECT_GE(range.end, range.first);
        }
    }
}

TEST(BandLevels, BandNarrowerThanTwoBinsTakesTheProductOfItsEdgeBins) {
    Spectrum ramp(4096, 44100.0, 0.0);
    for (int b = 0; b < 2048; ++b) ramp.averaged[b] = 0.001 * b;
    BandLevels bands;
    ASSERT_TRUE(bands.Update(ramp.Input(), ramp.level.data(), ramp.live.data()));
    const int slot = engine::BandBlockFor(24)->first;  // about 10.15 .. 10.44 Hz, bin width 10.77 Hz
    const BandLevels::BinRange range = bands.Range(slot);
    ASSERT_LE(range.end - range.first, 1);
    // Band power is the floor plus the product of the range's end and first bins. It is rescaled
    // by n/65536 and 96000/rate to the 65536-point, 96 kHz reference, and then takes the test's
    // fixed factors.
    const double power = 1e-21 + ramp.averaged[range.end] * ramp.averaged[range.first];
    const double expected = 20.0 * std::log10(std::sqrt(power * 4096 / 65536.0 * 96000 / 44100) * 0.5 * 1.4295);
    EXPECT_NEAR(ramp.level[slot], expected, 1e-9);
}

TEST(BandLevels, SilenceAndBandsAboveNyquistStayFinite) {
    for (const auto& [n, rate] : {std::pair{4096, 8000.0}, std::pair{65536, 96000.0}, std::pair{131072, 8000.0}}) {
        Spectrum silence(n, rate, 0.0);
        // The averaged spectrum here is exactly n/2 long, so any read beyond the live half would
        // run off the vector.
        std::vector<double> averaged(n / 2, 0.0);  // exactly as large as the filled half
        BandLevelInput input = silence.Input();
        input.averagedSpectrum = averaged.data();
        input.latestSpectrum = averaged.data();
        BandLevels bands;
        ASSERT_TRUE(bands.Update(input, silence.level.data(), silence.live.data()));
        // A silent spectrum must still give finite dB values, including at 131072 points, which is
        // larger than the arrays in Spectrum.
        for (int slot = 0; slot < kBandSlots; ++slot) {
            ASSERT_TRUE(std::isfinite(silence.level[slot])) << "n " << n << ", slot " << slot;
            ASSERT_TRUE(std::isfinite(silence.live[slot])) << "n " << n << ", slot " << slot;
        }
    }
}

TEST(BandLevels, PeakHoldKeepsTheMaximumAndShowsTheLiveLevel) {
    Spectrum loud(16384, 48000.0, 1.0);
    BandLevels bands;
    ASSERT_TRUE(bands.Update(loud.Input(true), loud.level.data(), loud.live.data()));
    const int slot = engine::BandBlockFor(3)->first + 19;
    const double held = loud.level[slot];
    // At 16384 points the level drops by 10·log10(0.5) ≈ -3.01 dB from 6.114, so the hold is about
    // 3.104 dB.
    EXPECT_NEAR(held, 6.114 + 10 * std::log10(16384 / 65536.0 * 2), 1e-3);

    std::fill_n(loud.averaged.begin(), 8192, 0.1);
    ASSERT_TRUE(bands.Update(loud.Input(true), loud.level.data(), loud.live.data()));
    EXPECT_EQ(loud.level[slot], held);
    // Lowering the averaged bins to 0.1 puts the live level 20 dB down, while the held level
    // stays.
    EXPECT_NEAR(loud.live[slot], held - 20.0, 1e-9);

    // Without peak hold the live slots of the fine resolutions hold the newest peak magnitude.
    loud.latest[350] = 7.5;  // 1025 Hz
    ASSERT_TRUE(bands.Update(loud.Input(false), loud.level.data(), loud.live.data()));
    EXPECT_NEAR(loud.level[slot], held - 20.0, 1e-9);
    EXPECT_EQ(loud.live[slot], 7.5);
}

TEST(BandLevels, RefusesUnusableSizesAndRates) {
    Spectrum spectrum(4096, 48000.0, 1.0);
    BandLevels bands;
    BandLevelInput input = spectrum.Input();
    input.fftSize = 0;
    EXPECT_FALSE(bands.Update(input, spectrum.level.data(), spectrum.live.data()));
    input = spectrum.Input();
    input.binWidth = 0;
    input.sampleRate = 0;
    input.inputSampleRate = 0;
    EXPECT_FALSE(bands.Update(input, spectrum.level.data(), spectrum.live.data()));
    // A refused update leaves every level slot at -300.
    EXPECT_EQ(spectrum.level, std::vector<double>(kBandSlots, -300.0));

    input.binWidth = 1e-300;  // a damaged bin width puts every band beyond the spectrum
    input.sampleRate = 48000.0;
    EXPECT_TRUE(bands.Update(input, spectrum.level.data(), spectrum.live.data()));
    // With every band beyond the spectrum, slot 0 reads the -210 dB floor. Adding 10.885 and
    // 10·log10(0.125) ≈ -9.03 for 4096 points gives about -208.15 dB.
    EXPECT_NEAR(spectrum.level[0], -210.0 + 10.885 + 10 * std::log10(4096 / 65536.0 * 2), 1e-3);

    input.binWidth = 0;
    input.sampleRate = 0;
    input.inputSampleRate = 48000.0;  // an unset bin width and rate fall back to the input rate
    EXPECT_TRUE(bands.Update(input, spectrum.level.data(), spectrum.live.data()));
    EXPECT_NEAR(spectrum.level[0], 10.885 + 10 * std::log10(4096 / 65536.0 * 2), 1e-3);
}

}  // namespace
