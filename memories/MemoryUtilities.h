#pragma once
// The memory utilities: averaging, difference and sum, shift and smoothing of
// the band levels of stored RTA memories. They compute on the dB values
// themselves, never on powers, and work on RTA records whatever the display.

#include <array>

class CAppDoc;

namespace memories {

inline constexpr int kMemories = 20;

// The mean of the levels of every ticked memory that holds data, plus
// `shiftDb`, into the Workbench and then, as Save to Memory does, into memory
// `resultMemory` (shown at once). The Workbench takes the FFT size and bin
// width of the highest-numbered input. All inputs are read before anything
// is written. False, with nothing changed, when no input holds data.
bool AverageMemories(CAppDoc& doc, const std::array<int, kMemories>& useMemory, int resultMemory, int shiftDb);

// Memory `first` minus (or plus) memory `second`, band by band, into memory
// `result`, which otherwise takes the first memory's record. The Workbench
// ends holding the first memory (shown). Both inputs are read before
// anything is written. False after "Differencing cannot proceed" ("Summing
// cannot proceed") when either input holds no data.
bool DoDifference(CAppDoc& doc, int first, int second, int result);
bool SumMemories(CAppDoc& doc, int first, int second, int result);

// Adds `shiftDb` to every level of the memory; a memory without data stays as it is.
void ShiftMemory(CAppDoc& doc, int memory, double shiftDb);

// Replaces every level of each resolution whose bands are narrower than
// `rangeOctaves` by the centred mean over a window of that width (the two
// outermost bands weighted by the fraction of a band the width leaves),
// then adds `shiftDb` to all levels. Neighbours beyond a block's first or
// last filled band (the last below the record's Nyquist frequency) repeat
// that band; the empty bands above it are only shifted. A range outside
// (0, 5] changes nothing; so does a memory without data.
void SmoothMemory(CAppDoc& doc, int memory, double rangeOctaves, int shiftDb);

}  // namespace memories
