#include "engine/impedance/ReferenceContact.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace engine {

namespace {

constexpr double kFullLevel = 0.5;  // the reference's mean is 1 over the sweep's band
constexpr double kBandOctaves = 1.0 / 6.0;
constexpr int kBandMinBins = 8;
// Below 20 Hz the interface's own coupling capacitors roll both channels off (some
// cards put their corner at 10 or 20 Hz: two of them are 25 dB down at 5 Hz), and
// the ratio A/B does not mind, so B is not checked there.
constexpr double kBottomHz = 20.0;
constexpr double kTopHz = 20000.0;   // the top of the impedance display
constexpr double kTopOfRate = 0.45;  // where the converters' filters begin
constexpr int kNoiseBlocks = 64;     // the capture's blocks, of which the quietest quarter is noise

struct Band {
    int first, end;  // bins first .. end - 1
    double sweep;    // B's energy less its noise's (at least 0)
    double noise;    // the noise's energy in the band
    double known;    // the sweep's known energy, up to one gain
};

// Visits the bands of the measured band in rising order; a rest too short
// for a band of its own joins the band before it.
template <class Visit>
void ForEachBand(std::span<const double> b, std::span<const double> reference, int n, double rate, double noisePerBin,
                 Visit visit) {
    const int half = n / 2;
    int first = std::max(1, static_cast<int>(std::ceil(kBottomHz * n / rate)));
    while (first < half && !(reference[first] >= kFullLevel)) ++first;
    const double topHz = std::min(kTopHz, kTopOfRate * rate);
    const int end = std::min(half, static_cast<int>(topHz * n / rate) + 1);
    const double widen = std::exp2(kBandOctaves);
    for (int i = first; i < end;) {
        int j = i;
        double heard = 0, known = 0;
        while (j < end && (j - i < kBandMinBins || j < i * widen || end - j < kBandMinBins)) {
            heard += b[j] * b[j] + b[n - j] * b[n - j];
            known += reference[j] * reference[j] / j;
            ++j;
        }
        const double noise = noisePerBin * (j - i);
        if (known > 0) visit(Band{i, j, std::max(0.0, heard - noise), noise, known});
        i = j;
    }
}

bool BelowNoise(const Band& band) { return band.sweep <= band.noise; }

// What two first-order high-passes at kSharedRollOffCornerHz leave of the energy at `hz`.
double SharedRollOff(double hz) {
    const double pass = hz * hz / (hz * hz + kSharedRollOffCornerHz * kSharedRollOffCornerHz);
    return pass * pass;
}

}  // namespace

double ReferenceNoisePerBin(std::span<const double> samples) {
    const std::size_t length = samples.size(), block = length / kNoiseBlocks;
    if (block < 1) return 0;
    std::array<double, kNoiseBlocks> power{};
    for (int k = 0; k < kNoiseBlocks; ++k) {
        const auto part = samples.subspan(k * block, block);
        const double mean = std::accumulate(part.begin(), part.end(), 0.0) / double(block);
        for (double x : part) power[k] += (x - mean) * (x - mean) / double(block);
    }
    // Not the quietest blocks' mean: a stretch of digital silence (a stream's start) would pull it down.
    const auto quarter = power.begin() + kNoiseBlocks / 4;
    std::nth_element(power.begin(), quarter, power.end());
    return *quarter / double(length);
}

ReferenceContact CheckReferenceContact(std::span<const double> transformB, std::span<const double> reference,
                                       int fftSize, double sampleRate, double noisePerBin) {
    ReferenceContact contact;
    const int n = fftSize;
    if (n < 64 || !(sampleRate > 0) || transformB.size() < std::size_t(n) || reference.size() < std::size_t(n / 2))
        return contact;
    if (!(noisePerBin >= 0) || !std::isfinite(noisePerBin)) noisePerBin = 0;
    const double hzPerBin = sampleRate / n;
    const auto tell = [&contact, hzPerBin](const Band& band) {
        if (contact.fromHz == 0) contact.fromHz = band.first * hzPerBin;
        contact.toHz = band.end * hzPerBin;
    };

    // The strongest band's sweep, among the bands where it stands above the noise.
    double strongest = 0;
    int bands = 0, belowNoise = 0;
    ForEachBand(transformB, reference, n, sampleRate, noisePerBin, [&](const Band& band) {
        ++bands;
        if (BelowNoise(band))
            ++belowNoise;
        else
            strongest = std::max(strongest, band.sweep / band.known);
    });
    if (!std::isfinite(strongest) || bands == 0) return contact;

    if (strongest > 0) {
        const double margin = std::pow(10.0, -kLostContactMarginDb / 10);
        ForEachBand(transformB, reference, n, sampleRate, noisePerBin, [&](const Band& band) {
            const double lowest = strongest * band.known * SharedRollOff(band.first * hzPerBin) * margin;
            if (band.sweep >= lowest || lowest <= band.noise) return;
            contact.lost = true;
            tell(band);
        });
        if (contact.lost) return contact;
    }
    if (2 * belowNoise <= bands) return contact;
    contact.belowNoise = true;
    ForEachBand(transformB, reference, n, sampleRate, noisePerBin, [&](const Band& band) {
        if (BelowNoise(band)) tell(band);
    });
    return contact;
}

}  // namespace engine
