/*
 * Accumulates the input level and DC over blocks of samples, and turns a record's stored rms and
 * peak into rounded meter-panel readings. AccumulateLevel and AccumulateDc add into caller-owned
 * accumulators. Each reports a result only once its count passes its threshold, then resets.
 * ReadMeters derives dBu, the crest ratio and crest dB from the mV values and applies the no-level
 * rules.
 */
#include "engine/dsp/LevelMeter.h"

#include <algorithm>
#include <cmath>

#include "engine/dsp/DisplayRounding.h"

namespace engine {
namespace {

constexpr double kNoLevelDbu = -160;
constexpr double kBelowAnyLevelDbu = -400;
constexpr double kNoRecordMv = 1e-8;
constexpr double kSmallestRatio = 0.0001;

// Negative values round by their magnitude, so -0.00004 and 0.00004 meet at 0.
double RoundSigned(double value) { return value < 0 ? -RoundTo5Significant(-value) : RoundTo5Significant(value); }

}  // namespace

bool AccumulateLevel(std::span<const double> block, double dcLevel, LevelAccumulator& acc, double& rms, double& peak) {
    double squares = 0;
    for (double value : block) {
        const double v = value - dcLevel;
        // The magnitude: a signal whose negative swing is the larger reads its true crest factor.
        acc.peak = std::max(acc.peak, std::abs(v));
        squares += v * v;
    }
    acc.sumSquares += squares;
    acc.count += static_cast<int>(block.size());
    // The test is <=, so a result needs kLevelSamples + 1 samples: sixteen 4096-sample blocks give
    // 65536 and report on the sixteenth.
    if (acc.count <= LevelAccumulator::kLevelSamples) return false;
    rms = std::sqrt(acc.sumSquares / acc.count);
    peak = acc.peak;
    // Count, sum and peak reset together, so the next window starts empty.
    acc = {};
    return true;
}

bool AccumulateDc(double frameSum, int samples, DcAccumulator& acc, double& mean) {
    acc.sum += frameSum;
    acc.count += samples;
    // Four 4096-sample frames reach 16384 > 16383 and report.
    if (acc.count <= DcAccumulator::kDcSamples) return false;
    mean = acc.sum / acc.count;
    acc = {};
    return true;
}

MeterReading ReadMeters(double rmsMv, double peakMv, double splCal, bool sweepMeasurement, bool shown, bool splMode,
                        double zeroDbuVolts) {
    // Without a record, the tiny kNoRecordMv keeps the logarithm finite.
    double g = shown ? rmsMv : kNoRecordMv;
    double h = shown ? peakMv : kNoRecordMv;
    const bool noLevel = sweepMeasurement || !shown;
    MeterReading r;
    r.splCal = splCal;
    // Volts times 1000 gives mV; with 0.775 V, 775 mV reads 0 dBu.
    r.levelDbu = 20 * std::log10(g / (zeroDbuVolts * 1000));
    // Written as a negated >=, so NaN falls here as well as -inf from g = 0.
    if (!(r.levelDbu >= kBelowAnyLevelDbu)) {
        r.levelDbu = 0;
        g = h = 0;
    }
    // Peak over rms; a sine gives about 1.4142, that is 3.0103 dB.
    r.crestRatio = g > 0 ? h / g : 0;
    r.crestDb = r.crestRatio > 0 ? 20 * std::log10(r.crestRatio) : 0;
    r.levelMv = RoundTo5Significant(g);
    r.peakMv = RoundTo5Significant(h);
    // A ratio below 0.0001 shows as 0. Crest dB is clamped at 0, so a peak below the rms never
    // reads negative.
    if (r.crestRatio < kSmallestRatio) r.crestRatio = 0;
    r.crestDb = std::max(r.crestDb, 0.0);
    r.crestRatio = RoundTo5Significant(r.crestRatio);
    r.crestDb = RoundTo5Significant(r.crestDb);
    // Peak dBu is the rms dBu plus crest dB, summed before levelDbu itself is rounded.
    r.peakDbu = RoundSigned(r.crestDb + r.levelDbu);
    r.levelDbu = RoundSigned(r.levelDbu);
    // Both rounded mV values at 0 also count as no level.
    if (noLevel || (r.levelMv == 0 && r.peakMv == 0)) {
        r.levelDbu = r.peakDbu = splMode ? 0 : kNoLevelDbu;
        if (splMode) r.splCal = 0;
        r.levelMv = 0;
        r.crestRatio = r.crestDb = 0;
    }
    return r;
}

}  // namespace engine
