#include "engine/impedance/ImpedanceComputation.h"

#include "engine/dsp/RealFft.h"
#include "engine/impedance/FractionalOctaveSmoothing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// How it is computed: V is A one frame late, and its transform follows from
// A's, V_k = A_k e^(-2 pi i k / N) - A_(N-1) / N (the last sample leaves the
// frame instead of wrapping round), so two transforms serve the phase and the
// magnitude path. The three phases need no unwrapping: the impedance phase is
// arg(V conj(B - V)), already in -pi .. pi, and the ratio phase only enters
// through the angle between V and B. The magnitude is evaluated as
//   |Z| = 100 a / sqrt((a - b)^2 + a b |u - w|^2),  a = c |A|, b = |B|,
// with u and w the unit phasors of V and B: the same value as the ratio form
// (|u - w|^2 = 2 - 2 cos theta), without dividing by |B| and without the
// cancellation of 1 - cos theta as the device opens.

namespace engine {

namespace {

constexpr double kWeakReferenceRatio = 0.1;  // B more than 20 dB below A

struct ChannelCopy {
    double sumOfSquares = 0;
    int nonFinite = 0;
};

ChannelCopy CopyChannel(std::span<const double> samples, std::vector<double>& out) {
    ChannelCopy copy;
    for (std::size_t j = 0; j < out.size(); ++j) {
        double x = samples[j];
        if (!std::isfinite(x)) {
            x = 0.0;
            ++copy.nonFinite;
        }
        out[j] = x;
        copy.sumOfSquares += x * x;
    }
    return copy;
}

// Squared distance between the unit phasors of two bins (0 when either is 0).
double ChordSquared(double xr, double xi, double xMag, double yr, double yi, double yMag) {
    if (xMag == 0.0 || yMag == 0.0) return 0.0;
    const double dr = xr / xMag - yr / yMag, di = xi / xMag - yi / yMag;
    return dr * dr + di * di;
}

}  // namespace

bool ImpedanceWorkspace::Prepare(int fftSize) {
    if (fftSize == m_fftSize) return true;
    if (fftSize < 64 || RealFftPlan::ForSize(fftSize) == nullptr) return false;
    const int half = fftSize / 2;
    m_a.assign(fftSize, 0.0);
    m_b.assign(fftSize, 0.0);
    m_cos.resize(half);
    m_sin.resize(half);
    for (int k = 0; k < half; ++k) {
        m_cos[k] = std::cos(2.0 * std::numbers::pi * k / fftSize);
        m_sin[k] = std::sin(2.0 * std::numbers::pi * k / fftSize);
    }
    m_smoothing.assign(SmoothingWorkSize(half), 0.0);
    m_fftSize = fftSize;
    return true;
}

ImpedanceResult ComputeImpedance(std::span<const double> channelA, std::span<const double> channelB,
                                 const ImpedanceSettings& settings, std::span<double> magnitude,
                                 std::span<double> phase, ImpedanceWorkspace& work) {
    ImpedanceResult result;
    const int n = settings.fftSize;
    if (!work.Prepare(n) || channelA.size() < std::size_t(n) || channelB.size() < std::size_t(n) ||
        magnitude.size() < std::size_t(n / 2) || phase.size() < std::size_t(n / 2))
        return result;
    result.computed = true;
    const int half = n / 2;

    const ChannelCopy a = CopyChannel(channelA, work.m_a);
    const ChannelCopy b = CopyChannel(channelB, work.m_b);
    result.nonFiniteSamples = a.nonFinite + b.nonFinite;
    std::fill(magnitude.begin() + half, magnitude.begin() + std::min<std::size_t>(magnitude.size(), n), 0.0);
    const auto noCurve = [&] {
        std::fill(magnitude.begin(), magnitude.begin() + half, 0.0);
        std::fill(phase.begin(), phase.begin() + half, 0.0);
        return result;
    };
    const double rmsA = std::sqrt(a.sumOfSquares / n), rmsB = std::sqrt(b.sumOfSquares / n);
    if (rmsB < kSilentReferenceRms || rmsB < kWeakReferenceRatio * rmsA) {
        result.noReferenceSignal = true;
        return noCurve();
    }

    const double noiseB = ReferenceNoisePerBin(work.m_b);
    const double leavingSample = work.m_a[n - 1] / n;
    const RealFftPlan* plan = RealFftPlan::ForSize(n);
    plan->Forward(work.m_a.data());
    plan->Forward(work.m_b.data());
    result.contact = CheckReferenceContact(work.m_b, settings.sweepReference, n, settings.sampleRate, noiseB);
    if (result.contact.lost || result.contact.belowNoise) return noCurve();
    const double* fa = work.m_a.data();
    const double* fb = work.m_b.data();
    const double floorRatio = kReferenceResistorOhms / kMaxReadingOhms;
    const double cal = settings.calFactor > 0.0 && std::isfinite(settings.calFactor) ? settings.calFactor : 1.0;
    for (int k = 1; k < half; ++k) {
        const double ar = fa[k], ai = fa[n - k], br = fb[k], bi = fb[n - k];
        const double vr = ar * work.m_cos[k] + ai * work.m_sin[k] - leavingSample;
        const double vi = ai * work.m_cos[k] - ar * work.m_sin[k];
        const double dr = br - vr, di = bi - vi;
        phase[k] = std::atan2(vi * dr - vr * di, vr * dr + vi * di);

        const double aMag = cal * std::sqrt(ar * ar + ai * ai);
        const double bMag = std::sqrt(br * br + bi * bi);
        const double vMag = std::sqrt(vr * vr + vi * vi);
        const double chord = ChordSquared(vr, vi, vMag, br, bi, bMag);
        double denominator = std::sqrt((aMag - bMag) * (aMag - bMag) + aMag * bMag * chord);
        if (denominator < aMag * floorRatio) {
            denominator = aMag * floorRatio;
            ++result.limitedBins;
        }
        const double z = denominator > 0.0 ? kReferenceResistorOhms * aMag / denominator : 0.0;
        magnitude[k] = CorrectForInputLoading(z);
    }
    magnitude[0] = magnitude[1];
    phase[0] = phase[1];

    if (settings.leads != nullptr) {
        if (LeadCurveFitsRate(settings.leads->sampleRate, settings.sampleRate))
            SubtractLeadCurve(magnitude, phase, half, *settings.leads);
        else
            result.leadCurveRefused = true;
    }
    if (settings.smooth) {
        const double binWidth = settings.sampleRate / n;
        SmoothFractionalOctave(phase, half, kImpedanceSmoothingOctaves, binWidth, work.m_smoothing);
        SmoothFractionalOctave(magnitude, half, kImpedanceSmoothingOctaves, binWidth, work.m_smoothing);
    }
    return result;
}

}  // namespace engine
