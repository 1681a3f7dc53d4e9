/*
 * Builds the noise tables. A seeded Random15 sequence fills the white table, and each white sample
 * then passes through PinkFilterStep. The filter's seven states live in the caller's array, so
 * successive fills continue one filtered stream.
 */
#include "state/NoiseTables.h"

#include <ctime>

namespace appstate {

std::uint32_t NoiseSeedFromClock() { return static_cast<std::uint32_t>(std::time(nullptr)); }

double PinkFilterStep(std::array<double, 7>& b, double w) {
    b[0] = 0.99886 * b[0] + 0.0555179 * w;
    b[1] = 0.99332 * b[1] + 0.0750759 * w;
    b[2] = 0.969 * b[2] + 0.153852 * w;
    b[3] = 0.8665 * b[3] + 0.3104856 * w;
    b[4] = 0.55 * b[4] + 0.5329522 * w;
    b[5] = -0.7616 * b[5] - 0.016898 * w;
    // b6 is the previous sample's share: it enters before it is updated.
    const double pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362 * w;
    b[6] = 0.115926 * w;
    return pink;
}

void FillNoiseTables(std::span<double> white, std::span<double> pink, std::array<double, 7>& state,
                     std::uint32_t seed) {
    Random15 random(seed);
    for (double& w : white) w = WhiteNoiseSample(random.next());
    // Only the shorter of the two spans is filtered, and any extra pink entries are left
    // untouched.
    for (std::size_t i = 0; i < white.size() && i < pink.size(); ++i) pink[i] = PinkFilterStep(state, white[i]);
}

}  // namespace appstate
