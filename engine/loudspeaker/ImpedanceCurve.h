#pragma once
// An impedance curve as the impedance computation leaves it in a record:
// magnitude in ohms and phase in radians per FFT bin of an N-point sweep.
// The loudspeaker procedures and the meters read it through this view.

#include <span>

namespace engine {

struct ImpedanceCurve {
    std::span<const double> m_magnitude;  // ohms per bin
    std::span<const double> m_phase;      // radians per bin, -pi .. pi
    int m_fftSize = 0;                    // N: bins 0 .. N/2 - 1 carry the curve
    double m_binWidth = 0;                // Hz per bin (sample rate / N)

    // The bins that carry the curve and that both arrays hold: N/2 at most,
    // 0 when the bin width is not a positive finite number.
    int BinCount() const;
};

// Means of the frequency and of the magnitude over the bins i in
// [firstBin, endBin) whose frequency i * bin width lies strictly between
// lowHz and highHz.
struct WindowMean {
    double m_frequency = 0;  // Hz
    double m_magnitude = 0;  // ohms
    int m_bins = 0;          // 0: no bin in the window, and both means are 0
};
WindowMean MeanInWindow(const ImpedanceCurve& curve, double lowHz, double highHz, int firstBin, int endBin);

}  // namespace engine
