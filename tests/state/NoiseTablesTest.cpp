/*
 * Tests the white and pink noise tables that CAppState fills from a seed given to its constructor,
 * and the single pink filter step. The white table is checked for range and RMS, and tables are
 * compared across seeds and builds. The pink table's slope is measured with a local averaged
 * periodogram that runs its own radix-2 FFT over Hann-windowed segments.
 */
#include "state/AppState.h"
#include "state/NoiseTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

// Power per bin, averaged over Hann-windowed segments of `n` samples.
std::vector<double> averagedPeriodogram(std::span<const double> signal, std::size_t n) {
    // One power value per bin below half the segment length. `n` has to be a power of two for the
    // transform below. Samples that do not fill a whole segment are dropped; if the signal is
    // shorter than `n`, no segment runs and all bins stay zero.
    std::vector<double> power(n / 2, 0.0);
    std::vector<std::complex<double>> x(n);
    const std::size_t segments = signal.size() / n;
    for (std::size_t s = 0; s < segments; ++s) {
        for (std::size_t i = 0; i < n; ++i)
            x[i] = signal[s * n + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n));
        // For each i, j is i with its bits reversed, built by adding one from the top bit down.
        // Swapping only when i < j exchanges each pair once.
        for (std::size_t i = 1, j = 0; i < n; ++i) {  // bit reversal, then radix-2 butterflies
            std::size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(x[i], x[j]);
        }
        // Each pass merges transforms of length len/2 into length len, with wk the twiddle factor
        // rotating by w per butterfly.
        for (std::size_t len = 2; len <= n; len <<= 1) {
            const auto w = std::polar(1.0, -2 * std::numbers::pi / len);
            for (std::size_t i = 0; i < n; i += len) {
                std::complex<double> wk = 1;
                for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                    const auto u = x[i + k], v = x[i + k + len / 2] * wk;
                    x[i + k] = u + v;
                    x[i + k + len / 2] = u - v;
                }
            }
        }
        // Dividing by the segment count averages the segments. The window's gain is not removed,
        // which does not matter because only band ratios are compared.
        for (std::size_t k = 0; k < n / 2; ++k) power[k] += std::norm(x[k]) / segments;
    }
    return power;
}

TEST(NoiseTables, WhiteNoiseIsUniformOverTheFullScale) {
    const auto app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 12345u);
    const auto& white = app->m_whiteNoise;
    const auto [low, high] = std::minmax_element(white.begin(), white.end());
    // Both ends must lie within and close to ±1, so the whole scale is used. A uniform value on
    // [-1, 1] has an RMS of 1/√3 ≈ 0.577.
    EXPECT_GE(*low, -1.0000306);
    EXPECT_LE(*high, 0.99997);
    EXPECT_LT(*low, -0.9999);
    EXPECT_GT(*high, 0.9999);
    const double rms = std::sqrt(std::inner_product(white.begin(), white.end(), white.begin(), 0.0) / white.size());
    EXPECT_NEAR(rms, 0.577, 0.002);
}

// The tables depend only on the seed: the same seed gives the same tables in both builds, and
// another seed gives another table.
TEST(NoiseTables, OneSeedMakesOneTable) {
    const auto a = std::make_unique<CAppState>(appstate::kQuorvixBuild, 7u);
    const auto b = std::make_unique<CAppState>(appstate::kKelbBuild, 7u);
    const auto c = std::make_unique<CAppState>(appstate::kQuorvixBuild, 8u);
    EXPECT_TRUE(a->m_whiteNoise == b->m_whiteNoise);
    EXPECT_TRUE(a->m_pinkNoise == b->m_pinkNoise);
    EXPECT_FALSE(a->m_whiteNoise == c->m_whiteNoise);
}

// An impulse followed by zeros, fed through the seven-value state, must give these first three
// outputs.
TEST(NoiseTables, PinkFilterImpulseResponse) {
    std::array<double, 7> state{};
    EXPECT_NEAR(appstate::PinkFilterStep(state, 1.0), 1.6471856, 1e-9);
    EXPECT_NEAR(appstate::PinkFilterStep(state, 0.0), 0.9700666, 1e-7);
    EXPECT_NEAR(appstate::PinkFilterStep(state, 0.0), 0.6584648, 1e-6);  // b6 has done its share
}

// With power per hertz falling as 1/f, each octave band, twice as wide as the one below, holds
// equal power. The seven bands from 125 Hz to 8 kHz run from centre/√2 to centre·√2; for 125 Hz
// that is about 88.4 to 176.8 Hz, with bins 10.77 Hz wide. Each band must lie within 0.5 dB of
// their mean.
TEST(NoiseTables, PinkNoiseFallsThreeDecibelsPerOctave) {
    const auto app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 4242u);
    const std::size_t n = 4096;
    const double binHz = 44100.0 / n;
    const auto power = averagedPeriodogram(app->m_pinkNoise, n);

    // Equal power in every octave band from 125 Hz to 8 kHz.
    std::vector<double> bandDb;
    for (double centre = 125; centre <= 8000; centre *= 2) {
        double sum = 0;
        for (std::size_t k = 1; k < power.size(); ++k)
            if (k * binHz >= centre / std::numbers::sqrt2 && k * binHz < centre * std::numbers::sqrt2) sum += power[k];
        bandDb.push_back(10 * std::log10(sum));
    }
    const double mean = std::accumulate(bandDb.begin(), bandDb.end(), 0.0) / bandDb.size();
    for (std::size_t i = 0; i < bandDb.size(); ++i) EXPECT_NEAR(bandDb[i], mean, 0.5) << "octave band " << i;
}

}  // namespace
