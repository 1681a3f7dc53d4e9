#pragma once
// The generator's white and pink noise tables: uniform white noise in [-1, +1]
// from a 15-bit random sequence, and the same noise through a seven-state pink
// filter (falls 3 dB per octave; not normalised).

#include <array>
#include <cstdint>
#include <span>

namespace appstate {

// A small linear congruential generator yielding 0..32767, so that the noise
// tables are the same on every platform for one seed.
class Random15 {
public:
    explicit Random15(std::uint32_t seed) : m_state(seed) {}
    int next() {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t m_state;
};

// The current time in seconds, the default seed of the noise tables.
std::uint32_t NoiseSeedFromClock();

// Maps a 15-bit random value to [-32768/32767, 32766/32767].
inline double WhiteNoiseSample(int r15) { return (r15 - 16384) * 2.0 / 32767.0; }

// One step of the pink filter: updates the seven states b0..b6 and returns the
// pink sample for the white sample `w`.
double PinkFilterStep(std::array<double, 7>& state, double w);

// Fills `white` from the sequence seeded with `seed` and `pink` (same length)
// by filtering it, continuing from `state`.
void FillNoiseTables(std::span<double> white, std::span<double> pink, std::array<double, 7>& state, std::uint32_t seed);

}  // namespace appstate
