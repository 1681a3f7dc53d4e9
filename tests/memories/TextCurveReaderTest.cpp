#include "CurveDialects.h"

#include "memories/TextCurveReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using memories::CurveValues;
using memories::ReadTextCurve;

namespace {

using Point = memtest::DialectPoint;

std::vector<Point> PointsOf(const std::string& text) {
    std::vector<Point> points;
    for (const memories::CurvePoint& p : ReadTextCurve(text, CurveValues::Decibels).points)
        points.push_back({p.frequency, p.value, p.second});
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
    for (const memtest::CurveDialect& d : memtest::CurveDialects()) ExpectPoints(d.text, d.expected, d.name);
}

TEST(TextCurveReader, StoresAtMostFiveThousandPointsAndSaysSo) {
    std::string text;
    for (int i = 1; i <= 6000; ++i) text += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    const memories::TextCurve curve = ReadTextCurve(text, CurveValues::Decibels);
    EXPECT_TRUE(curve.tooMany);
    ASSERT_EQ(curve.points.size(), 5000u);
    EXPECT_EQ(curve.points.back().frequency, 5000.0);

    text.resize(text.find("5001 "));
    EXPECT_FALSE(ReadTextCurve(text, CurveValues::Decibels).tooMany);

    // A refused file gives nothing, not even the warning.
    text += "7000 400\n";
    EXPECT_FALSE(ReadTextCurve(text, CurveValues::Decibels).tooMany);
}

TEST(TextCurveReader, FrequenciesEqualAsFloatLogarithmsCountAsOne) {
    // 1000 and 1000.00001 differ as doubles but not as float log10.
    ExpectPoints("1000 1\n1000.00001 2\n1001 3\n", {{1000, 1, 0}, {1001, 3, 0}}, "near-equal");
}

// Levels in dB beyond any microphone or measurement refuse the file; an
// impedance of that many ohms is a point like any other.
TEST(TextCurveReader, ALevelBeyondThreeHundredDecibelsRefusesOnlyALevelFile) {
    struct Case {
        const char* text;
        std::size_t levelPoints, impedancePoints;
    };
    const Case cases[] = {
        {"20 -300\n1000 300\n", 2, 2},     {"20 1\n1000 300.5\n", 0, 2},
        {"20 1\n1000 -1e6\n50 2\n", 0, 3}, {"20 1\n1000 1e12\n", 0, 2},  // the largest number the reader takes
        {"0 500\n20 1\n", 1, 1},                                         // no frequency, no point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadTextCurve(c.text, CurveValues::Decibels).points.size(), c.levelPoints) << c.text;
        EXPECT_EQ(ReadTextCurve(c.text, CurveValues::Ohms).points.size(), c.impedancePoints) << c.text;
    }
}
