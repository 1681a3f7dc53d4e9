#pragma once
// Curve files as microphone makers, spreadsheets and measurement programs
// write them, with the points each should give as a level file, or the reason
// (naming the line) it must be refused for. The reader's test reads them as
// text, the loaders' tests as files.

#include <string>
#include <vector>

namespace memtest {

struct DialectPoint {
    double frequency, value, second;
};

struct CurveDialect {
    const char* name;
    std::string text;
    std::vector<DialectPoint> expected;
    const char* refusal = nullptr;  // why a level file is refused, naming the line
};

inline std::vector<CurveDialect> CurveDialects() {
    constexpr const char* kBlankDecimalCommasOnLine2 =
        "line 2 writes decimal commas in fields that blanks separate, so its numbers read more than one way";
    // A header longer than 99 characters whose tail, read in pieces of 99,
    // would look like a data line.
    const std::string longHeader = "Response of the capsule" + std::string(76, ' ') + "1000 7 and more\n";
    return {
        {"quoted first line, tabs, CRLF",
         "\"Sens Factor =-1.37dB, SERNO: 7000000\"\r\n20.00\t-0.52\r\n1000\t0.1\r\n",
         {{20, -0.52, 0}, {1000, 0.1, 0}}},
        {"star and hash headers", "* Freq dB\n# 3 4 comment\n*\n100 1\n", {{100, 1, 0}}},
        {"three columns", "20 1.5 -10\n40 2 -20 extra\n", {{20, 1.5, -10}, {40, 2, -20}}},
        {"semicolon CSV, decimal commas", "Freq;dB\n20,5;-1,25\n1000;0,5\n", {{20.5, -1.25, 0}, {1000, 0.5, 0}}},
        {"tab-separated decimal commas", "20,5\t-1,2\n", {{20.5, -1.2, 0}}},
        {"comma CSV", "Freq,dB\n20.0, -1.2\n1000.0,0.3\n", {{20, -1.2, 0}, {1000, 0.3, 0}}},
        {"comma CSV without a decimal point", "20,-1\n40, -2\n80,3 \n", {{20, -1, 0}, {40, -2, 0}, {80, 3, 0}}},
        {"blank-separated decimal commas", "Freq dB\n20,5 -1,25\n1000,0  0,5\n", {}, kBlankDecimalCommasOnLine2},
        {"a decimal comma in one level among good lines", "100 1.5\n200 2,5\n300 3\n", {}, kBlankDecimalCommasOnLine2},
        {"CR line ends", "20 1\r40 2\r80 3", {{20, 1, 0}, {40, 2, 0}, {80, 3, 0}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "20 1\n",
         {{20, 1, 0}}},
        {"long header with numbers", longHeader + "20 1\n", {{20, 1, 0}}},
        {"Info, NaN and inf at a line start", "Info 1000 1\nNaN 2\ninf 3\n  20 1\n", {{20, 1, 0}}},
        {"not finite or out of range values", "30 nan\n40 1e999\n50 -1e13\n60 -300\n", {{60, -300, 0}}},
        {"a level no microphone gives",
         "1000 1e6\n",
         {},
         "line 1 holds a level of 1e+06 dB, which no microphone or measurement gives"},
        {"descending frequencies", "1000 1\n100 2\n10 3\n", {{10, 3, 0}, {100, 2, 0}, {1000, 1, 0}}},
        {"repeated frequency keeps the first", "100 1\n200 5\n100 2\n", {{100, 1, 0}, {200, 5, 0}}},
        {"a frequency without a level", "100\n200 dB\n300 3\n", {{300, 3, 0}}},
        {"zero and negative frequencies", "-10 1\n0 2\n10 3\n", {{10, 3, 0}}},
        {"a trailing unit is not a level", "100 1dB\n200 2 dB\n", {{200, 2, 0}}},
        {"nothing but headers", "Frequency dB\n*\n\n", {}},
        {"empty", "", {}},
    };
}

}  // namespace memtest
