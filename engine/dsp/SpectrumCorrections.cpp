/*
 * Builds and caches the per-bin spectrum gain table. Prepare turns the FFT size, sample rate and
 * curve states into a Key. It calls Rebuild only when that key differs from the one cached, or
 * nothing is cached yet.
 */
#include "engine/dsp/SpectrumCorrections.h"

#include <cmath>

namespace engine {

namespace {

constexpr int kMaxBins = 65536;
constexpr double kTiltUnityHz = 60.5;

bool Applies(const DbCurveInput& curve, bool sysCalPending) {
    return curve.loaded && curve.used && curve.evaluate != nullptr && !sysCalPending;
}

// 1 / 10^(dB / 20) of the curve at a frequency; a value that is not finite counts as 0 dB.
double CurveGain(const DbCurveInput& curve, double frequency) {
    const float db = curve.evaluate(curve.context, static_cast<float>(std::log10(frequency)));
    // A curve value of +6 dB gives about 2, which halves that bin's gain.
    return 1.0 / SafeDivisor(std::pow(10.0, db / 20.0));
}

}  // namespace

SpectrumGains::SpectrumGains() { m_gain.reserve(kMaxBins); }

const double* SpectrumGains::Prepare(int fftSize, double sampleRate, const DbCurveInput& mic, const DbCurveInput& house,
                                     bool sysCalPending) {
    Key key;
    key.fftSize = fftSize;
    key.sampleRate = sampleRate;
    key.micActive = Applies(mic, sysCalPending);
    key.houseActive = Applies(house, sysCalPending);
    // Revision and context enter the key only for an active curve, so changes to an inactive curve
    // never force a rebuild.
    if (key.micActive) {
        key.micRevision = mic.revision;
        key.micContext = mic.context;
    }
    if (key.houseActive) {
        key.houseRevision = house.revision;
        key.houseContext = house.context;
    }
    if (!m_valid || !(key == m_key)) Rebuild(key, mic, house);
    return m_gain.data();
}

void SpectrumGains::Rebuild(const Key& key, const DbCurveInput& mic, const DbCurveInput& house) {
    const int bins = key.fftSize / 2;
    m_gain.resize(bins);
    const double binWidth = key.sampleRate / key.fftSize;
    if (bins > 0) m_gain[0] = 0.0;  // the tilt removes DC
    for (int i = 1; i < bins; ++i) {
        const double frequency = i * binWidth;
        // A bin at 242 Hz gets sqrt(4) = 2 (+6 dB) before the curves, and 60.5 Hz gets 1.
        double gain = std::sqrt(frequency / kTiltUnityHz);
        if (key.micActive) gain *= CurveGain(mic, frequency);
        if (key.houseActive) gain *= CurveGain(house, frequency);
        m_gain[i] = gain;
    }
    m_key = key;
    m_valid = true;
}

}  // namespace engine
