/*
 * Rewrites the text in one pass so that each "\r\n", "\n" or lone "\r" becomes one "\r\n".
 */
#include "platform/core/LineEnds.h"

namespace platform {

std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += "\r\n";
        // The "\n" of a "\r\n" pair is skipped, so the pair does not turn into two line ends.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

}  // namespace platform
