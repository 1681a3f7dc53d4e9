/*
 * Converts the loudspeaker bar's shown units to and from the stored ones, rounding each result to
 * 5 significant digits. The SPL toggle flips the mode and fills the value switched to only when it
 * is missing.
 */
#include "state/ParameterUnits.h"

#include "engine/dsp/DisplayRounding.h"
#include "engine/loudspeaker/DriverUnits.h"

namespace appstate {

using engine::RoundTo4Significant;
using engine::RoundTo5Significant;

double LitersToCuFt(double liters) { return RoundTo5Significant(liters / engine::kLitresPerCuFtShort); }
double CuFtToLiters(double cuFt) { return RoundTo5Significant(cuFt * engine::kLitresPerCuFtShort); }

double DiameterShown(double mm, bool metricUnits) {
    return metricUnits ? mm : RoundTo4Significant(RoundTo5Significant(mm / engine::kMmPerInch));
}

double DiameterStored(double typed, bool metricUnits) {
    return RoundTo5Significant(metricUnits ? typed : RoundTo5Significant(typed * engine::kMmPerInch));
}

void ToggleSplMode(int& spl283VMode, SplValues& spl, double re) {
    using engine::Spl283VOffsetDb;
    // A value already set is never overwritten, so switching back and forth does not change either
    // value through repeated rounding.
    if (spl283VMode) {
        spl283VMode = 0;
        if (spl.spl1W == 0 && spl.spl283V > 0 && re > 0)
            spl.spl1W = RoundTo5Significant(spl.spl283V - Spl283VOffsetDb(re));
    } else {
        spl283VMode = 1;
        if (spl.spl283V == 0 && spl.spl1W > 0 && re > 0)
            spl.spl283V = RoundTo5Significant(Spl283VOffsetDb(re) + spl.spl1W);
    }
}

}  // namespace appstate
