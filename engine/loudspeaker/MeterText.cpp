/*
 * Formats meter readings against each meter's limits. WithLimits tests the upper limit first, then
 * the lower, and formats the value only when neither holds. A NaN fails both tests, so it is
 * formatted.
 */
#include "engine/loudspeaker/MeterText.h"

#include "platform/core/NumberText.h"

namespace engine {

namespace {

// The value with `format`, or a limit text beyond `above` or below `below`.
std::string WithLimits(double value, const char* format, double above, const char* aboveText, double below,
                       const char* belowText) {
    if (value > above) return aboveText;
    if (value < below) return belowText;
    return platform::formatNumber(format, value);
}

}  // namespace

// The limits lie beyond the limit texts: 10500 ohms still prints as a number, while 10901 reads ">
// 10,000".
std::string ResistanceText(double ohms) { return WithLimits(ohms, "%5.6g", 10900, "> 10,000", 0.002, "< 0.002"); }

std::string ResistorNotes(double ohms) {
    // The notes use limits other than the dialog text. 10700 ohms reads "> 10,000" here but prints
    // as a number in ResistanceText, and only values below 0.001 get the "< 0.002" text.
    return WithLimits(ohms, "\nThe resistor's value is:   R = %5.6g Ohms", 10500,
                      "\nThe resistor's value is:   R > 10,000 Ohms", 0.001,
                      "\nThe resistor's value is:   R < 0.002 Ohms") +
           "\r\n";
}

std::string InductanceText(double mh) { return WithLimits(mh, "%5.6g", 110, "> 100", 0.045, "< .05"); }

std::string InductorResistanceText(double ohms) {
    return WithLimits(ohms, "%5.6g", 10000, "> 10,000", 0.002, "< .002");
}

std::string InductorNotes(double mh, double ohms) {
    return WithLimits(mh, "\r\nThe inductor's value is:   L = %5.6g mH", 110,
                      "\r\nThe inductor's value is:   L > 100 mH", 0.045, "\r\nThe inductor's value is:   L < .05 mH") +
           WithLimits(ohms, "\r\nThe inductor's series resistance is:   Re = %5.6g Ohms", 10000,
                      "\r\nThe inductor's series resistance is:   Re > 10,000 Ohms", 0.002,
                      "\r\nThe inductor's series resistance is:   Re < .002 Ohms");
}

std::string CapacitanceText(double uf) { return WithLimits(uf, "%5.6g", 11000, "> 10,000", 0.0018, "< .002"); }

// Only the in-range text starts with a newline; both limit texts start without one. Every result
// ends with \r\n.
std::string CapacitorNotes(double uf) {
    return WithLimits(uf, "\nThe capacitor's value is:   C = %5.6g uF", 11000,
                      "The capacitor's value is:   C > 10,000 uF", 0.0018, "The capacitor's value is:   C < .002 uF") +
           "\r\n";
}

}  // namespace engine
