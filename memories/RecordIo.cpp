/*
 * Builds the descriptions of unfit values that the writer's and reader's checks share, and turns
 * them into errors. A reader treats any problem as a damaged file. A writer refuses the value only
 * when it is set to refuse, and ignores problems when told to store values as they are.
 */
#include "memories/RecordIo.h"

#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace memories {
namespace {

void RefuseAsDamage(const Problem& problem) {
    if (problem) throw platform::DamagedFileError(*problem);
}

}  // namespace

Problem NonFinite(const double* values, std::size_t count, const char* what) {
    // Only the first non-finite value is named in the description, even when several are bad.
    const double* bad = std::find_if(values, values + count, [](double v) { return !std::isfinite(v); });
    if (bad == values + count) return std::nullopt;
    return std::string(what) + " " + platform::formatShortest(*bad);
}

Problem OutOfRange(int n, int first, int last, const char* what) {
    if (n >= first && n <= last) return std::nullopt;
    return std::string(what) + " " + std::to_string(n) + " out of range";
}

Problem ImpossibleBinWidth(double binWidth, int sampleRate) {
    // At 48000 Hz, any width above 0 up to 24000 passes, and 0 passes as unset. A width of 24000.5
    // or below 0 is refused. NaN fails both tests and is refused as well.
    if (binWidth == 0.0 || (binWidth > 0.0 && binWidth <= sampleRate / 2.0)) return std::nullopt;
    return "bin width " + platform::formatShortest(binWidth) + " Hz at " + std::to_string(sampleRate) +
           " Hz out of range";
}

void FieldWriter::check(const Problem& problem) const {
    // With Unreadable::Store, the problem is ignored and the value is written as it is.
    if (problem && m_unreadable == Unreadable::Refuse)
        throw UnwritableValue(m_owner + " holds a value no file can hold (" + *problem + ")");
}

void FieldReader::check(const Problem& problem) const { RefuseAsDamage(problem); }

int CheckedCount(int n, int first, int last, const char* what) {
    RefuseAsDamage(OutOfRange(n, first, last, what));
    return n;
}

void DropMarkerUnlessFinite(int& markerSet, std::initializer_list<double*> position) {
    // An empty list counts as all finite and changes nothing. One non-finite coordinate clears the
    // flag and zeroes every coordinate.
    if (std::all_of(position.begin(), position.end(), [](const double* v) { return std::isfinite(*v); })) return;
    markerSet = 0;
    for (double* v : position) *v = 0.0;
}

}  // namespace memories
