#include "memories/RecordIo.h"

#include <string>

namespace memories {

int CheckedCount(int n, int first, int last, const char* what) {
    if (n < first || n > last)
        throw platform::ArchiveError(std::string("damaged file: ") + what + " " + std::to_string(n) + " out of range");
    return n;
}

}  // namespace memories
