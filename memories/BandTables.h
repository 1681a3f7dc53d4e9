#pragma once
// The fractional-octave band layout shared by every 1030-value band array:
// five blocks of 1/1, 1/3, 1/6, 1/12 and 1/24 octave.

#include <array>

namespace memories {

struct BandBlock {
    int first;           // first slot of the block
    int count;           // slots in the block
    int bandsPerOctave;  // k
    int filled;          // band values the analyzer computes in the block
};

inline constexpr std::array<BandBlock, 5> kBandBlocks{{
    {0, 50, 1, 14}, {50, 100, 3, 38}, {150, 130, 6, 75}, {280, 250, 12, 148}, {530, 500, 24, 295}}};
inline constexpr int kBandSlotCount = 1030;

// Centre of slot i of a block: 7.8125 x 2^i Hz at 1/1 octave, 10 x 2^(i/k) Hz otherwise.
double BandCentreHz(const BandBlock& block, int i);
// Upper edge of a band: its centre x 2^(1/(2k)); also the lower edge of the next band.
double BandUpperEdgeHz(const BandBlock& block, int i);
// Upper edges of all 1030 slots, computed once.
const std::array<double, kBandSlotCount>& BandUpperEdges();

}  // namespace memories
