#include "engine/loudspeaker/FreeAirParameters.h"

#include "engine/dsp/DisplayRounding.h"
#include "engine/loudspeaker/SignificantRounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr int kMaxPeaks = 999;
constexpr int kFirstPeakBin = 7;
constexpr int kPeakSearchMargin = 5000;  // bins left out below N/2

double ResistivePart(const ImpedanceCurve& curve, int bin) {
    return curve.m_magnitude[bin] * std::cos(curve.m_phase[bin]);
}

// Rounds a DC-resistance estimate for display: five significant digits (with
// one decimal kept from 10 ohm up), fewer for small values, 0 below 2 mohm.
double RoundResistance(double re) {
    if (!(re >= 0)) return 0;
    re = re >= 10 ? RoundTo5Significant(10 * re) / 10 : RoundSmallReading(re);
    return re < 0.002 ? 0 : re;
}

// The fraction of a bin at which the curve crosses `level` between two bins;
// 0 when both bins read alike.
double CrossingFraction(double level, double from, double to) { return to != from ? (level - from) / (to - from) : 0; }

// Inductance in mH of the reactance x at frequency f.
double InductanceMh(double x, double f) { return 1000 * x / (2 * std::numbers::pi * f); }

}  // namespace

Resonance FindResonance(const ImpedanceCurve& curve, std::optional<double> peaksBelowHz) {
    Resonance best;
    const int bins = curve.BinCount();
    const double* z = curve.m_magnitude.data();
    int peaks = 0;
    for (int j = kFirstPeakBin; j < curve.m_fftSize / 2 - kPeakSearchMargin && peaks < kMaxPeaks; ++j) {
        const int t = j / 35 + 1;
        if (j + 5 * t >= bins) break;  // the step grows with j: no later bin fits either
        const bool rises = z[j - 3 * t] <= z[j - 2 * t] && z[j - 2 * t] <= z[j - t] && z[j - t] <= z[j];
        const bool falls = z[j] >= z[j + t] && z[j + t] >= z[j + 2 * t] && z[j + 2 * t] >= z[j + 3 * t];
        const double shoulders = (z[j - 5 * t] + z[j + 5 * t]) / 2;
        if (!(rises && falls && 1.003 * shoulders < z[j] && 0.15 < z[j] && z[j] < 10000)) continue;
        ++peaks;
        const double frequency = j * curve.m_binWidth;
        if (peaksBelowHz && !(frequency < *peaksBelowHz)) continue;
        if (!best.m_found || z[j] > best.m_magnitude) best = {true, j, frequency, z[j]};
    }
    return best;
}

DcResistance EstimateRe(const ImpedanceCurve& curve) {
    if (curve.BinCount() <= 32) return {};
    const auto r = [&curve](int bin) { return ResistivePart(curve, bin); };
    bool risingFrom3 = true;
    for (int k = 3; k < 10; ++k) risingFrom3 = risingFrom3 && r(k) < r(k + 1);
    double re = 0;
    if (risingFrom3) {
        re = 0.6 * r(2) + 0.4 * r(3);
    } else if (r(20) > r(12) && r(24) > r(16) && r(28) > r(20) && r(32) > r(24)) {
        re = 0.4 * r(4) + 0.4 * r(5) + 0.2 * r(6);
    } else {
        for (int k = 15; k <= 30; ++k) re += curve.m_magnitude[k];
        re /= 16;
    }
    // The jig's own 5 mohm, taken off in two steps so that tiny readings stay above 0.
    if (re > 0.01) re -= 0.002;
    if (re > 0.05) re -= 0.003;
    return {RoundResistance(std::min(re, 10000.0)), RoundResistance(re)};
}

bool ResonanceFitted(const FreeAirParameters& p) {
    return p.m_resonanceFound && (p.m_qms > 0 || p.m_qes > 0 || p.m_qts > 0);
}

const char* ResonanceMessage(const FreeAirParameters& p) {
    if (ResonanceFitted(p)) return nullptr;
    return p.m_resonanceFound ? kResonanceNotFitted : kResonanceNotFound;
}

double SeriesReactance(double z, double re) {
    const double square = z * z - re * re;
    return square > 0 ? std::sqrt(square) : 0;
}

FreeAirParameters ComputeFreeAirQ(const ImpedanceCurve& curve, std::optional<double> peaksBelowHz) {
    FreeAirParameters p;
    const Resonance resonance = FindResonance(curve, peaksBelowHz);
    p.m_resonanceFound = resonance.m_found;
    if (resonance.m_found) {
        p.m_resonanceBin = resonance.m_bin;
        p.m_fs = RoundTo4Significant(resonance.m_frequency);
        p.m_zmax = RoundTo4Significant(resonance.m_magnitude);
    }
    const int lowerBins = static_cast<int>(std::ceil(0.4 * curve.m_fftSize));
    const WindowMean at1k = MeanInWindow(curve, 990, 1010, 0, lowerBins);
    const WindowMean at10k = MeanInWindow(curve, 9990, 10010, 0, lowerBins);
    const double re = EstimateRe(curve).m_re;
    p.m_re = re;
    if (re == 0) p.m_fs = 0;

    // Q from the width of the peak where it crosses sqrt(Z(max) R(e)), the -3 dB
    // level of the motional part. Without a peak there is nothing to cross.
    if (resonance.m_found && re > 0) {
        const double r0 = std::max(p.m_zmax / re, 0.0);
        const double level = re * std::sqrt(r0);
        const double* z = curve.m_magnitude.data();
        const int b = p.m_resonanceBin;
        std::optional<double> f1, f2;
        for (int w = b; w >= 1 && !f1; --w)
            if (z[w] <= level) f1 = curve.m_binWidth * (w + CrossingFraction(level, z[w], z[w + 1]));
        for (int w = b; w < curve.BinCount() && !f2; ++w)
            if (z[w] <= level) f2 = curve.m_binWidth * (w - 1 + CrossingFraction(level, z[w - 1], z[w]));
        if (f1 && f2 && *f2 - *f1 > 0) {
            const double qms = p.m_fs * std::sqrt(r0) / (*f2 - *f1);
            // A peak no higher than R(e) has no electrical Q.
            const double qes = r0 > 1 ? qms / (r0 - 1) : 0;
            const double qts = qes > 0 && qms > 0 ? qms * qes / (qms + qes) : 0;
            p.m_qms = RoundQ(qms > 50 ? 0 : qms);
            p.m_qes = RoundQ(qes > 25 ? 0 : qes);
            p.m_qts = RoundQ(qts > 25 ? 0 : qts);
        }
    }

    // The coil's reactance at 1 kHz counts only when it stands clear of R(e).
    const double x1k = SeriesReactance(at1k.m_magnitude, re);
    if (at1k.m_bins > 0 && x1k > re / 8) p.m_le1k = RoundQ(InductanceMh(x1k, at1k.m_frequency));
    const double x10k = SeriesReactance(at10k.m_magnitude, re);
    if (at10k.m_bins > 0 && x10k > 0) p.m_le10k = RoundQ(InductanceMh(x10k, at10k.m_frequency));
    return p;
}

PistonArea ComputePistonArea(double pistonDiameterMm) {
    const double radius = pistonDiameterMm / 2000;
    const double area = std::numbers::pi * radius * radius;
    return {RoundTo4Significant(area), RoundTo4Significant(RoundTo5Significant(area / 0.00064516))};
}

}  // namespace engine
