/*
 * Checks RealFft and InverseRealFft against long-double references in the half-complex layout.
 * Slot k holds the real part of bin k for k = 0 … n/2, and slot n − k holds the imaginary part of
 * bins 1 … n/2 − 1, all scaled by 1/n. The direct DFT covers sizes up to 256, and a radix-2 FFT
 * covers larger ones. Each compiled kernel variant is also run directly on its own tables over a
 * buffer offset by one double. Sizes that are not a power of two must be refused, leaving the data
 * as it was.
 */
#include "engine/dsp/FftBuffer.h"
#include "engine/dsp/RealFft.h"
#include "engine/dsp/RealFftKernels.h"
#include "engine/dsp/RealFftTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace {

using engine::InverseRealFft;
using engine::RealFft;

// Each size gets its own fixed seed, so a failure can be reproduced.
std::vector<double> RandomSignal(int n, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> x(n);
    for (double& v : x) v = value(random);
    return x;
}

// The direct DFT in the half-complex layout, scaled by 1/n.
std::vector<double> DirectDft(const std::vector<double>& x) {
    const int n = static_cast<int>(x.size());
    std::vector<double> out(n, 0.0);
    for (int k = 0; k <= n / 2; ++k) {
        long double re = 0, im = 0;
        for (int t = 0; t < n; ++t) {
            // Reducing k·t modulo n keeps the angle within one turn, so cos and sin keep full
            // precision. The cast to long keeps k·t from overflowing int.
            const long double angle = -2.0L * std::numbers::pi_v<long double> * ((static_cast<long>(k) * t) % n) / n;
            re += x[t] * std::cos(angle);
            im += x[t] * std::sin(angle);
        }
        out[k] = static_cast<double>(re / n);
        // For real input the imaginary parts of bin 0 and bin n/2 are always zero. Leaving them
        // out is what lets n values hold the spectrum.
        if (k > 0 && k < n / 2) out[n - k] = static_cast<double>(im / n);
    }
    return out;
}

// The spectrum of x in the half-complex layout, scaled by 1/n, from a
// radix-2 FFT in long double: a reference for sizes too large for DirectDft.
std::vector<double> ReferenceFft(const std::vector<double>& x) {
    using Complex = std::complex<long double>;
    const std::size_t n = x.size();
    std::vector<Complex> z(x.begin(), x.end());
    // Bit-reversal permutation. j is i with its bits reversed, advanced by adding one from the top
    // bit down. Swapping only when i < j moves each pair exactly once.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(z[i], z[j]);
    }
    // Butterfly passes with span 2, 4, … n. One twiddle factor w per k serves every block of that
    // span.
    for (std::size_t span = 2; span <= n; span *= 2) {
        for (std::size_t k = 0; k < span / 2; ++k) {
            const long double angle = -2.0L * std::numbers::pi_v<long double> * k / span;
            const Complex w(std::cos(angle), std::sin(angle));
            for (std::size_t base = 0; base < n; base += span) {
                const Complex a = z[base + k], b = z[base + k + span / 2] * w;
                z[base + k] = a + b;
                z[base + k + span / 2] = a - b;
            }
        }
    }
    std::vector<double> out(n);
    for (std::size_t k = 0; k <= n / 2; ++k) {
        out[k] = static_cast<double>(z[k].real() / n);
        if (k > 0 && k < n / 2) out[n - k] = static_cast<double>(z[k].imag() / n);
    }
    return out;
}

TEST(RealFft, MatchesDirectDftForEverySizeUpTo256) {
    // n = 1 is included: a single value is its own DC bin.
    for (int n = 1; n <= 256; n *= 2) {
        std::vector<double> x = RandomSignal(n, 1234u + n);
        const std::vector<double> expected = DirectDft(x);
        ASSERT_TRUE(RealFft(x.data(), n));
        for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], expected[i], 1e-12) << "n = " << n << ", element " << i;
    }
}

TEST(RealFft, InverseReturnsTheInput) {
    for (int n = 2; n <= 65536; n *= 2) {
        const std::vector<double> original = RandomSignal(n, 99u + n);
        std::vector<double> x = original;
        ASSERT_TRUE(RealFft(x.data(), n));
        ASSERT_TRUE(InverseRealFft(x.data(), n));
        double worst = 0.0;
        for (int i = 0; i < n; ++i) worst = std::max(worst, std::abs(x[i] - original[i]));
        // The forward transform carries the 1/n scale and the inverse is the plain sum, so a round
        // trip should return the input.
        EXPECT_LT(worst, 1e-12) << "n = " << n;
    }
}

TEST(RealFft, InverseFollowsTheCosineSeries) {
    for (int n : {16, 128}) {
        std::vector<double> spectrum = RandomSignal(n, 7u);
        std::vector<double> x = spectrum;
        ASSERT_TRUE(InverseRealFft(x.data(), n));
        for (int t = 0; t < n; ++t) {
            // The inverse is the unscaled cosine series. The Nyquist bin contributes cos(πt) = ±1,
            // and each bin 1 … n/2 − 1 counts twice for its mirrored partner.
            double expected = spectrum[0] + (t % 2 == 0 ? 1 : -1) * spectrum[n / 2];
            for (int k = 1; k < n / 2; ++k) {
                const double angle = 2.0 * std::numbers::pi * ((k * t) % n) / n;
                expected += 2.0 * (spectrum[k] * std::cos(angle) - spectrum[n - k] * std::sin(angle));
            }
            EXPECT_NEAR(x[t], expected, 1e-12) << "n = " << n << ", t = " << t;
        }
    }
}

TEST(RealFft, PutsPureTonesInTheirBins) {
    const int n = 64;
    std::vector<double> sine(n), cosine(n), ones(n, 1.0);
    for (int t = 0; t < n; ++t) {
        sine[t] = std::sin(2.0 * std::numbers::pi * 4 * t / n);
        cosine[t] = std::cos(2.0 * std::numbers::pi * 4 * t / n);
    }
    RealFft(sine.data(), n);
    RealFft(cosine.data(), n);
    RealFft(ones.data(), n);
    for (int i = 0; i < n; ++i) {
        // With the 1/n scale, a unit tone splits its amplitude between bins 4 and 60. The sine
        // lands as imaginary part −0.5 in slot 60, the cosine as real part 0.5 in slot 4, and the
        // constant as DC 1.
        EXPECT_NEAR(sine[i], i == 60 ? -0.5 : 0.0, 1e-15) << i;
        EXPECT_NEAR(cosine[i], i == 4 ? 0.5 : 0.0, 1e-15) << i;
        EXPECT_NEAR(ones[i], i == 0 ? 1.0 : 0.0, 1e-15) << i;
    }
}

// Each compiled variant of the radix passes (the plan runs only the widest the
// processor has), at every size where they take over: each size has its own
// mix of radix-8 and radix-4 passes and its own tile count. Data one double
// past a cache line shows that no pass relies on aligned loads.
TEST(RealFft, EveryVariantMatchesTheReferenceAndInvertsAtEverySize) {
    // The baseline kernels are always tested. The AVX2 kernels are tested only when
    // Avx2RealFftKernels returns them.
    std::vector<std::pair<const char*, const engine::RealFftKernels*>> variants{
        {"baseline", &engine::kBaselineRealFftKernels}};
    if (const engine::RealFftKernels* avx2 = engine::Avx2RealFftKernels()) variants.emplace_back("avx2", avx2);
    for (const auto& [name, kernels] : variants) {
        for (int n = engine::RealFftTables::kSmallestSize; n <= 1 << 17; n *= 2) {
            // The tables are built for this size and this variant's lane count.
            const engine::RealFftTables tables(n, kernels->lanes);
            const std::vector<double> original = RandomSignal(n, 5u + n);
            const std::vector<double> expected = ReferenceFft(original);
            engine::FftBuffer storage(n + 1);
            double* x = storage.data() + 1;
            std::copy(original.begin(), original.end(), x);

            kernels->forward(tables.View(), x);
            double worst = 0.0;
            for (int i = 0; i < n; ++i) worst = std::max(worst, std::abs(x[i] - expected[i]));
            EXPECT_LT(worst, 1e-15) << name << ", n = " << n;

            kernels->inverse(tables.View(), x);
            worst = 0.0;
            for (int i = 0; i < n; ++i) worst = std::max(worst, std::abs(x[i] - original[i]));
            // The round trip through two transforms gets a looser bound than the forward pass
            // alone.
            EXPECT_LT(worst, 1e-13) << name << ", n = " << n;
        }
    }
}

TEST(RealFft, RefusesSizesThatAreNotPowersOfTwo) {
    std::vector<double> x{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    const std::vector<double> original = x;
    EXPECT_FALSE(RealFft(x.data(), 6));
    EXPECT_FALSE(InverseRealFft(x.data(), 0));
    // Both calls refuse their size, 6 and 0, and x stays as it was.
    EXPECT_EQ(x, original);
}

}  // namespace
