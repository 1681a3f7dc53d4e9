/*
 * Computes band centres and upper edges per block, and keeps all 1030 upper edges in one table
 * built on the first call.
 */
#include "memories/BandTables.h"

#include <cmath>

namespace memories {

double BandCentreHz(const BandBlock& block, int i) {
    // ldexp scales by 2^i exactly: i = 7 gives 7.8125 × 128 = 1000 Hz.
    if (block.bandsPerOctave == 1) return std::ldexp(7.8125, i);  // exact powers of two
    return 10.0 * std::pow(2.0, double(i) / block.bandsPerOctave);
}

double BandUpperEdgeHz(const BandBlock& block, int i) {
    return std::pow(2.0, 1.0 / (2.0 * block.bandsPerOctave)) * BandCentreHz(block, i);
}

const std::array<double, kBandSlotCount>& BandUpperEdges() {
    static const std::array<double, kBandSlotCount> edges = [] {
        std::array<double, kBandSlotCount> e{};
        for (const BandBlock& b : kBandBlocks)
            for (int i = 0; i < b.count; ++i) e[b.first + i] = BandUpperEdgeHz(b, i);
        return e;
    }();
    return edges;
}

}  // namespace memories
