#include "engine/dsp/RealFft.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

// How the transform works: the n real points are treated as n/2 complex points
// z_t = x_2t + i x_2t+1. One n-point bit reversal turns the interleaved array
// into split form (real parts in the first half, imaginary parts in the second)
// in bit-reversed order, which a decimation-in-time complex FFT of n/2 points
// turns into the natural-order spectrum Z. A last pass splits Z into the
// spectrum of the real input; each pair of bins (k, n/2 - k) reads and writes
// the same four elements, so the half-complex result lands in place. The
// inverse runs the mirror image: the pairing pass, a decimation-in-frequency
// FFT (natural order in, bit-reversed out) and the same bit reversal.

namespace engine {

namespace {

constexpr int kMaxBits = 24;
static_assert(RealFftPlan::kMaxSize == 1 << kMaxBits);

int Log2OfPowerOfTwo(int n)
{
    if (n < 1 || n > RealFftPlan::kMaxSize || (n & (n - 1)) != 0)
        return -1;
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

std::uint32_t ReverseBits(std::uint32_t v, int bits)
{
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
    v = (v >> 16) | (v << 16);
    return bits == 0 ? 0 : v >> (32 - bits);
}

// Twiddle tables of one radix-4 stage: w^k, w^2k, w^3k for k < q, w = e^(-2 pi i / 4q).
enum TwiddleTable { kW1Re, kW1Im, kW2Re, kW2Im, kW3Re, kW3Im, kTwiddleTables };

} // namespace

RealFftPlan::RealFftPlan(int n) : m_n(n), m_half(n / 2), m_bits(Log2OfPowerOfTwo(n))
{
    const int complexBits = m_bits - 1;
    int quarter = complexBits % 2 == 1 ? 2 : 1;   // an odd count of radix-2 levels starts with one radix-2 pass
    for (; complexBits >= 2 && 4 * quarter <= m_half; quarter *= 4) {
        m_stages.push_back({quarter, m_twiddles.size()});
        const double step = -2.0 * std::numbers::pi / (4.0 * quarter);
        m_twiddles.resize(m_twiddles.size() + kTwiddleTables * quarter);
        double* w = m_twiddles.data() + m_stages.back().twiddles;
        for (int k = 0; k < quarter; ++k) {
            for (int j = 1; j <= 3; ++j) {
                w[(2 * j - 2) * quarter + k] = std::cos(step * j * k);
                w[(2 * j - 1) * quarter + k] = std::sin(step * j * k);
            }
        }
    }
    const int quarterN = std::max(n / 4, 1);
    m_realCos.resize(quarterN);
    m_realSin.resize(quarterN);
    for (int k = 0; k < quarterN; ++k) {
        m_realCos[k] = std::cos(2.0 * std::numbers::pi * k / n);
        m_realSin[k] = std::sin(2.0 * std::numbers::pi * k / n);
    }
}

const RealFftPlan* RealFftPlan::ForSize(int n)
{
    const int bits = Log2OfPowerOfTwo(n);
    if (bits < 0)
        return nullptr;
    struct Cache {
        std::array<std::atomic<const RealFftPlan*>, kMaxBits + 1> ready{};
        std::array<std::unique_ptr<RealFftPlan>, kMaxBits + 1> owned;
        std::mutex building;
    };
    static Cache cache;
    if (const RealFftPlan* plan = cache.ready[bits].load(std::memory_order_acquire))
        return plan;
    std::lock_guard lock(cache.building);
    if (!cache.owned[bits]) {
        cache.owned[bits] = std::make_unique<RealFftPlan>(n);
        cache.ready[bits].store(cache.owned[bits].get(), std::memory_order_release);
    }
    return cache.owned[bits].get();
}

// Reverses the bits of every index of the n-point array. The index is split
// into a high part, a middle part and a low part of `edge` bits; the elements
// sharing a middle part form a small tile whose rows are contiguous, and a tile
// is exchanged with the tile of the reversed middle part through two buffers,
// so the array is read and written row by row instead of element by element.
void RealFftPlan::BitReverse(double* data) const
{
    const int edge = std::min(3, m_bits / 2);
    const int middleBits = m_bits - 2 * edge;
    const int side = 1 << edge;
    const int highShift = middleBits + edge;
    std::array<int, 8> reversedEdge{};
    for (int i = 0; i < side; ++i)
        reversedEdge[i] = static_cast<int>(ReverseBits(i, edge));

    std::array<double, 64> tileA;
    std::array<double, 64> tileB;
    const int middles = 1 << middleBits;
    for (int middle = 0; middle < middles; ++middle) {
        const int partner = static_cast<int>(ReverseBits(middle, middleBits));
        if (partner < middle)
            continue;
        const std::size_t baseA = static_cast<std::size_t>(middle) << edge;
        const std::size_t baseB = static_cast<std::size_t>(partner) << edge;
        for (int row = 0; row < side; ++row) {
            const std::size_t rowStart = static_cast<std::size_t>(row) << highShift;
            for (int col = 0; col < side; ++col) {
                tileA[row * side + col] = data[rowStart + baseA + col];
                tileB[row * side + col] = data[rowStart + baseB + col];
            }
        }
        for (int row = 0; row < side; ++row) {
            const std::size_t rowStart = static_cast<std::size_t>(row) << highShift;
            for (int col = 0; col < side; ++col) {
                const int from = reversedEdge[col] * side + reversedEdge[row];
                data[rowStart + baseB + col] = tileA[from];
                data[rowStart + baseA + col] = tileB[from];
            }
        }
    }
}

// Length-2 butterflies on neighbouring points: the first pass of the forward
// transform or the last of the inverse when log2(n/2) is odd.
template <bool Inverse>
void RealFftPlan::RadixTwoPass(double* re, double* im) const
{
    for (int k = 0; k < m_half; k += 2) {
        const double ar = re[k], ai = im[k], br = re[k + 1], bi = im[k + 1];
        re[k] = ar + br;
        im[k] = ai + bi;
        re[k + 1] = ar - br;
        im[k + 1] = ai - bi;
    }
}

// One radix-4 pass over every block of 4q points. Forward: decimation in time,
// combining the four q-point transforms of a block (bit-reversed order: the
// residues 0, 2, 1, 3). Inverse: decimation in frequency with the conjugate
// kernel, splitting a block into its four q-point parts in that order.
template <bool Inverse>
void RealFftPlan::RadixFourPass(double* re, double* im, const Stage& stage) const
{
    const int q = stage.quarter;
    const double* __restrict w1r = m_twiddles.data() + stage.twiddles + kW1Re * q;
    const double* __restrict w1i = m_twiddles.data() + stage.twiddles + kW1Im * q;
    const double* __restrict w2r = m_twiddles.data() + stage.twiddles + kW2Re * q;
    const double* __restrict w2i = m_twiddles.data() + stage.twiddles + kW2Im * q;
    const double* __restrict w3r = m_twiddles.data() + stage.twiddles + kW3Re * q;
    const double* __restrict w3i = m_twiddles.data() + stage.twiddles + kW3Im * q;
    for (int base = 0; base < m_half; base += 4 * q) {
        double* __restrict r0 = re + base;
        double* __restrict r1 = r0 + q;
        double* __restrict r2 = r1 + q;
        double* __restrict r3 = r2 + q;
        double* __restrict i0 = im + base;
        double* __restrict i1 = i0 + q;
        double* __restrict i2 = i1 + q;
        double* __restrict i3 = i2 + q;
        for (int k = 0; k < q; ++k) {
            if constexpr (!Inverse) {
                const double ar = r0[k], ai = i0[k];
                const double br = w2r[k] * r1[k] - w2i[k] * i1[k];
                const double bi = w2r[k] * i1[k] + w2i[k] * r1[k];
                const double cr = w1r[k] * r2[k] - w1i[k] * i2[k];
                const double ci = w1r[k] * i2[k] + w1i[k] * r2[k];
                const double dr = w3r[k] * r3[k] - w3i[k] * i3[k];
                const double di = w3r[k] * i3[k] + w3i[k] * r3[k];
                const double t0r = ar + br, t0i = ai + bi, t1r = ar - br, t1i = ai - bi;
                const double t2r = cr + dr, t2i = ci + di, t3r = cr - dr, t3i = ci - di;
                r0[k] = t0r + t2r;
                i0[k] = t0i + t2i;
                r2[k] = t0r - t2r;
                i2[k] = t0i - t2i;
                r1[k] = t1r + t3i;
                i1[k] = t1i - t3r;
                r3[k] = t1r - t3i;
                i3[k] = t1i + t3r;
            } else {
                const double ar = r0[k], ai = i0[k], br = r1[k], bi = i1[k];
                const double cr = r2[k], ci = i2[k], dr = r3[k], di = i3[k];
                const double t0r = ar + cr, t0i = ai + ci, t1r = ar - cr, t1i = ai - ci;
                const double t2r = br + dr, t2i = bi + di, t3r = br - dr, t3i = bi - di;
                const double y1r = t1r - t3i, y1i = t1i + t3r;   // t1 + i t3
                const double y2r = t0r - t2r, y2i = t0i - t2i;
                const double y3r = t1r + t3i, y3i = t1i - t3r;   // t1 - i t3
                r0[k] = t0r + t2r;
                i0[k] = t0i + t2i;
                r1[k] = w2r[k] * y2r + w2i[k] * y2i;
                i1[k] = w2r[k] * y2i - w2i[k] * y2r;
                r2[k] = w1r[k] * y1r + w1i[k] * y1i;
                i2[k] = w1r[k] * y1i - w1i[k] * y1r;
                r3[k] = w3r[k] * y3r + w3i[k] * y3i;
                i3[k] = w3r[k] * y3i - w3i[k] * y3r;
            }
        }
    }
}

void RealFftPlan::ComplexForward(double* re, double* im) const
{
    if ((m_bits - 1) % 2 == 1)
        RadixTwoPass<false>(re, im);
    for (const Stage& stage : m_stages)
        RadixFourPass<false>(re, im, stage);
}

void RealFftPlan::ComplexInverse(double* re, double* im) const
{
    for (auto stage = m_stages.rbegin(); stage != m_stages.rend(); ++stage)
        RadixFourPass<true>(re, im, *stage);
    if ((m_bits - 1) % 2 == 1)
        RadixTwoPass<true>(re, im);
}

// From Z (split form, natural order) to the scaled half-complex spectrum X.
// With a = Z_k and b = conj(Z_(M-k)), M = n/2: the even samples' spectrum is
// E = (a + b) / 2, the odd samples' O = (a - b) / 2i, and
// X_k = E + w^k O, X_(M-k) = conj(E - w^k O), w = e^(-2 pi i / n).
void RealFftPlan::SplitToHalfComplex(double* x) const
{
    const int m = m_half;
    const double scale = 1.0 / m_n;
    const double half = 0.5 * scale;
    const double z0r = x[0], z0i = x[m];
    x[0] = (z0r + z0i) * scale;
    x[m] = (z0r - z0i) * scale;
    if (m < 2)
        return;
    const double* __restrict c = m_realCos.data();
    const double* __restrict s = m_realSin.data();
    for (int k = 1; k < m / 2; ++k) {
        const double ar = x[k], ai = x[m + k];
        const double br = x[m - k], bi = -x[m_n - k];
        const double er = (ar + br) * half, ei = (ai + bi) * half;
        const double orr = (ai - bi) * half, oi = (br - ar) * half;
        const double pr = c[k] * orr + s[k] * oi;
        const double pi = c[k] * oi - s[k] * orr;
        x[k] = er + pr;
        x[m_n - k] = ei + pi;
        x[m - k] = er - pr;
        x[m + k] = pi - ei;
    }
    x[m / 2] *= scale;
    x[m + m / 2] *= -scale;
}

// The inverse of SplitToHalfComplex without the scaling: Z_k = E + i O with
// E = X_k + conj(X_(M-k)) and O = (X_k - conj(X_(M-k))) conj(w^k).
void RealFftPlan::HalfComplexToSplit(double* x) const
{
    const int m = m_half;
    const double x0 = x[0], xm = x[m];
    x[0] = x0 + xm;
    x[m] = x0 - xm;
    if (m < 2)
        return;
    const double* __restrict c = m_realCos.data();
    const double* __restrict s = m_realSin.data();
    for (int k = 1; k < m / 2; ++k) {
        const double xr = x[k], xi = x[m_n - k];
        const double yr = x[m - k], yi = x[m + k];
        const double er = xr + yr, ei = xi - yi;
        const double dr = xr - yr, di = xi + yi;
        const double orr = dr * c[k] - di * s[k];
        const double oi = dr * s[k] + di * c[k];
        x[k] = er - oi;
        x[m + k] = ei + orr;
        x[m - k] = er + oi;
        x[m_n - k] = orr - ei;
    }
    x[m / 2] *= 2.0;
    x[m + m / 2] *= -2.0;
}

void RealFftPlan::Forward(double* data) const
{
    if (m_n < 2)
        return;
    BitReverse(data);
    ComplexForward(data, data + m_half);
    SplitToHalfComplex(data);
}

void RealFftPlan::Inverse(double* data) const
{
    if (m_n < 2)
        return;
    HalfComplexToSplit(data);
    ComplexInverse(data, data + m_half);
    BitReverse(data);
}

bool RealFft(double* data, int n)
{
    const RealFftPlan* plan = RealFftPlan::ForSize(n);
    if (plan == nullptr)
        return false;
    plan->Forward(data);
    return true;
}

bool InverseRealFft(double* data, int n)
{
    const RealFftPlan* plan = RealFftPlan::ForSize(n);
    if (plan == nullptr)
        return false;
    plan->Inverse(data);
    return true;
}

} // namespace engine
