/*
 * Builds the fixed frequency tables of the band layout: centres and upper edges for each block of
 * kBandBlocks, the quarter-tone grid with its edges, and the keyboard key frequencies. FillCentres
 * must run before FillUpperEdges, because every upper edge is its centre times a half-band factor.
 * BuildBandUpperEdges repeats that pair on a local centre array for callers that need only the
 * edges.
 */
#include "engine/dsp/BandTables.h"

#include <cmath>

namespace engine {

namespace {

void FillCentres(std::span<double, kBandSlots> centreHz) {
    for (const BandBlock& block : kBandBlocks) {
        for (int i = 0; i < block.count; ++i) {
            // The 1/1 block doubles 7.8125 Hz per slot, so slot 3 is 62.5 Hz. Other blocks start
            // at 10 Hz, so 1/3 slot 3 is 20 Hz.
            centreHz[block.first + i] = block.bandsPerOctave == 1
                                            ? std::ldexp(7.8125, i)
                                            : 10.0 * std::pow(2.0, static_cast<double>(i) / block.bandsPerOctave);
        }
    }
}

void FillUpperEdges(std::span<const double, kBandSlots> centreHz, std::span<double, kBandSlots> upperEdgeHz) {
    for (const BandBlock& block : kBandBlocks) {
        // A half band as a ratio, 2^(1/(2k)): about 1.0293 for k = 12, halfway in log frequency to
        // the next centre.
        const double halfBand = std::pow(2.0, 1.0 / (2.0 * block.bandsPerOctave));
        for (int i = block.first; i < block.first + block.count; ++i) upperEdgeHz[i] = halfBand * centreHz[i];
    }
}

}  // namespace

// A linear search over the five blocks; a k that is not in the table gets nullptr.
const BandBlock* BandBlockFor(int bandsPerOctave) {
    for (const BandBlock& block : kBandBlocks) {
        if (block.bandsPerOctave == bandsPerOctave) return &block;
    }
    return nullptr;
}

void BuildBandTables(std::span<double, kBandSlots> centreHz, std::span<double, kQuarterToneGridSize> quarterToneGrid,
                     std::span<double, kBandSlots> upperEdgeHz,
                     std::span<double, kQuarterToneGridSize> quarterToneGridEdge,
                     std::span<double, kKeyboardKeys> keyboardKeyHz) {
    FillCentres(centreHz);
    for (int i = 0; i < kKeyboardKeys; ++i) keyboardKeyHz[i] = 8.8152 * std::pow(2.0, i / 7.0);
    for (int i = 0; i < kQuarterToneGridSize; ++i)
        quarterToneGrid[i] = i < kQuarterToneGridFilled ? std::pow(2.0, i / 24.0) : 0.0;
    FillUpperEdges(centreHz, upperEdgeHz);
    const double gridHalfStep = std::pow(2.0, 1.0 / 48.0);
    // Grid entries from kQuarterToneGridFilled on are 0, so their edges come out 0 as well.
    for (int i = 0; i < kQuarterToneGridSize; ++i) quarterToneGridEdge[i] = gridHalfStep * quarterToneGrid[i];
}

void BuildBandUpperEdges(std::span<double, kBandSlots> upperEdgeHz) {
    std::array<double, kBandSlots> centreHz;
    FillCentres(centreHz);
    FillUpperEdges(centreHz, upperEdgeHz);
}

}  // namespace engine
