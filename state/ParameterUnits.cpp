#include "state/ParameterUnits.h"

#include "engine/dsp/DisplayRounding.h"

#include <cmath>

namespace appstate {

using engine::RoundTo4Significant;
using engine::RoundTo5Significant;

double LitersToCuFt(double liters) { return RoundTo5Significant(liters / kLitersPerCuFt); }
double CuFtToLiters(double cuFt) { return RoundTo5Significant(cuFt * kLitersPerCuFt); }

double DiameterShown(double mm, bool metricUnits) {
    return metricUnits ? mm : RoundTo4Significant(RoundTo5Significant(mm / kMmPerInch));
}

double DiameterStored(double typed, bool metricUnits) {
    return RoundTo5Significant(metricUnits ? typed : RoundTo5Significant(typed * kMmPerInch));
}

void ToggleSplMode(int& spl283VMode, SplValues& spl, double re) {
    // 2.83 V drives 8 / R(e) watts into the driver.
    const auto gainDb = [re] { return 10 * std::log10(8 / re); };
    if (spl283VMode) {
        spl283VMode = 0;
        if (spl.spl1W == 0 && spl.spl283V > 0 && re > 0) spl.spl1W = RoundTo5Significant(spl.spl283V - gainDb());
    } else {
        spl283VMode = 1;
        if (spl.spl283V == 0 && spl.spl1W > 0 && re > 0) spl.spl283V = RoundTo5Significant(gainDb() + spl.spl1W);
    }
}

}  // namespace appstate
