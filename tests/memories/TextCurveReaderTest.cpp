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
    for (const memtest::CurveDialect& d : memtest::CurveDialects()) {
        ExpectPoints(d.text, d.expected, d.name);
        EXPECT_EQ(ReadTextCurve(d.text, CurveValues::Decibels).refusal, d.refusal ? d.refusal : "") << d.name;
    }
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

// Levels in dB beyond any microphone or measurement refuse a level file; an
// impedance of that many ohms is a point like any other. An impedance file
// refuses what no impedance measurement gives. A refusal names the line.
TEST(TextCurveReader, NumbersNoMeasurementGivesRefuseTheFileNamingTheLine) {
    struct Case {
        const char* text;
        CurveValues values;
        std::size_t points;
        const char* refusal;
    };
    const Case cases[] = {
        {"20 -300\n1000 300\n", CurveValues::Decibels, 2, ""},
        {"20 1\n1000 300.5\n", CurveValues::Decibels, 0,
         "line 2 holds a level of 300.5 dB, which no microphone or measurement gives"},
        {"20 1\n1000 300.5\n", CurveValues::Ohms, 2, ""},
        {"20 1\n1000 1e12\n", CurveValues::Ohms, 2, ""},  // the largest number the reader takes
        {"0 500\n20 1\n", CurveValues::Decibels, 1, ""},  // no frequency, no point
        {"Freq Z Phase\r\n20 8 -180\r\n0 8 0\r\n", CurveValues::Ohms, 0,
         "line 3 holds a frequency of 0 Hz, not above 0 Hz"},
        {"20 8\n-5 8\n", CurveValues::Ohms, 0, "line 2 holds a frequency of -5 Hz, not above 0 Hz"},
        // The test-lead correction leaves 0 ohms of a short, which the export writes as 0.000 (or -0.000).
        {"20 8 0\n100 0.000 10\n200 -0.000 0\n", CurveValues::Ohms, 3, ""},
        {"20 -3\n", CurveValues::Ohms, 0, "line 1 holds an impedance of -3 ohms, below 0 ohms"},
        {"20 8\n30 -0.001\n", CurveValues::Ohms, 0, "line 2 holds an impedance of -0.001 ohms, below 0 ohms"},
        {"20 8 -180\n100 8 180\n", CurveValues::Ohms, 2, ""},
        {"20 8 0\n\n100 8 180.5\n", CurveValues::Ohms, 0,
         "line 3 holds a phase of 180.5 degrees, outside -180 to 180 degrees"},
        {"20 8 -200\n", CurveValues::Ohms, 0, "line 1 holds a phase of -200 degrees, outside -180 to 180 degrees"},
        {"20 8 -200\n", CurveValues::Decibels, 1, ""},  // a level file's third column is no phase
    };
    for (const Case& c : cases) {
        const memories::TextCurve curve = ReadTextCurve(c.text, c.values);
        EXPECT_EQ(curve.points.size(), c.points) << c.text;
        EXPECT_EQ(curve.refusal, c.refusal) << c.text;
    }
}
