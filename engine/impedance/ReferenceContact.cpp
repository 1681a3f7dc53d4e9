#include "engine/impedance/ReferenceContact.h"

#include <algorithm>
#include <cmath>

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

struct Band {
    int first, end;  // bins first .. end - 1
    double ratio;    // B's energy over the sweep's known energy
};

// Visits the bands of the measured band in rising order; a rest too short
// for a band of its own joins the band before it.
template <class Visit>
void ForEachBand(std::span<const double> b, std::span<const double> reference, int n, double rate, Visit visit) {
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
        if (known > 0) visit(Band{i, j, heard / known});
        i = j;
    }
}

}  // namespace

ReferenceContact CheckReferenceContact(std::span<const double> transformB, std::span<const double> reference,
                                       int fftSize, double sampleRate) {
    ReferenceContact contact;
    const int n = fftSize;
    if (n < 64 || !(sampleRate > 0) || transformB.size() < std::size_t(n) || reference.size() < std::size_t(n / 2))
        return contact;
    double strongest = 0;
    ForEachBand(transformB, reference, n, sampleRate, [&](const Band& band) {
        if (band.ratio > strongest) strongest = band.ratio;
    });
    if (!(strongest > 0) || !std::isfinite(strongest)) return contact;
    const double floor = strongest * std::pow(10.0, -kLostContactMarginDb / 10);
    const double hzPerBin = sampleRate / n;
    ForEachBand(transformB, reference, n, sampleRate, [&](const Band& band) {
        if (band.ratio >= floor) return;
        if (!contact.lost) contact.fromHz = band.first * hzPerBin;
        contact.lost = true;
        contact.toHz = band.end * hzPerBin;
    });
    return contact;
}

}  // namespace engine
