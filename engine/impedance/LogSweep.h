#pragma once

#include <optional>
#include <span>

namespace engine {

// The measurement stimulus: a logarithmic sine sweep built in the frequency
// domain and turned into a table of L samples by the inverse real FFT.
//
// With L the length, R the output rate, bin spacing B = R / L, Nyquist
// N2 = R / 2 and duration d = L / R:
//   corner     f0 = 1 Hz for an impedance sweep, else 20 Hz
//   level      H = amplitude / sqrt(L), times sqrt(20 / f0) * 0.85 for an
//              impedance sweep, times sqrt(R / 96000)
//   magnitude  |X_k| = H for f = k B <= f0, H sqrt(f0 / f) above (pink)
//   delay      tau(f) = 0.05 d + 0.85 d ln(f) / ln(N2 - 1): 5 % into the
//              table at 1 Hz, 90 % at N2 - 1
//   phase      phi_0 = 0, phi_k = phi_(k-1) - 360 B tau(k B) degrees, then
//              every phi_k less K k B / N2 with K = phi_(L/2) reduced by whole
//              turns into [-360, 360], so the Nyquist bin lands on whole turns
//   table      the half-complex spectrum |X_k| (cos phi_k, sin phi_k),
//              inverse transformed (unscaled), then faded: a half-Hann rise
//              over samples k <= 0.15 L, a half-Hann fall over [a, b) with
//              a = trunc(0.89 L), b = trunc(0.905 L), and silence from b on.
// The synthesis allocates nothing and takes no lock once the transform of its
// length exists (RealFftPlan::ForSize(L) called ahead), so the generator may
// then run it on the audio thread.

inline constexpr double kSweepAmplitude = 6.04;  // the amplitude every sweep is made with unless a level asks otherwise
inline constexpr int kMinSweepLength = 64;
inline constexpr int kMaxSweepLength = 262144;

struct LogSweepSettings {
    int length = 32768;         // L: a power of two from kMinSweepLength to kMaxSweepLength
    double sampleRate = 48000;  // R: the output rate the table is played at
    double amplitude = kSweepAmplitude;
    bool impedanceSweep = false;  // starts the pink slope at 1 Hz and raises the level
};

// The six sweep parameters the document keeps, in its order.
struct LogSweepParams {
    double normalisation = 1.0;
    double nyquistHz = 0;     // R / 2
    double durationS = 0;     // d = L / R
    double startDegrees = 0;  // 0.05 d, times 360 / (2 pi)
    double endDegrees = 0;    // 0.9 d, times 360 / (2 pi)
    double spanS = 0;         // 0.85 d
};

// Where the fades of an L-sample table lie: the rise over samples 0 ..
// fadeInLast, the fall over fadeOutFirst .. silenceFirst - 1, zeros from
// silenceFirst to L - 1.
struct SweepFades {
    int fadeInLast;
    int fadeOutFirst;
    int silenceFirst;
};
SweepFades FadesOfSweep(int length);

// Optional outputs: the designed spectrum, bins 0 .. L/2 (L/2 + 1 values each).
// Empty spans are skipped.
struct LogSweepSpectrum {
    std::span<double> magnitude;
    std::span<double> phaseDegrees;
};

// Writes the sweep into table[0 .. L-1] and zeros into the rest of the table.
// Returns nothing and leaves every array alone when the length is not a
// supported power of two, the rate is not positive, or an array is too short.
std::optional<LogSweepParams> SynthesizeLogSweep(const LogSweepSettings& settings, std::span<double> table,
                                                 LogSweepSpectrum spectrum = {});

}  // namespace engine
