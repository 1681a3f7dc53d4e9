#pragma once

#include <span>

namespace engine {

// An impedance curve per FFT bin reduced to 1/24-octave bands on the grid
// that starts at 1 Hz: band i has the lower edge 2^((2i+1)/48) Hz, the upper
// edge 2^((2i+3)/48) Hz (the next band's lower edge) and the centre
// 2^((i+1)/24) Hz.
//
// A band takes the bins k with k df in [lower, upper); when none lies there it
// takes the one bin below its lower edge. Its magnitude is the rms of the
// bins' magnitudes, its phase the rms of (phase + 100) less 100. The bands run
// from the first whose lower edge is at least 1 Hz (band 0) to the last whose
// lower edge lies below the Nyquist frequency F = trunc(N df) / 2: a band
// above F would have no bins. Bins at or above N/2 are never read.
inline constexpr int kImpedanceBands = 500;

struct ImpedanceBandRange {
    int first = 0;
    int last = -1;  // inclusive; below first when there is no band
};

struct ImpedanceBandOutputs {
    std::span<double> frequency;  // band centre, Hz
    std::span<double> magnitude;  // ohms
    std::span<double> phase;      // radians
};

// df: the bin width; 0 means sampleRate / N. magnitude and phase hold the
// bins 0 .. N/2 - 1 (shorter arrays limit the bands). No band is written
// beyond the outputs' length or kImpedanceBands.
ImpedanceBandRange ComputeImpedanceBandValues(int fftSize, double binWidth, double sampleRate,
                                              std::span<const double> magnitude, std::span<const double> phase,
                                              const ImpedanceBandOutputs& bands);

// The lower edge of band i (the document's 1 Hz grid edge, 2^(1/48) 2^(i/24)).
double ImpedanceBandLowerEdge(int band);

}  // namespace engine
