/*
 * Works out the line's level at each frequency by summing the far-field contributions of its
 * pistons as a phasor. Paths works out each driver's distance and off-axis sine once.
 * SimulateLineArray then adds their amplitudes at phase k r and turns the magnitude of the sum
 * into dB.
 */
#include "engine/loudspeaker/LineArray.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr double kSpeedOfSound = 345.0;  // m/s
constexpr double kPistonGain = 1893.45;

// What of a driver does not change with frequency.
struct DriverPath {
    double r;         // distance to the listener, at least kLineArrayMinDistance
    double sinTheta;  // of the off-axis angle
};

std::vector<DriverPath> Paths(const LineArray& array) {
    std::vector<DriverPath> paths(static_cast<std::size_t>(std::max(array.driverCount, 0)));
    for (std::size_t j = 0; j < paths.size(); ++j) {
        // dx and dz are the same for every driver; only dy steps by the spacing.
        const double dx = array.horizontalShift - array.xOffset;
        const double dy = array.height - (static_cast<double>(j) * array.spacing + array.yOffset);
        const double dz = array.distance - array.zOffset;
        // rho is the offset across the z axis, so rho / r is sin theta. On axis it is 0, and the
        // piston takes its on-axis directivity.
        const double rho = std::sqrt(dx * dx + dy * dy);
        const double r = std::sqrt(rho * rho + dz * dz);
        paths[j] = {std::max(r, kLineArrayMinDistance), rho > 0 ? rho / r : 0.0};
    }
    return paths;
}

}  // namespace

bool SimulateLineArray(const LineArray& array, std::span<const double> frequencies, double offsetDb,
                       std::span<double> levels, const std::function<bool(int done)>& progress) {
    const std::vector<DriverPath> paths = Paths(array);
    const double a = array.radius;
    const double twoPi = 8.0 * std::atan(1.0);
    const std::size_t count = std::min(frequencies.size(), levels.size());
    for (std::size_t b = 0; b < count; ++b) {
        const double k = twoPi * frequencies[b] / kSpeedOfSound;
        double sinSum = 0, cosSum = 0;
        for (const DriverPath& path : paths) {
            const double u = k * a * path.sinTheta;
            // J1(u) / u tends to 1/2 as u goes to 0, so u exactly 0 takes that limit instead of
            // dividing by zero.
            const double directivity = u == 0 ? 0.5 : ::j1(u) / u;
            const double amplitude = kPistonGain * a * a * directivity / path.r;
            sinSum += amplitude * std::sin(k * path.r);
            cosSum += amplitude * std::cos(k * path.r);
        }
        double magnitude = std::sqrt(sinSum * sinSum + cosSum * cosSum);
        // With no drivers the sum is 0, and this floor keeps the log finite: the level becomes
        // -300 dB plus the offset.
        if (magnitude == 0) magnitude = kLineArrayNoSound;
        levels[b] = 20.0 * std::log10(magnitude) + offsetDb;
        // A stop asked for after the last frequency still counts as all done, so the result is
        // then true.
        if (progress && !progress(static_cast<int>(b + 1))) return b + 1 == count;
    }
    return true;
}

}  // namespace engine
