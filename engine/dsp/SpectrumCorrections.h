#pragma once

#include "engine/dsp/VectorMath.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

// A correction curve in dB over log10 of frequency (the microphone calibration
// or the house curve), evaluated through the caller's spline.
struct DbCurveInput {
    bool loaded = false;         // a spline is ready
    bool used = false;           // the correction is switched on
    std::uint64_t revision = 0;  // must change whenever the curve is reloaded
    const void* context = nullptr;
    float (*evaluate)(const void* context, float log10Hz) = nullptr;
};

// A divisor of the spectrum that may be zero, negative or not finite (a bin of
// a reference or of a correction curve) counts as 1.
inline double SafeDivisor(double divisor) { return divisor > 0.0 && std::isfinite(divisor) ? divisor : 1.0; }

inline Vec2 SafeDivisor(Vec2 divisor) {
    const Vec2 one = {1.0, 1.0};
    const auto usable = (divisor > 0.0) & (divisor < INFINITY);
    return usable ? divisor : one;
}

// The per-bin gain of the corrections that depend only on N, the sample rate
// and the curves: the tilt sqrt(f / 60.5) (+3 dB per octave, unity at 60.5 Hz)
// divided by the microphone and house curve values 10^(dB / 20). Rebuilt only
// when one of those changes; bin 0 gets 0.
class SpectrumGains {
public:
    SpectrumGains();

    // Gains for bins 0..N/2-1. A curve applies when it is loaded and used and
    // no sound-system calibration run is pending.
    const double* Prepare(int fftSize, double sampleRate, const DbCurveInput& mic, const DbCurveInput& house,
                          bool sysCalPending);

private:
    struct Key {
        int fftSize = 0;
        double sampleRate = 0;
        bool micActive = false;
        std::uint64_t micRevision = 0;
        const void* micContext = nullptr;
        bool houseActive = false;
        std::uint64_t houseRevision = 0;
        const void* houseContext = nullptr;
        bool operator==(const Key&) const = default;
    };

    void Rebuild(const Key& key, const DbCurveInput& mic, const DbCurveInput& house);

    std::vector<double> m_gain;
    Key m_key;
    bool m_valid = false;
};

}  // namespace engine
