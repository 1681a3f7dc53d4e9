// Cutting user text after a number of characters.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Utf8.h"

namespace {

TEST(Utf8Prefix, CutsAfterWholeCharactersOnly) {
    struct Case {
        std::string text;
        std::size_t characters;
        std::string prefix;
    };
    const Case cases[] = {
        {"abc", 2, "ab"},
        {"abc", 9, "abc"},
        {"abc", 0, ""},
        {"", 3, ""},
        // Two-, three- and four-byte characters are kept whole or left out whole.
        {"5\u03A9 load", 2, "5\u03A9"},
        {"\u00B5\u00B5\u00B5", 2, "\u00B5\u00B5"},
        {"a\u20AC", 1, "a"},
        {"\u20ACb", 1, "\u20AC"},
        {"\U0001F50A!", 1, "\U0001F50A"},
        // A stray continuation byte or a cut-off sequence counts one character a byte.
        {"\x80\x80z", 2, "\x80\x80"},
        {"x\xE2\x82", 2, "x\xE2"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::utf8Prefix(c.text, c.characters), c.prefix) << c.text;
}

}  // namespace
