#pragma once

#include "engine/impedance/LeadCurve.h"
#include "engine/impedance/ReferenceContact.h"

#include <span>
#include <vector>

namespace engine {

// The impedance of the device in the measuring jig, per FFT bin, from the two
// captured channels of an impedance sweep.
//
// The jig puts a 100 ohm reference resistor in series with the device.
// Channel A reads the voltage across the device, channel B the generator side
// of the resistor, so the current is (B - A) / 100 and Z = 100 A / (B - A).
// Channel A arrives one frame ahead of channel B: the phase path compares B
// with A one frame late, V_j = A_(j-1) with V_0 = 0.
//
// With the transforms of RealFft (N points) of A, B and V, for bins
// i = 1 .. N/2 - 1:
//   theta_i = arg V_i - arg B_i                                 ratio phase
//   phase_i = arg V_i - arg (B_i - V_i), in -pi .. pi          impedance phase
//   r       = c |A_i| / |B_i|             c: the impedance calibration factor
//   |Z_i|   = 100 r / sqrt(r^2 - 2 r cos theta_i + 1)
//   |Z_i|  := |Z_i| (|Z_i| + 100 + 100 |Z_i| / 82500) / (|Z_i| + 100)   input loading
// Bin 0 copies bin 1; magnitude bins N/2 .. N - 1 (as far as the array goes)
// are 0. Then, if asked, the test leads are subtracted (SubtractLeadCurve)
// and the phase, then the magnitude, are smoothed over 0.1 octave
// (SmoothFractionalOctave, bin width R / N).
//
// Guards: a capture sample that is NaN or infinite is read as 0; a reading is
// at most kMaxReadingOhms before the loading correction (an open device would
// divide by almost 0); a silent reference channel, one that fell silent
// over part of the sweep or one whose sweep lay below its noise
// (CheckReferenceContact), gives no curve at all (see
// ImpedanceResult). No NaN or infinity reaches the outputs.

inline constexpr double kReferenceResistorOhms = 100.0;
inline constexpr double kInputLoadingOhms = 82500.0;
inline constexpr double kImpedanceSmoothingOctaves = 0.1;
inline constexpr double kMaxReadingOhms = 1e6;

// The correction for the loading of the inputs, as applied to every reading.
inline double CorrectForInputLoading(double ohms) {
    return ohms * (ohms + kReferenceResistorOhms + kReferenceResistorOhms * ohms / kInputLoadingOhms) /
           (ohms + kReferenceResistorOhms);
}

struct ImpedanceSettings {
    int fftSize = 65536;               // N: a power of two from 64 up
    double sampleRate = 48000;         // R, of the capture
    double calFactor = 1.0;            // the impedance calibration factor (one that is not positive counts as 1)
    const LeadCurve* leads = nullptr;  // the test leads to subtract, if any
    bool smooth = true;                // false during the test-leads run
    // The played sweep's reference at this N (BuildSweepReference, N/2
    // values): channel B is checked against it. Empty: not checked.
    std::span<const double> sweepReference;
};

struct ImpedanceResult {
    bool computed = false;           // false: N unsupported or an array too short; nothing written
    bool noReferenceSignal = false;  // channel B is silent (rms below kSilentReferenceRms) or more than
                                     // 20 dB below channel A, which no passive device can cause: magnitude
                                     // and phase are all 0 and must not be shown as a measurement
    ReferenceContact contact;        // lost: channel B fell far below the sweep over part of the band (the
                                     // jig lost contact during the sweep); belowNoise: the sweep lay below
                                     // B's noise over most of the band; either way magnitude and phase are
                                     // all 0
    bool leadCurveRefused = false;   // the lead curve was measured at another rate: not subtracted
    int nonFiniteSamples = 0;        // capture samples read as 0
    int limitedBins = 0;             // bins whose reading stopped at kMaxReadingOhms (an open device)
};

inline constexpr double kSilentReferenceRms = 1e-6;  // -120 dB below full scale

// The transform buffers and tables of one N, kept between sweeps so that a
// computation allocates nothing once the workspace has met its N.
class ImpedanceWorkspace {
public:
    ImpedanceWorkspace() = default;
    explicit ImpedanceWorkspace(int fftSize) { Prepare(fftSize); }

    // Sizes everything for N; false for an unsupported N.
    bool Prepare(int fftSize);

private:
    friend ImpedanceResult ComputeImpedance(std::span<const double>, std::span<const double>, const ImpedanceSettings&,
                                            std::span<double>, std::span<double>, ImpedanceWorkspace&);

    int m_fftSize = 0;
    std::vector<double> m_a, m_b;      // the transforms of A and B
    std::vector<double> m_cos, m_sin;  // cos and sin of 2 pi k / N, k < N/2: the one-frame delay
    std::vector<double> m_smoothing;
};

// channelA and channelB: at least N samples each (the first N are used).
// magnitude (ohms) and phase (radians): at least N/2 values each.
ImpedanceResult ComputeImpedance(std::span<const double> channelA, std::span<const double> channelB,
                                 const ImpedanceSettings& settings, std::span<double> magnitude,
                                 std::span<double> phase, ImpedanceWorkspace& workspace);

}  // namespace engine
