#include "memories/TextCurveReader.h"

#include "platform/core/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace memories {
namespace {

constexpr double kLargestNumber = 1e12;
constexpr double kLargestPhaseDegrees = 180.0;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The next line without its end ("\n", "\r\n" or "\r"); `text` moves past it.
std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
        text = {};
    } else {
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return line;
}

// The first `wanted` fields of a line as numbers (nothing where a field is
// missing or not a number).
template <std::size_t wanted>
std::array<std::optional<double>, wanted> LeadingNumbers(std::string_view line) {
    const bool decimalComma =
        line.find('.') == std::string_view::npos && line.find_first_of(";\t") != std::string_view::npos;
    const std::string_view separators = decimalComma ? std::string_view(" \t;") : std::string_view(" \t;,");
    std::array<std::optional<double>, wanted> numbers;
    std::string field;
    for (std::size_t i = 0; i < wanted; ++i) {
        const std::size_t start = line.find_first_not_of(separators);
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const std::size_t end = std::min(line.find_first_of(separators), line.size());
        field.assign(line.substr(0, end));
        line.remove_prefix(end);
        if (decimalComma) std::replace(field.begin(), field.end(), ',', '.');
        const std::optional<double> number = platform::parseDouble(field);
        if (number && std::fabs(*number) <= kLargestNumber) numbers[i] = number;
    }
    return numbers;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "20,5 -1,2": decimal commas in fields that blanks alone separate. The
// comma-separated reading (20, 5, -1, 2) is as possible as the intended one.
bool HasBlankSeparatedDecimalCommas(std::string_view line) {
    if (line.find_first_of(".;\t") != std::string_view::npos) return false;
    bool decimalComma = false, blankSeparator = false;
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        if (line[i] == ',' && IsDigit(line[i - 1]) && IsDigit(line[i + 1])) decimalComma = true;
    }
    // A run of blanks between two fields, neither side a comma.
    for (std::size_t start = line.find(' '); start != std::string_view::npos;) {
        const std::size_t end = line.find_first_not_of(' ', start);
        if (end == std::string_view::npos) break;
        if (start > 0 && line[start - 1] != ',' && line[end] != ',') blankSeparator = true;
        start = line.find(' ', end);
    }
    return decimalComma && blankSeparator;
}

float Log10AsFloat(double frequency) { return static_cast<float>(std::log10(frequency)); }

// Why a data line refuses the whole file, or nothing when it does not.
// `phase` is the third number, when the line has one.
std::string LineRefusal(std::string_view fields, double frequency, double value, std::optional<double> phase,
                        CurveValues values) {
    using platform::formatShortest;
    if (HasBlankSeparatedDecimalCommas(fields))
        return "writes decimal commas in fields that blanks separate, so its numbers read more than one way";
    if (values == CurveValues::Decibels) {
        // A line without a frequency is skipped, whatever its level.
        if (frequency > 0 && std::fabs(value) > kLargestLevelDb)
            return "holds a level of " + formatShortest(value) + " dB, which no microphone or measurement gives";
        return {};
    }
    if (!(frequency > 0)) return "holds a frequency of " + formatShortest(frequency) + " Hz, not above 0 Hz";
    // 0 ohms is what the test-lead correction leaves of a short circuit.
    if (value < 0) return "holds an impedance of " + formatShortest(value) + " ohms, below 0 ohms";
    if (phase && std::fabs(*phase) > kLargestPhaseDegrees)
        return "holds a phase of " + formatShortest(*phase) + " degrees, outside -180 to 180 degrees";
    return {};
}

}  // namespace

TextCurve ReadTextCurve(std::string_view text, CurveValues values) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    TextCurve curve;
    for (int lineNumber = 1; !text.empty(); ++lineNumber) {
        const std::string_view line = TakeLine(text);
        const std::size_t first = line.find_first_not_of(" \t");
        // Data lines start with a number; blanks before it are fine.
        if (first == std::string_view::npos || line[first] == ';' || line[first] == ',') continue;
        const std::string_view fields = line.substr(first);
        const auto [frequency, value, second] = LeadingNumbers<3>(fields);
        if (!frequency || !value) continue;
        if (std::string why = LineRefusal(fields, *frequency, *value, second, values); !why.empty()) {
            TextCurve refused;
            refused.refusal = "line " + std::to_string(lineNumber) + " " + why;
            return refused;
        }
        if (!(*frequency > 0)) continue;
        if (curve.points.size() >= static_cast<std::size_t>(kMaxCurvePoints)) {
            curve.tooMany = true;
            continue;
        }
        curve.points.push_back({*frequency, *value, second.value_or(0.0)});
    }
    std::stable_sort(curve.points.begin(), curve.points.end(),
                     [](const CurvePoint& a, const CurvePoint& b) { return a.frequency < b.frequency; });
    const auto sameAbscissa = [](const CurvePoint& a, const CurvePoint& b) {
        return Log10AsFloat(a.frequency) == Log10AsFloat(b.frequency);
    };
    curve.points.erase(std::unique(curve.points.begin(), curve.points.end(), sameAbscissa), curve.points.end());
    return curve;
}

}  // namespace memories
