#pragma once

#include <span>

namespace engine {

// The reference spectrum a swept measurement is divided by: the sweep
// table's magnitude spectrum tilted by +3 dB per octave and normalised to a
// mean of 1 over bins N/64 .. N/8 - 1.
//
//   r_t  = float(table[t] * 16284.33) for t < min(L, 65536, N), else 0
//   X    = RealFft(r) over N points (scaled by 1/N)
//   g_i  = i R / L,  ref_i = |X_i| sqrt(g_i / 20) for 1 <= i < N/2, ref_0 = 0
//   ref_i /= mean of ref over bins N/64 .. N/8 - 1
//
// Any constant factor (the table's level, the 16284.33, the 20) cancels in
// the normalisation; only the shape of the spectrum remains.
inline constexpr int kMaxSweepReferenceSamples = 65536;

// reference: at least N values, used as the transform's work area; on return
// the first N/2 hold the reference and the rest are 0. Returns false and
// changes nothing when N is not a power of two from 64 up, L or R is not
// positive, or the reference is too short. A silent table gives a reference
// of zeros (a zero bin divides by 1 in the spectrum pipeline) and false.
bool BuildSweepReference(std::span<const double> table, int sweepLength, double sampleRate, int fftSize,
                         std::span<double> reference);

}  // namespace engine
