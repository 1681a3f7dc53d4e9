#include "memories/RecordIo.h"

#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace memories {

int CheckedCount(int n, int first, int last, const char* what) {
    if (n < first || n > last)
        throw platform::ArchiveError(std::string("damaged file: ") + what + " " + std::to_string(n) + " out of range");
    return n;
}

void RequireFinite(const double* values, std::size_t count, const char* what) {
    const double* bad = std::find_if(values, values + count, [](double v) { return !std::isfinite(v); });
    if (bad != values + count)
        throw platform::ArchiveError(std::string("damaged file: ") + what + " " + platform::formatShortest(*bad));
}

double CheckedBinWidth(double binWidth, int sampleRate) {
    if (binWidth == 0.0 || (binWidth > 0.0 && binWidth <= sampleRate / 2.0)) return binWidth;
    throw platform::ArchiveError("damaged file: bin width " + platform::formatShortest(binWidth) + " Hz at " +
                                 std::to_string(sampleRate) + " Hz out of range");
}

}  // namespace memories
