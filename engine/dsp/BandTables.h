#pragma once

#include <array>
#include <span>

namespace engine {

// Every band array (the RTA records' levels, the band tables) holds all five
// resolutions in one layout of 1030 slots: a block per resolution.
inline constexpr int kBandSlots = 1030;
inline constexpr int kQuarterToneGridSize = 500;
inline constexpr int kQuarterToneGridFilled = 480;
inline constexpr int kKeyboardKeys = 200;

struct BandBlock {
    int first;                // first slot of the block
    int count;                // slots of the block
    int bandsPerOctave;       // k
    int valueCount;           // band values computed per frame: j = 0..valueCount-1
    double resolutionFactor;  // sqrt(6 / k) in the band level
};

inline constexpr std::array<BandBlock, 5> kBandBlocks{{
    {0, 50, 1, 14, 2.4494897},
    {50, 100, 3, 38, 1.41421356},
    {150, 130, 6, 75, 1.0},
    {280, 250, 12, 148, 0.70710678},
    {530, 500, 24, 295, 0.5},
}};

// The block of a resolution (1, 3, 6, 12 or 24 bands per octave), or nullptr.
const BandBlock* BandBlockFor(int bandsPerOctave);

// Band centres: 7.8125 * 2^i Hz in the 1/1 block, 10 * 2^(i/k) Hz in the others.
// Upper edges: centre * 2^(1/(2k)); the upper edge of slot i is the lower edge
// of slot i + 1 of the same block. A band value j of a block covers upper edge
// j to upper edge j + 1, so its centre is centre j + 1.
// The quarter-tone grid is 2^(i/24) for i < 480 (entries 480..499 are 0), its
// edges 2^(1/48) times the grid; the keyboard keys are 8.8152 * 2^(i/7) Hz.
void BuildBandTables(std::span<double, kBandSlots> centreHz, std::span<double, kQuarterToneGridSize> quarterToneGrid,
                     std::span<double, kBandSlots> upperEdgeHz,
                     std::span<double, kQuarterToneGridSize> quarterToneGridEdge,
                     std::span<double, kKeyboardKeys> keyboardKeyHz);

// Only the upper edges, for code that needs no other table.
void BuildBandUpperEdges(std::span<double, kBandSlots> upperEdgeHz);

}  // namespace engine
