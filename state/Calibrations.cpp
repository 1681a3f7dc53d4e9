/*
 * Turns a meter reading and the measurement it was taken against into a calibration factor,
 * refusing readings that are zero, negative or not finite and factors outside a usable range.
 */
#include "state/Calibrations.h"

#include <cmath>

namespace appstate {
namespace {

std::optional<double> Usable(double factor) {
    if (!std::isfinite(factor) || factor <= 0) return std::nullopt;
    return factor;
}

}  // namespace

std::optional<double> LineOutCalibration(double volts, double amplitude) {
    // Negated comparisons refuse NaN readings as well as zero and negative ones.
    if (!(volts > 0) || !(amplitude > 0)) return std::nullopt;
    // The quotient can still overflow to infinity or underflow to 0, which Usable refuses.
    return Usable(volts / amplitude);
}

std::optional<double> LineInCalibration(double volts, double rawRms) {
    if (!(volts > 0) || !(rawRms > 0)) return std::nullopt;
    return Usable(volts * 1000 / rawRms);
}

std::optional<double> SplCalibration(double spl, double levelDbu) {
    if (!(spl > 0) || !std::isfinite(spl) || !std::isfinite(levelDbu)) return std::nullopt;
    // The offset has no range check: any finite pair with a positive SPL is taken.
    return spl - levelDbu;
}

std::optional<double> ImpedanceCalibrationFactor(double resistorKOhm, double measuredOhms) {
    if (!(measuredOhms > 0)) return std::nullopt;
    const double r = resistorKOhm * 1000;
    // E.g. a 1 k ohm resistor measuring 900 ohms: 1000 / 1100 * 1000 / 900 gives 1.0101; measuring
    // 1000 ohms gives exactly 1.0.
    const double factor = r / (r + 100) * (measuredOhms + 100) / measuredOhms;
    // Written so that NaN falls outside as well.
    if (!(0.75 <= factor && factor <= 1.4)) return std::nullopt;
    return factor;
}

}  // namespace appstate
