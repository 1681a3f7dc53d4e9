#pragma once
// The input meters: RMS, peak and DC of the input accumulated over blocks of
// samples, and the readings the meter panel shows from a record's stored
// level and peak (mV rms, dBu, crest factor as a ratio and in dB).

#include <span>

namespace engine {

// RMS and peak over more than kLevelSamples samples (the DC level removed).
struct LevelAccumulator {
    static constexpr int kLevelSamples = 65535;
    int count = 0;
    double sumSquares = 0;
    double peak = 0;  // the largest magnitude
};
// Adds a block; once more than kLevelSamples are in, sets `rms` and `peak`
// (input units), restarts and returns true.
bool AccumulateLevel(std::span<const double> block, double dcLevel, LevelAccumulator& acc, double& rms, double& peak);

// Mean of the input over more than kDcSamples samples, from the sums of
// whole analysis frames.
struct DcAccumulator {
    static constexpr int kDcSamples = 16383;
    double sum = 0;
    int count = 0;
};
// Adds a frame's sum of `samples` values; once more than kDcSamples are in,
// sets `mean`, restarts and returns true.
bool AccumulateDc(double frameSum, int samples, DcAccumulator& acc, double& mean);

struct MeterReading {
    double levelMv = 0, peakMv = 0;  // rounded to 5 significant digits
    double levelDbu = -160, peakDbu = -160;
    double crestRatio = 0, crestDb = 0;
    double splCal = 0;  // the record's SPL calibration; 0 where no level is shown in SPL mode
};
// The readings of a record's rms level and peak in mV. A sweep measurement,
// or no record (`shown` false), shows no level: -160 dBu, or 0 dB SPL.
MeterReading ReadMeters(double rmsMv, double peakMv, double splCal, bool sweepMeasurement, bool shown, bool splMode,
                        double zeroDbuVolts);

}  // namespace engine
