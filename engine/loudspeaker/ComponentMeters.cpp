/*
 * Reads a resistor, inductor or capacitor value from an impedance curve. MeasureResistor takes
 * EstimateRe's unclamped estimate. MeasureInductor takes the reactance left after that resistance
 * in each fixed frequency window and converts it to millihenries. MeasureCapacitor converts each
 * window's mean |Z| to microfarads. Each per-window reading is stored, but only windows whose |Z|
 * lies in the window's range, and for an inductor whose reactance exceeds its threshold, enter the
 * rounded average.
 */
#include "engine/loudspeaker/ComponentMeters.h"

#include "engine/dsp/DisplayRounding.h"
#include "engine/loudspeaker/FreeAirParameters.h"
#include "engine/loudspeaker/SignificantRounding.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// A band around one test frequency (open at both ends) and the |Z| range in
// which it is used; an inductor's reactance must also exceed xAbove.
struct MeterWindow {
    // Band edges in hertz, passed to MeanInWindow.
    double m_lowHz, m_highHz;
    // The open |Z| range, in ohms, inside which a window counts towards the average.
    double m_zAbove, m_zBelow;
    // Used only for inductors; capacitor windows set it to 0.
    double m_xAbove;
};

constexpr std::array<MeterWindow, 7> kInductorWindows{{
    {97, 103, 5, 500, 5},
    {195, 205, 5, 500, 5},
    {495, 505, 5, 500, 5},
    {995, 1005, 5, 500, 5},
    {1995, 2005, 5, 100, 5},
    {4995, 5005, 3, 50, 3},
    {9995, 10005, 3, 30, 3},
}};

constexpr std::array<MeterWindow, 10> kCapacitorWindows{{
    {8, 12, 1.2, 500, 0},
    {18, 22, 1.5, 500, 0},
    {48, 52, 1.5, 500, 0},
    {98, 102, 2.5, 500, 0},
    {198, 202, 2.5, 500, 0},
    {495, 505, 2.5, 500, 0},
    {995, 1005, 5, 500, 0},
    {1995, 2005, 5, 1000, 0},
    {4995, 5005, 5, 2000, 0},
    {9990, 10010, 5, 10000, 0},
}};

constexpr double kTwoPi = 2 * std::numbers::pi;

// Strict on both ends: a |Z| equal to either bound does not count.
bool InRange(double z, const MeterWindow& w) { return w.m_zAbove < z && z < w.m_zBelow; }

}  // namespace

double MeasureResistor(const ImpedanceCurve& curve) { return EstimateRe(curve).m_unclamped; }

InductorReading MeasureInductor(const ImpedanceCurve& curve) {
    InductorReading reading;
    reading.m_re = EstimateRe(curve).m_unclamped;
    // For N = 1000 this gives 400, passed to MeanInWindow as the bin limit.
    const int lowerBins = static_cast<int>(std::ceil(0.4 * curve.m_fftSize));
    double sum = 0;
    int used = 0;
    for (std::size_t k = 0; k < kInductorWindows.size(); ++k) {
        const MeterWindow& w = kInductorWindows[k];
        const WindowMean mean = MeanInWindow(curve, w.m_lowHz, w.m_highHz, 0, lowerBins);
        if (mean.m_bins == 0) continue;
        const double x = SeriesReactance(mean.m_magnitude, reading.m_re);
        // L = X / (2 pi f) in millihenries: 6.283 ohm at 1000 Hz gives 1.0 mH.
        reading.m_mhAt[k] = 1000 * x / (kTwoPi * mean.m_frequency);
        if (InRange(mean.m_magnitude, w) && x > w.m_xAbove) {
            sum += reading.m_mhAt[k];
            ++used;
        }
    }
    // Without any usable window m_mh stays at its default.
    reading.m_isInductor = used > 0;
    if (used > 0) reading.m_mh = RoundStepwise(sum / used, {{1, RoundTo4Significant}, {0.1, RoundTo3Significant}});
    return reading;
}

CapacitorReading MeasureCapacitor(const ImpedanceCurve& curve) {
    CapacitorReading reading;
    double sum = 0;
    int used = 0;
    for (std::size_t k = 0; k < kCapacitorWindows.size(); ++k) {
        const MeterWindow& w = kCapacitorWindows[k];
        const WindowMean mean = MeanInWindow(curve, w.m_lowHz, w.m_highHz, 1, curve.BinCount());
        // Skips empty windows and zero or NaN magnitudes, which the division below cannot take.
        if (mean.m_bins == 0 || !(mean.m_magnitude > 0)) continue;
        // C = 1 / (2 pi f |Z|) in microfarads: 159.15 ohm at 100 Hz gives 10 uF.
        reading.m_ufAt[k] = 1e6 / (kTwoPi * mean.m_frequency * mean.m_magnitude);
        if (InRange(mean.m_magnitude, w)) {
            sum += reading.m_ufAt[k];
            ++used;
        }
    }
    const double uf = used > 0 ? sum / used : 0;
    // An average below 0.0001 uF, or no usable window, reads as 0.
    reading.m_uf = uf < 0.0001 ? 0 : RoundSmallReading(uf);
    return reading;
}

}  // namespace engine
