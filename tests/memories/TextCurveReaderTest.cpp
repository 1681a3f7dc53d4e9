#include "memories/TextCurveReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using memories::ReadTextCurve;

namespace {

struct Point {
    double frequency, value, second;
};

std::vector<Point> PointsOf(const std::string& text) {
    std::vector<Point> points;
    for (const memories::CurvePoint& p : ReadTextCurve(text).points) points.push_back({p.frequency, p.value, p.second});
    return points;
}

void ExpectPoints(const std::string& text, const std::vector<Point>& expected, const char* dialect) {
    const std::vector<Point> points = PointsOf(text);
    ASSERT_EQ(points.size(), expected.size()) << dialect;
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_DOUBLE_EQ(points[i].frequency, expected[i].frequency) << dialect << " point " << i;
        EXPECT_DOUBLE_EQ(points[i].value, expected[i].value) << dialect << " point " << i;
        EXPECT_DOUBLE_EQ(points[i].second, expected[i].second) << dialect << " point " << i;
    }
}

}  // namespace

TEST(TextCurveReader, ReadsTheDialectsMicrophoneMakersAndProgramsWrite) {
    // A header longer than 99 characters whose tail, read in pieces of 99,
    // would look like a data line.
    const std::string longHeader = "Response of the capsule" + std::string(76, ' ') + "1000 7 and more\n";
    ASSERT_EQ(longHeader.find("1000"), 99u);
    struct Case {
        const char* dialect;
        std::string text;
        std::vector<Point> expected;
    };
    const Case cases[] = {
        {"quoted first line, tabs, CRLF",
         "\"Sens Factor =-1.37dB, SERNO: 7000000\"\r\n20.00\t-0.52\r\n1000\t0.1\r\n",
         {{20, -0.52, 0}, {1000, 0.1, 0}}},
        {"star and hash headers", "* Freq dB\n# 3 4 comment\n*\n100 1\n", {{100, 1, 0}}},
        {"three columns", "20 1.5 -10\n40 2 -20 extra\n", {{20, 1.5, -10}, {40, 2, -20}}},
        {"semicolon CSV, decimal commas", "Freq;dB\n20,5;-1,25\n1000;0,5\n", {{20.5, -1.25, 0}, {1000, 0.5, 0}}},
        {"tab-separated decimal commas", "20,5\t-1,2\n", {{20.5, -1.2, 0}}},
        {"comma CSV", "Freq,dB\n20.0, -1.2\n1000.0,0.3\n", {{20, -1.2, 0}, {1000, 0.3, 0}}},
        {"CR line ends", "20 1\r40 2\r80 3", {{20, 1, 0}, {40, 2, 0}, {80, 3, 0}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "20 1\n",
         {{20, 1, 0}}},
        {"long header with numbers", longHeader + "20 1\n", {{20, 1, 0}}},
        {"Info, NaN and inf at a line start", "Info 1000 1\nNaN 2\ninf 3\n  20 1\n", {{20, 1, 0}}},
        {"not finite or out of range values", "30 nan\n40 1e999\n50 -1e13\n60 1e12\n", {{60, 1e12, 0}}},
        {"descending frequencies", "1000 1\n100 2\n10 3\n", {{10, 3, 0}, {100, 2, 0}, {1000, 1, 0}}},
        {"repeated frequency keeps the first", "100 1\n200 5\n100 2\n", {{100, 1, 0}, {200, 5, 0}}},
        {"a frequency without a level", "100\n200 dB\n300 3\n", {{300, 3, 0}}},
        {"zero and negative frequencies", "-10 1\n0 2\n10 3\n", {{10, 3, 0}}},
        {"a trailing unit is not a level", "100 1dB\n200 2 dB\n", {{200, 2, 0}}},
        {"nothing but headers", "Frequency dB\n*\n\n", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) ExpectPoints(c.text, c.expected, c.dialect);
}

TEST(TextCurveReader, StoresAtMostFiveThousandPointsAndSaysSo) {
    std::string text;
    for (int i = 1; i <= 6000; ++i) text += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    const memories::TextCurve curve = ReadTextCurve(text);
    EXPECT_TRUE(curve.tooMany);
    ASSERT_EQ(curve.points.size(), 5000u);
    EXPECT_EQ(curve.points.back().frequency, 5000.0);

    text.resize(text.find("5001 "));
    EXPECT_FALSE(ReadTextCurve(text).tooMany);
}

TEST(TextCurveReader, FrequenciesEqualAsFloatLogarithmsCountAsOne) {
    // 1000 and 1000.00001 differ as doubles but not as float log10.
    ExpectPoints("1000 1\n1000.00001 2\n1001 3\n", {{1000, 1, 0}, {1001, 3, 0}}, "near-equal");
}
