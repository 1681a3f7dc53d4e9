/*
 * Checks BuildSweepReference, which turns a sweep table into a per-bin reference of fftSize
 * entries and returns whether it built one. Each test synthesises a table with the log sweep
 * generator and then checks the reference's level and flatness. It also checks that the reference
 * reads no further than the table, the sweep length and the transform allow, and how it answers a
 * silent table or bad arguments.
 */
#include "engine/impedance/LogSweep.h"
#include "engine/impedance/SweepReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

using engine::BuildSweepReference;

constexpr double kRate = 48000;
// Marks samples the reference must never read: any arithmetic with NaN stays NaN and fails the
// finiteness check.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Gives a table exactly as long as the sweep it holds.
std::vector<double> SweepTable(int length, bool impedance) {
    std::vector<double> table(length);
    EXPECT_TRUE(engine::SynthesizeLogSweep({length, kRate, engine::kSweepAmplitude, impedance}, table));
    return table;
}

// Takes the mean over [first, end), so end must exceed first.
double MeanOver(const std::vector<double>& x, int first, int end) {
    return std::accumulate(x.begin() + first, x.begin() + end, 0.0) / (end - first);
}

TEST(SweepReference, NormalisedToMeanOneWhateverTheSweepLevel) {
    const std::vector<double> table = SweepTable(32768, true);
    std::vector<double> doubled = table;
    for (double& v : doubled) v *= 2.0;
    std::vector<double> reference(65536), fromDoubled(65536);
    ASSERT_TRUE(BuildSweepReference(table, 32768, kRate, 65536, reference));
    ASSERT_TRUE(BuildSweepReference(doubled, 32768, kRate, 65536, fromDoubled));

    // Bins 1024 up to 8192 average one, and a table at twice the level gives the same reference
    // bin for bin, so the level is divided out.
    EXPECT_NEAR(MeanOver(reference, 1024, 8192), 1.0, 1e-12);
    for (int i = 0; i < 32768; ++i) ASSERT_DOUBLE_EQ(fromDoubled[i], reference[i]) << i;
    // The DC bin and the whole upper half from fftSize / 2 on are zero.
    EXPECT_EQ(reference[0], 0.0);
    EXPECT_EQ(std::vector<double>(reference.begin() + 32768, reference.end()), std::vector<double>(32768, 0.0));
}

// The +3 dB per octave tilt undoes the sweep's pink slope: the reference is
// flat wherever the sweep is pink and not cut by its fades.
TEST(SweepReference, FlatWhereTheSweepIsPink) {
    for (const bool impedance : {true, false}) {
        std::vector<double> reference(65536);
        ASSERT_TRUE(BuildSweepReference(SweepTable(65536, impedance), 65536, kRate, 65536, reference));
        double lowest = 1e9, highest = 0;
        // At 65536 points and 48 kHz a bin is 0.732 Hz, so 137 × 0.732 ≈ 100 Hz and 27307 × 0.732
        // ≈ 20 kHz.
        for (int i = 137; i < 27307; ++i) {  // 100 Hz .. 20 kHz
            lowest = std::min(lowest, reference[i]);
            highest = std::max(highest, reference[i]);
        }
        // The reference stays within ±0.5 dB of the unit mean across that band.
        EXPECT_GT(20 * std::log10(lowest), -0.5) << "impedance sweep " << impedance;
        EXPECT_LT(20 * std::log10(highest), 0.5) << "impedance sweep " << impedance;
    }
}

// The samples it may read come from a table whose every later sample is NaN:
// a read past them would poison the reference.
TEST(SweepReference, ReadsNoMoreThanTheTableTheSweepAndTheTransformHold) {
    struct Row {
        const char* what;
        int tableSize, sweepLength, fftSize, readable;
    };
    // In each row, readable is the smallest of the table size, the sweep length, the transform
    // size and 65536, so those are the limits the reference must keep within.
    const Row rows[] = {
        {"table shorter than the sweep", 4096, 8192, 65536, 4096},
        {"sweep longer than 65536", 131072, 131072, 65536, 65536},
        {"transform shorter than the sweep", 32768, 32768, 8192, 8192},
    };
    for (const Row& row : rows) {
        std::vector<double> table = SweepTable(row.tableSize, true);
        std::fill(table.begin() + row.readable, table.end(), kNaN);
        std::vector<double> reference(row.fftSize);
        ASSERT_TRUE(BuildSweepReference(table, row.sweepLength, kRate, row.fftSize, reference)) << row.what;
        for (double v : reference) ASSERT_TRUE(std::isfinite(v)) << row.what;
    }
}

TEST(SweepReference, SilentTableGivesZerosAndBadArgumentsChangeNothing) {
    std::vector<double> reference(65536, 7.0);
    // A silent table is refused but still writes zeros over the whole reference, unlike the bad
    // arguments below, which leave it untouched.
    EXPECT_FALSE(BuildSweepReference(std::vector<double>(32768, 0.0), 32768, kRate, 65536, reference));
    EXPECT_EQ(reference, std::vector<double>(65536, 0.0));

    const std::vector<double> table = SweepTable(4096, false);
    struct Row {
        const char* what;
        int sweepLength, fftSize;
        double rate;
        std::size_t referenceSize;
    };
    const Row rows[] = {
        {"transform size not a power of two", 4096, 60000, kRate, 65536},
        {"reference shorter than the transform", 4096, 65536, kRate, 32768},
        {"no sweep", 0, 65536, kRate, 65536},
        {"no rate", 4096, 65536, 0, 65536},
    };
    for (const Row& row : rows) {
        std::vector<double> untouched(row.referenceSize, 7.0);
        EXPECT_FALSE(BuildSweepReference(table, row.sweepLength, row.rate, row.fftSize, untouched)) << row.what;
        EXPECT_EQ(untouched, std::vector<double>(row.referenceSize, 7.0)) << row.what;
    }
}

}  // namespace
