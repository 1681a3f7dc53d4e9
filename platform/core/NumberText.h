#pragma once
// Numbers as text, the same whatever the user's locale: a decimal point, no
// thousands separators, even after the UI toolkit has called
// setlocale(LC_ALL, "").

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// printf-style formatting of one value: `format` holds exactly one conversion
// (flags, width and precision allowed, no length modifier) plus any literal
// text and "%%". Doubles take f F e E g G a A, ints d i u x X o.
// formatNumber("%5.0f", 440.0) == "  440", formatNumber("%0.1f", -3.25) ==
// "-3.2", formatNumber("%5.0d", 16) == "   16". A format that does not fit the
// value's type throws std::invalid_argument.
std::string formatNumber(std::string_view format, double value);
std::string formatNumber(std::string_view format, int value);

// The fewest significant digits that read back (parseDouble) as the same
// double: formatShortest(0.1) == "0.1", formatShortest(1e-7) == "1e-07".
std::string formatShortest(double value);

// The whole text as a number, blanks (spaces, tabs, line ends) around it allowed.
// Nothing for an empty text, trailing junk ("12abc"), or a value out of range.
// Doubles accept what strtod does in the C locale ("1e-3", ".5", "0x1p3")
// except infinities and NaN, which no file of ours holds on purpose; a value
// too small for a double reads as that double's nearest value (0).
std::optional<double> parseDouble(std::string_view text);
std::optional<int> parseInt(std::string_view text);

// For scanners of text files: skips leading blanks, reads the longest number
// there and advances `text` past it; nothing (and `text` unchanged) when no
// number starts there.
std::optional<double> takeDouble(std::string_view& text);
std::optional<int> takeInt(std::string_view& text);

// What an edit box the user types a number into holds: the number at the front of the text
// (blanks before it allowed, anything after it ignored), 0 when no number starts there.
double leadingNumber(std::string_view text);

// A number an edit box is still being typed into: nothing yet, a decimal
// point, a sign, or a number whose exponent has just begun ("1e", "2.5E-").
// Blanks around it are allowed.
bool isNumberBeingTyped(std::string_view text);

}  // namespace platform
