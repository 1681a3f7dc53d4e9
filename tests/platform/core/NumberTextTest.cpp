/*
 * Pins the number text helpers. formatNumber applies a printf format holding one conversion to one
 * double or int, and throws invalid_argument when the format does not match that value.
 * formatShortest writes the fewest digits that read back as the same double. parseDouble and
 * parseInt accept a whole text, apart from surrounding whitespace, or nothing at all, while
 * takeDouble and takeInt consume numbers from the front of a view. The last fixture repeats these
 * calls under a decimal-comma C locale and checks that they keep the point and leave that locale
 * in force.
 */
#include "platform/core/NumberText.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace platform {
namespace {

TEST(NumberText, FormatsLikePrintfInTheCLocale) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // Rounding follows printf: -3.25 is stored exactly, and printed with one decimal it gives
    // -3.2. A literal %% next to the conversion is allowed.
    const Case cases[] = {
        {"%5.0f", 440.0, "  440"},
        {"%0.1f", -3.25, "-3.2"},
        {"%0.1f", 1234567.5, "1234567.5"},
        {"%.3e", 0.000125, "1.250e-04"},
        {"%g", 1e-21, "1e-21"},
        {"%5.1f%%", 2.5, "  2.5%"},
        {"f = %-6.1f Hz", 50.0, "f = 50.0   Hz"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.format, c.value), c.text) << c.format;
    // An int conversion with precision 0 still prints 16, padded to width 5.
    EXPECT_EQ(formatNumber("%5.0d", 16), "   16");
    // The smallest int is formatted without overflowing on its sign.
    EXPECT_EQ(formatNumber("%d", -2147483647 - 1), "-2147483648");
    EXPECT_EQ(formatNumber("%X", 255), "FF");
    // 1e30 prints 31 integer digits, plus the point and 40 decimals: 72 characters in all.
    EXPECT_EQ(formatNumber("%.40f", 1e30).size(), 31u + 41u);  // longer than any small buffer
}

TEST(NumberText, ShortestTextReadsBackAsTheSameDouble) {
    EXPECT_EQ(formatShortest(0.1), "0.1");
    EXPECT_EQ(formatShortest(1.9999), "1.9999");
    EXPECT_EQ(formatShortest(-250.0), "-250");
    // Values %.15g would change: sixteen or seventeen digits, and a tiny one.
    for (double v : {0.1 + 0.2, 1.0 / 3.0, 2.0 / 28.316847, 123456.78901234567, 5e-324, -1.7976931348623157e308})
        EXPECT_EQ(parseDouble(formatShortest(v)), v) << formatShortest(v);
}

TEST(NumberText, RefusesFormatsThatDoNotFitTheValue) {
    // Each format here has no conversion, two conversions, a star width, a length modifier, an
    // unfinished spec, or a conversion that does not take a double.
    for (const char* format : {"%d", "%s", "%f %f", "plain", "100%%", "%*f", "%lf", "%5.", "%"})
        EXPECT_THROW(formatNumber(format, 1.0), std::invalid_argument) << format;
    // An int is refused by a floating conversion, a long modifier, %c, and a format with two
    // conversions.
    for (const char* format : {"%f", "%ld", "%c", "%d%d"})
        EXPECT_THROW(formatNumber(format, 1), std::invalid_argument) << format;
}

TEST(NumberText, ParsesWholeTextsOrNothing) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // 1e-400 underflows to 0 and is accepted, but 1e999 overflows and is refused like nan and inf.
    // Whitespace around the number is allowed, while whitespace inside it, such as after the sign,
    // is not.
    const Case cases[] = {
        {"1.5", 1.5},           {"  -2e3\t\r\n", -2000.0}, {".5", 0.5},
        {"1e-400", 0.0},        {"1,5", std::nullopt},     {"12abc", std::nullopt},
        {"", std::nullopt},     {"   ", std::nullopt},     {"nan", std::nullopt},
        {"-inf", std::nullopt}, {"1e999", std::nullopt},   {"- 1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDouble(c.text), c.value) << '"' << c.text << '"';

    EXPECT_EQ(parseInt(" 42 "), 42);
    EXPECT_EQ(parseInt("+7"), 7);
    EXPECT_EQ(parseInt("-2147483648"), -2147483647 - 1);
    // One past the int maximum is refused rather than wrapped.
    EXPECT_EQ(parseInt("2147483648"), std::nullopt);
    EXPECT_EQ(parseInt("4.5"), std::nullopt);
    // Only decimal digits are read, so a hex prefix makes the text invalid.
    EXPECT_EQ(parseInt("0x10"), std::nullopt);
}

TEST(NumberText, TakesNumbersOneAfterAnother) {
    std::string_view line = "  20.5\t-3.25 12 x";
    // Each take skips leading whitespace, reads one number and moves the view past it.
    EXPECT_EQ(takeDouble(line), 20.5);
    EXPECT_EQ(takeDouble(line), -3.25);
    EXPECT_EQ(takeInt(line), 12);
    EXPECT_EQ(takeDouble(line), std::nullopt);
    EXPECT_EQ(line, " x");  // left where the number was missing
}

// Numbers as a German desktop's UI toolkit leaves the C library.
class CommaLocale : public ::testing::Test {
protected:
    // The test fails rather than running under the plain C locale, where the checks below would
    // prove nothing.
    void SetUp() override { ASSERT_TRUE(m_locale.active()) << "no locale with a decimal comma could be had"; }

    // The guard holds a decimal-comma locale for the fixture's life, and active() reports whether
    // one was found.
    testsupport::ScopedCommaLocale m_locale;
};

TEST_F(CommaLocale, NumbersKeepTheirDecimalPoint) {
    char plain[16];
    std::snprintf(plain, sizeof plain, "%0.1f", 2.5);
    ASSERT_STREQ(plain, "2,5");  // the locale is really in force

    EXPECT_EQ(formatNumber("%0.1f", 2.5), "2.5");
    EXPECT_EQ(formatNumber("%5.0d", 12345), "12345");
    EXPECT_EQ(formatShortest(2.5), "2.5");
    EXPECT_EQ(parseDouble("2.5"), 2.5);
    EXPECT_EQ(parseDouble("2,5"), std::nullopt);
    // leadingNumber reads the number at the front of the text and ignores what follows it.
    EXPECT_EQ(leadingNumber(" 1000.5 Hz"), 1000.5);  // what an edit box holds
    // With no number at the front, the result is 0 rather than nothing.
    EXPECT_EQ(leadingNumber("Hz"), 0.0);
    std::snprintf(plain, sizeof plain, "%0.1f", 2.5);
    EXPECT_STREQ(plain, "2,5");  // and stays in force for everyone else
}

}  // namespace
}  // namespace platform
