#include "platform/core/NumberText.h"

#include <locale.h>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace platform {
namespace {

// The C locale as an object; created once and kept for the life of the process.
locale_t cLocale() {
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Switches this thread to the C locale for one call of the C library.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(::uselocale(cLocale())) {}
    ~CLocaleScope() { ::uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

constexpr std::string_view kFlags = "-+ #0";
constexpr std::string_view kDoubleConversions = "fFeEgGaA";
constexpr std::string_view kIntConversions = "diuxXo";
// Everything isspace() takes in the C locale, so the C parsers see no blank.
constexpr std::string_view kBlanks = " \t\r\n\v\f";

// Checks that `format` holds exactly one conversion and that it is one of
// `allowed`; throws std::invalid_argument otherwise, since printf would read
// the value as the wrong type.
void checkFormat(std::string_view format, std::string_view allowed) {
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (++i < format.size() && format[i] == '%') continue;
        while (i < format.size() && kFlags.find(format[i]) != std::string_view::npos) ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        }
        if (i >= format.size() || allowed.find(format[i]) == std::string_view::npos)
            throw std::invalid_argument("number format does not fit the value: " + std::string(format));
        ++conversions;
    }
    if (conversions != 1)
        throw std::invalid_argument("number format needs exactly one conversion: " + std::string(format));
}

template <class Value>
std::string formatChecked(std::string_view format, std::string_view allowed, Value value) {
    checkFormat(format, allowed);
    const std::string formatText(format);
    CLocaleScope cLocaleHere;
    char small[64];
    const int length = std::snprintf(small, sizeof small, formatText.c_str(), value);
    if (length < 0) throw std::invalid_argument("number format failed: " + formatText);
    if (static_cast<std::size_t>(length) < sizeof small) return std::string(small, static_cast<std::size_t>(length));
    std::string large(static_cast<std::size_t>(length), '\0');
    std::snprintf(large.data(), large.size() + 1, formatText.c_str(), value);
    return large;
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kBlanks);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// Runs a strtod-like C parser on the front of `text` (after blanks) and
// advances `text` past the number when the parser accepts one.
template <class Value, class Parse>
std::optional<Value> takeNumber(std::string_view& text, Parse parse) {
    const std::string_view rest = withoutLeadingBlanks(text);
    if (rest.empty()) return std::nullopt;
    const std::string copy(rest);  // the C parsers need a terminator
    char* end = nullptr;
    errno = 0;
    const std::optional<Value> value = parse(copy.c_str(), &end);
    if (end == copy.c_str() || !value) return std::nullopt;
    text = rest.substr(static_cast<std::size_t>(end - copy.c_str()));
    return value;
}

std::optional<double> parseDoubleAt(const char* start, char** end) {
    const double value = ::strtod_l(start, end, cLocale());
    if (!std::isfinite(value)) return std::nullopt;  // also an overflow (ERANGE with HUGE_VAL)
    return value;
}

std::optional<int> parseIntAt(const char* start, char** end) {
    const long value = ::strtol_l(start, end, 10, cLocale());
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

template <class Value, class Parse>
std::optional<Value> parseWhole(std::string_view text, Parse parse) {
    std::optional<Value> value = takeNumber<Value>(text, parse);
    if (!value || !withoutLeadingBlanks(text).empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string formatNumber(std::string_view format, double value) {
    return formatChecked(format, kDoubleConversions, value);
}

std::string formatNumber(std::string_view format, int value) { return formatChecked(format, kIntConversions, value); }

std::string formatShortest(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::optional<double> parseDouble(std::string_view text) { return parseWhole<double>(text, parseDoubleAt); }

std::optional<int> parseInt(std::string_view text) { return parseWhole<int>(text, parseIntAt); }

std::optional<double> takeDouble(std::string_view& text) { return takeNumber<double>(text, parseDoubleAt); }

std::optional<int> takeInt(std::string_view& text) { return takeNumber<int>(text, parseIntAt); }

double leadingNumber(std::string_view text) { return takeDouble(text).value_or(0.0); }

bool isNumberBeingTyped(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    for (std::string_view start : {"", ".", "-", "+", "-.", "+."})
        if (text == start) return true;
    std::string_view mantissa = text;
    if (mantissa.ends_with('-') || mantissa.ends_with('+')) mantissa.remove_suffix(1);
    if (!mantissa.ends_with('e') && !mantissa.ends_with('E')) return false;
    mantissa.remove_suffix(1);
    return parseDouble(mantissa).has_value();
}

}  // namespace platform
