#pragma once

#include "engine/dsp/BandTables.h"

#include <array>
#include <optional>

namespace engine {

inline constexpr double kBandLevelFactor = 1.4295;  // common factor of every band level
inline constexpr double kBandPowerFloor = 1e-21;    // keeps the logarithm of a silent band finite
inline constexpr double kNoLevel = -300.0;          // an empty held level

struct BandLevelInput {
    int fftSize = 0;        // N of the spectrum
    double sampleRate = 0;  // the record's rate r; not set (0) falls back to binWidth * N
    double binWidth = 0;    // Hz per bin; not set (0) falls back to inputSampleRate / N
    double inputSampleRate = 0;
    bool peakHold = false;
    const double* averagedSpectrum = nullptr;  // bins 0..N/2-1
    const double* latestSpectrum = nullptr;    // bins 0..N/2-1
};

// The N, bin width and rate an input's levels are computed with, its
// fallbacks applied; nothing when they are unusable.
struct BandScale {
    int fftSize;
    double binWidth;
    double rate;
};
std::optional<BandScale> BandScaleOf(const BandLevelInput& input);

// What a block's levels add to 10 log10 of the band power:
// 10 log10(N / 65536 * 96000 / r) + 20 log10(sqrt(6 / k) * 1.4295).
double BandLevelOffsetDb(const BandScale& scale, const BandBlock& block);

// The level of every band value of all five resolutions, from the averaged
// magnitude spectrum:
//     L = 20 log10( sqrt(P * N / 65536 * 96000 / r) * sqrt(6 / k) * 1.4295 ) dB
// with P the mean power of the band's bins (the product of its two edge bins
// for a band narrower than two bins). Under peak hold `level` keeps the
// maximum and `liveLevel` the current level; otherwise `liveLevel` of the
// 1/3..1/24 blocks holds the band's largest magnitude of the newest spectrum.
//
// Each band's bin range depends only on N and the bin width and is computed
// when they change. Ranges are limited to the filled half spectrum: a band
// above the Nyquist frequency reads the power floor.
class BandLevels {
public:
    struct BinRange {
        int first;  // s: first bin at or above the lower edge
        int end;    // e: first bin at or above the upper edge
    };

    BandLevels();

    // Writes level[] and liveLevel[] (kBandSlots each) for the computed band
    // values; other slots are left alone. Returns false, writing nothing, when
    // N, the bin width or the rate is unusable.
    bool Update(const BandLevelInput& input, double* level, double* liveLevel);

    // The bin range of every slot for N and a bin width (Update prepares its own).
    void PrepareRanges(int fftSize, double binWidth);
    // The bin range of a slot as last prepared.
    const BinRange& Range(int slot) const { return m_ranges[slot]; }

private:
    std::array<double, kBandSlots> m_upperEdgeHz{};
    std::array<BinRange, kBandSlots> m_ranges{};
    int m_rangesFftSize = 0;
    double m_rangesBinWidth = 0;
};

}  // namespace engine
