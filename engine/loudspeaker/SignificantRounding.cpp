/*
 * Applies rounding chains. Each value is first rounded to five significant digits. Then every step
 * whose bound the current value lies below rounds it again, in list order.
 */
#include "engine/loudspeaker/SignificantRounding.h"

#include "engine/dsp/DisplayRounding.h"

namespace engine {

double RoundStepwise(double value, std::initializer_list<FinerRounding> finer) {
    value = RoundTo5Significant(value);
    for (const FinerRounding& step : finer)
        if (value < step.m_below) value = step.m_round(value);
    return value;
}

double RoundQ(double value) {
    return RoundStepwise(value, {{10, RoundTo4Significant}, {1, RoundTo3Significant}, {0.1, RoundTo2Significant}});
}

double RoundSmallReading(double value) {
    return RoundStepwise(value, {{1, RoundTo4Significant}, {0.1, RoundTo3Significant}, {0.01, RoundTo2Significant}});
}

double RoundSmallTo3(double value) { return value < 0.1 ? RoundTo3Significant(value) : RoundTo4Significant(value); }

}  // namespace engine
