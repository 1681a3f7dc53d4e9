#pragma once
// The response of a vertical line of identical drivers at one listening
// position. Each driver is a rigid circular piston of radius a in an infinite
// baffle; at wavenumber k = 2 pi f / 345 m/s a driver at distance r and
// off-axis angle theta contributes
//     A = 1893.45 a^2 D / r,  D = J1(u) / u,  u = k a sin(theta)  (D = 1/2 on axis)
// with the phase k r, and the level is 20 log10 |sum of A e^(i k r)| plus an
// offset in dB. Drivers sit at (x, j spacing + y, z) for j = 0 .. count - 1,
// the listener at (horizontal shift, height, distance).

#include <functional>
#include <span>

namespace engine {

struct LineArray {
    double radius = 0.0325;                        // m, the piston radius a
    double spacing = 0.0225;                       // m, between neighbouring drivers along y
    double xOffset = 0, yOffset = 0, zOffset = 0;  // m, the first driver
    int driverCount = 1;
    double distance = 1.0;       // m, listening position z
    double height = 0;           // m, listening position y
    double horizontalShift = 0;  // m, listening position x
};

// A listener closer to a driver's centre than this is taken to be this far
// away: the far-field amplitude has no value at r = 0.
inline constexpr double kLineArrayMinDistance = 1e-3;
// The magnitude taken for a sum that is exactly 0 (no drivers).
inline constexpr double kLineArrayNoSound = 1e-15;

// Writes the level at frequencies[i] (Hz) into levels[i], plus offsetDb, for
// as many values as both spans hold. `progress`, when given, is told after
// each frequency how many are done; it returns false to stop early (the
// levels not reached keep what they held). Returns whether all were done.
bool SimulateLineArray(const LineArray& array, std::span<const double> frequencies, double offsetDb,
                       std::span<double> levels, const std::function<bool(int done)>& progress = {});

}  // namespace engine
