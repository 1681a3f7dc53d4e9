#pragma once
// Reads the text curve files people exchange: microphone calibrations,
// house curves, exported RTA data and impedance tables (.txt, .zma, CSV).
// One reader serves them all; what a caller does with the points (guard
// points, a spline, a record) is its own business.
//
// The rules, whatever program or microphone maker wrote the file:
// - Lines end in "\n", "\r\n" or "\r"; a UTF-8 byte-order mark at the start
//   is skipped. Lines are read whole, however long.
// - A line is data only when its first field (after blanks) is a number, so
//   headers and comments ("*", "#", "Info", a quoted first line) are skipped,
//   and so is a line that starts with "NaN" or "inf".
// - Fields are separated by blanks, tabs, ";" and ",". A line with no "."
//   that separates its fields with ";" or a tab may use decimal commas
//   ("20,5;-1,2" is 20.5 and -1.2). A data line with no "." that separates
//   its fields with blanks alone and holds a comma between two digits
//   ("20,5 -1,2") reads as other numbers in the other dialect: the file is
//   refused.
// - Numbers are read the same in every locale; infinities, NaN, values
//   beyond +-1e12 and fields with text after the digits ("1dB") are not
//   numbers here.
// - A point is a frequency above 0 Hz followed by a value (the level in dB,
//   or |Z| in ohms); a further number (the phase in degrees) is kept when
//   present. A frequency without a value is not a point. A level beyond
//   +-300 dB, which no microphone or measurement gives, refuses the file; so
//   does, in an impedance file, a frequency at or below 0 Hz, an impedance
//   below 0 ohms or a phase outside -180..180 degrees.
// - A refused file gives no points and says which line refused it and why,
//   for its loader to tell the user.
// - At most kMaxCurvePoints points are stored; further data lines are
//   counted, not stored, and the result says so.
// - The points are sorted by frequency and a point whose log10 frequency
//   equals the previous one's as a float is dropped (the earlier one in the
//   file stays), so a spline over log10 f never sees two equal abscissae.

#include <string>
#include <string_view>
#include <vector>

namespace memories {

inline constexpr int kMaxCurvePoints = 5000;
inline constexpr double kLargestLevelDb = 300.0;

// What a file's second column holds.
enum class CurveValues { Decibels, Ohms };

struct CurvePoint {
    double frequency = 0;  // Hz, > 0
    double value = 0;      // dB, or ohms
    double second = 0;     // the third column (phase in degrees), 0 when absent
};

struct TextCurve {
    std::vector<CurvePoint> points;  // ascending frequency, no two equal in float log10
    bool tooMany = false;            // more than kMaxCurvePoints data lines: only the first were stored
    // Why the file was refused, from its line number on ("line 3 holds a
    // level of 400 dB, ..."); empty when it was read.
    std::string refusal;
};

TextCurve ReadTextCurve(std::string_view text, CurveValues values);

}  // namespace memories
