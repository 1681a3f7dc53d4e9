/*
 * Rebuilds band levels from a per-bin magnitude spectrum. For each filled band of each block, it
 * finds the bins between the band's lower and upper edges with firstBinAtOrAbove, averages their
 * squared magnitudes into a power and turns that into a dB level. The finer resolutions also get
 * the highest magnitude in the band as their live level.
 */
#include "memories/OldFormatBands.h"

#include "memories/BandTables.h"

#include <algorithm>
#include <cmath>

namespace memories {
namespace {

// The smallest bin b >= minBin with b x w >= f, at most `limit`.
int firstBinAtOrAbove(double f, double w, int minBin, int limit) {
    // The ceiling is only a guess, and the two loops correct float rounding. For example, f = 100
    // and w = 3 give 34, since 34 x 3 = 102 >= 100 while 33 x 3 = 99 falls short. With no such bin
    // the result is `limit`.
    const double guess = std::ceil(f / w);
    int b = guess >= limit ? limit : std::max(minBin, static_cast<int>(std::max(guess, 0.0)));
    while (b > minBin && (b - 1) * w >= f) --b;
    while (b < limit && b * w < f) ++b;
    return b;
}

}  // namespace

void BandLevelsFromSpectrum(const double* spectrum, int count, int fftSize, int sampleRate, double binWidth,
                            CDocRTA::BandArray& level, CDocRTA::BandArray& liveLevel) {
    const double w = (binWidth > 0.0 && std::isfinite(binWidth)) ? binWidth : double(sampleRate) / fftSize;
    // The scale is 1 for a 65536-point FFT at 96000 Hz, and scales the power for other sizes and
    // rates.
    const double scale = double(fftSize) / 65536.0 * 96000.0 / sampleRate;
    const auto& edge = BandUpperEdges();
    for (const BandBlock& blk : kBandBlocks) {
        const double resolution = std::sqrt(6.0 / blk.bandsPerOctave) * 1.4295;
        for (int j = 0; j < blk.filled; ++j) {
            const int index = blk.first + j;
            const double lo = edge[index];
            const double hi = edge[index + 1];
            const int s = lo <= 0.0 ? 0 : firstBinAtOrAbove(lo, w, 1, count);
            if (s >= count) {
                level[index] = CDocRTA::kNoLevel;
                if (blk.bandsPerOctave > 1) liveLevel[index] = CDocRTA::kNoLevel;
                continue;
            }
            const int e = std::min(firstBinAtOrAbove(hi, w, s, count), count - 1);
            double power = 1e-21;
            double peak = CDocRTA::kNoLevel;
            for (int b = s; b < e; ++b) {
                power += spectrum[b] * spectrum[b];
                peak = std::max(peak, spectrum[b]);
            }
            // A band narrower than a bin takes the product of its edge bins; the
            // floor keeps the logarithm finite for silent or damaged values.
            power = e - s > 1 ? power / (e - s) : 1e-21 + std::max(spectrum[e] * spectrum[s], 0.0);
            if (blk.bandsPerOctave > 1) liveLevel[index] = peak;
            level[index] = 20.0 * std::log10(std::sqrt(power * scale) * resolution);
        }
    }
}

}  // namespace memories
