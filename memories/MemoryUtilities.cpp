/*
 * Band-level arithmetic on the stored RTA memories. Each operation finds its inputs through
 * MemoryWithData, computes new dB levels, writes them into a memory and invalidates the view.
 * Averaging and the two-memory combinations pass through the Workbench (slot 0), so the result
 * takes that record's other fields through CopyFromWorkbench. Smoothing works block by block over
 * the band resolutions and always reads an unchanged copy of the levels.
 */
#include "memories/MemoryUtilities.h"

#include "engine/dsp/BandTables.h"
#include "memories/AppDoc.h"
#include "platform/core/MessageService.h"

#include <algorithm>
#include <cmath>

namespace memories {
namespace {

using Levels = CDocRTA::BandArray;

// Returns null alike for slot 0, out-of-range numbers and empty memories, so callers need one test
// for all three.
CDocRTA* MemoryWithData(CAppDoc& doc, int memory) {
    if (memory < 1 || memory > kMemories) return nullptr;
    CDocRTA& record = doc.m_rta[static_cast<std::size_t>(memory)];
    return record.m_hasData ? &record : nullptr;
}

// A resolution is smoothed only when the range is wider than these (decimal
// constants, so that a range of .333 leaves the 1/3-octave bands alone).
constexpr std::array<double, engine::kBandBlocks.size()> kSmoothingThresholds{1.0, 0.333333, 0.166666667, 0.0833333,
                                                                              0.04166667};

// The last band of a block that a measurement of the record fills: a band
// starting above the spectrum's highest bin (just below the Nyquist
// frequency) reads the power floor, not the signal.
int LastFilledBand(const CAppDoc& doc, const CDocRTA& record, const engine::BandBlock& block) {
    // For example, 10 Hz bins at 1024 points give 10 x 511 = 5110 Hz. A zero, negative or
    // non-finite product, as in a record without these values, keeps every band.
    const double highestBinHz = record.m_binWidth * (record.m_fftSize / 2 - 1);
    int last = block.valueCount - 1;
    if (!(highestBinHz > 0) || !std::isfinite(highestBinHz)) return last;
    // Band value j starts at upper edge j of its block.
    while (last > 0 && doc.m_bandUpperEdgeHz[static_cast<std::size_t>(block.first + last)] > highestBinHz) --last;
    return last;
}

void SmoothBlock(const engine::BandBlock& block, int last, double rangeOctaves, const Levels& v, Levels& w) {
    // This is the window width in bands minus the centre band, halved. One octave at 3 bands per
    // octave gives (3 - 1) / 2 = 1, a plain mean of three bands. Half an octave gives 0.25, so the
    // result is (v[a] + 0.25 (v[a-1] + v[a+1])) / 1.5. A range narrower than one band clamps to 0
    // and leaves levels as they are.
    const double halfWidth = std::max(0.0, (rangeOctaves * block.bandsPerOctave - 1.0) / 2.0);
    const int whole = static_cast<int>(halfWidth);
    const double fraction = halfWidth - whole;
    const auto at = [&](int band) { return v[static_cast<std::size_t>(block.first + std::clamp(band, 0, last))]; };
    for (int a = 0; a <= last; ++a) {
        double sum = at(a);
        for (int j = 1; j <= whole; ++j) sum += at(a + j) + at(a - j);
        sum += fraction * (at(a + whole + 1) + at(a - whole - 1));
        w[static_cast<std::size_t>(block.first + a)] = sum / (2.0 * halfWidth + 1.0);
    }
}

bool CombineMemories(CAppDoc& doc, int first, int second, int result, double sign, const char* refusal) {
    CDocRTA* a = MemoryWithData(doc, first);
    CDocRTA* b = MemoryWithData(doc, second);
    if (!a || !b || result < 1 || result > kMemories) {
        platform::showMessage(refusal);
        return false;
    }
    // The levels are copied before anything is written, since `result` may be `first` or `second`.
    const Levels firstLevels = a->m_level;
    const Levels secondLevels = b->m_level;
    a->CopyToWorkbench();
    CDocRTA& r = doc.m_rta[static_cast<std::size_t>(result)];
    r.CopyFromWorkbench();
    // For example, 80 and 74 dB give 6 for a difference and 154 for a sum.
    for (std::size_t i = 0; i < r.m_level.size(); ++i) r.m_level[i] = firstLevels[i] + sign * secondLevels[i];
    doc.Context().InvalidateView();
    return true;
}

}  // namespace

bool AverageMemories(CAppDoc& doc, const std::array<int, kMemories>& useMemory, int resultMemory, int shiftDb) {
    if (resultMemory < 1 || resultMemory > kMemories) return false;
    Levels sum{};
    int count = 0;
    CDocRTA& wb = doc.m_rta[0];
    for (int k = 1; k <= kMemories; ++k) {
        const CDocRTA* memory = MemoryWithData(doc, k);
        // useMemory is indexed from 0 for memory 1.
        if (!useMemory[static_cast<std::size_t>(k - 1)] || !memory) continue;
        for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += memory->m_level[i];
        ++count;
        wb.m_fftSize = memory->m_fftSize;
        wb.m_binWidth = memory->m_binWidth;
    }
    if (count == 0) return false;
    // For example, memories at 80 and 84 dB with a 2 dB shift give 84 dB.
    for (std::size_t i = 0; i < sum.size(); ++i) wb.m_level[i] = sum[i] / count + shiftDb;
    doc.m_rta[static_cast<std::size_t>(resultMemory)].CopyFromWorkbench();
    doc.Context().InvalidateView();
    return true;
}

bool DoDifference(CAppDoc& doc, int first, int second, int result) {
    return CombineMemories(doc, first, second, result, -1.0, "Differencing cannot proceed");
}

bool SumMemories(CAppDoc& doc, int first, int second, int result) {
    return CombineMemories(doc, first, second, result, 1.0, "Summing cannot proceed");
}

void ShiftMemory(CAppDoc& doc, int memory, double shiftDb) {
    if (CDocRTA* record = MemoryWithData(doc, memory))
        for (double& level : record->m_level) level += shiftDb;
    // The view is redrawn even when the memory had no data.
    doc.Context().InvalidateView();
}

void SmoothMemory(CAppDoc& doc, int memory, double rangeOctaves, int shiftDb) {
    CDocRTA* record = MemoryWithData(doc, memory);
    if (!record || !(rangeOctaves > 0.0) || rangeOctaves > 5.0) return;
    // Every block reads `before`, so a smoothed band never feeds its neighbour's mean. `smoothed`
    // starts as a copy, so blocks below their threshold and bands above the last filled one keep
    // their levels.
    const Levels before = record->m_level;
    Levels smoothed = before;
    for (std::size_t b = 0; b < engine::kBandBlocks.size(); ++b)
        if (rangeOctaves > kSmoothingThresholds[b]) {
            const engine::BandBlock& block = engine::kBandBlocks[b];
            SmoothBlock(block, LastFilledBand(doc, *record, block), rangeOctaves, before, smoothed);
        }
    for (double& level : smoothed) level += shiftDb;
    record->m_level = smoothed;
    doc.Context().InvalidateView();
}

}  // namespace memories
