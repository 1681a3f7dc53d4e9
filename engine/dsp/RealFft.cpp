#include "engine/dsp/RealFft.h"

#include "engine/dsp/VectorMath.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <numbers>

// How the transform works: the n real points are treated as n/2 complex points
// z_t = x_2t + i x_2t+1. One n-point bit reversal turns the interleaved array
// into split form (real parts in the first half, imaginary parts in the second)
// in bit-reversed order, ready for a decimation-in-time complex FFT of n/2
// points; its first two or three radix-2 levels run on the small tiles of the
// bit reversal while they are in registers, the rest are radix-4 passes. A last
// pass splits the natural-order spectrum Z into the spectrum of the real
// input: each pair of bins (k, n/2 - k) reads and writes the same four
// elements, so the half-complex result lands in place. The inverse runs the
// mirror image: the pairing pass, decimation-in-frequency radix-4 passes
// (natural order in, bit-reversed out) and the bit reversal with the last
// levels. Sizes up to 32 use the direct transform.

namespace engine {

namespace {

constexpr int kMaxBits = 24;
static_assert(RealFftPlan::kMaxSize == 1 << kMaxBits);
constexpr int kTileBits = 3;  // bit-reversal tiles of 8 x 8 elements
constexpr int kTileSide = 1 << kTileBits;
constexpr int kSmallestFastBits = 2 * kTileBits;
constexpr double kRootHalf = 0.70710678118654752440;

int Log2OfPowerOfTwo(int n) {
    if (n < 1 || n > RealFftPlan::kMaxSize || (n & (n - 1)) != 0) return -1;
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

std::uint32_t ReverseBits(std::uint32_t v, int bits) {
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
    v = (v >> 16) | (v << 16);
    return bits == 0 ? 0 : v >> (32 - bits);
}

// Twiddle tables of one radix-4 stage: w^k, w^2k, w^3k for k < q, w = e^(-2 pi i / 4q).
enum TwiddleTable { kW1Re, kW1Im, kW2Re, kW2Im, kW3Re, kW3Im, kTwiddleTables };

template <class V>
struct Twiddles {
    V w1r, w1i, w2r, w2i, w3r, w3i;
};

// One radix-4 butterfly on the points (0, q, 2q, 3q) of a block.
// Forward, decimation in time: the four inputs are the transforms of the
// residues 0, 2, 1, 3 (bit-reversed order), multiplied by w^0, w^2k, w^k, w^3k.
// Inverse, decimation in frequency with the conjugate kernel: the outputs for
// the residues 0, 2, 1, 3, multiplied by the conjugate twiddles.
template <bool Inverse, bool Twiddled, class V>
inline void Butterfly4(V& r0, V& i0, V& r1, V& i1, V& r2, V& i2, V& r3, V& i3, const Twiddles<V>& w) {
    if constexpr (!Inverse) {
        V br = r1, bi = i1, cr = r2, ci = i2, dr = r3, di = i3;
        if constexpr (Twiddled) {
            br = w.w2r * r1 - w.w2i * i1;
            bi = w.w2r * i1 + w.w2i * r1;
            cr = w.w1r * r2 - w.w1i * i2;
            ci = w.w1r * i2 + w.w1i * r2;
            dr = w.w3r * r3 - w.w3i * i3;
            di = w.w3r * i3 + w.w3i * r3;
        }
        const V t0r = r0 + br, t0i = i0 + bi, t1r = r0 - br, t1i = i0 - bi;
        const V t2r = cr + dr, t2i = ci + di, t3r = cr - dr, t3i = ci - di;
        r0 = t0r + t2r;
        i0 = t0i + t2i;
        r2 = t0r - t2r;
        i2 = t0i - t2i;
        r1 = t1r + t3i;  // t1 - i t3
        i1 = t1i - t3r;
        r3 = t1r - t3i;  // t1 + i t3
        i3 = t1i + t3r;
    } else {
        const V t0r = r0 + r2, t0i = i0 + i2, t1r = r0 - r2, t1i = i0 - i2;
        const V t2r = r1 + r3, t2i = i1 + i3, t3r = r1 - r3, t3i = i1 - i3;
        const V y1r = t1r - t3i, y1i = t1i + t3r;  // t1 + i t3
        const V y2r = t0r - t2r, y2i = t0i - t2i;
        const V y3r = t1r + t3i, y3i = t1i - t3r;  // t1 - i t3
        r0 = t0r + t2r;
        i0 = t0i + t2i;
        if constexpr (Twiddled) {
            r1 = w.w2r * y2r + w.w2i * y2i;
            i1 = w.w2r * y2i - w.w2i * y2r;
            r2 = w.w1r * y1r + w.w1i * y1i;
            i2 = w.w1r * y1i - w.w1i * y1r;
            r3 = w.w3r * y3r + w.w3i * y3i;
            i3 = w.w3r * y3i - w.w3i * y3r;
        } else {
            r1 = y2r;
            i1 = y2i;
            r2 = y1r;
            i2 = y1i;
            r3 = y3r;
            i3 = y3i;
        }
    }
}

template <class V>
void Butterfly2(V& r0, V& i0, V& r1, V& i1) {
    const V ar = r0, ai = i0;
    r0 = ar + r1;
    i0 = ai + i1;
    r1 = ar - r1;
    i1 = ai - i1;
}

// The first (forward) or last (inverse) levels of the complex transform on one
// group of 8 neighbouring points: two 4-point transforms, or one 8-point
// transform when the level count is odd.
template <bool Inverse, class V>
void SmallTransforms(V* re, V* im, int levels) {
    const Twiddles<V> none{};
    if (levels == 2) {
        Butterfly4<Inverse, false>(re[0], im[0], re[1], im[1], re[2], im[2], re[3], im[3], none);
        Butterfly4<Inverse, false>(re[4], im[4], re[5], im[5], re[6], im[6], re[7], im[7], none);
        return;
    }
    const V root = V{} + kRootHalf, zero = V{}, one = V{} + 1.0;
    const Twiddles<V> eighth{root, -root, zero, -one, -root, -root};
    if constexpr (!Inverse) {
        for (int k = 0; k < 8; k += 2) Butterfly2(re[k], im[k], re[k + 1], im[k + 1]);
    }
    Butterfly4<Inverse, false>(re[0], im[0], re[2], im[2], re[4], im[4], re[6], im[6], none);
    Butterfly4<Inverse, true>(re[1], im[1], re[3], im[3], re[5], im[5], re[7], im[7], eighth);
    if constexpr (Inverse) {
        for (int k = 0; k < 8; k += 2) Butterfly2(re[k], im[k], re[k + 1], im[k + 1]);
    }
}

}  // namespace

RealFftPlan::RealFftPlan(int n) : m_n(n), m_half(n / 2), m_bits(Log2OfPowerOfTwo(n)) {
    if (m_bits < kSmallestFastBits) {
        m_cos.resize(n);
        m_sin.resize(n);
        for (int k = 0; k < n; ++k) {
            m_cos[k] = std::cos(2.0 * std::numbers::pi * k / n);
            m_sin[k] = std::sin(2.0 * std::numbers::pi * k / n);
        }
        return;
    }
    const int complexBits = m_bits - 1;
    m_smallLevels = complexBits % 2 == 1 ? 3 : 2;  // leaves an even count of levels for radix 4
    for (int quarter = 1 << m_smallLevels; 4 * quarter <= m_half; quarter *= 4) {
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
    m_cos.resize(n / 4);
    m_sin.resize(n / 4);
    for (int k = 0; k < n / 4; ++k) {
        m_cos[k] = std::cos(2.0 * std::numbers::pi * k / n);
        m_sin[k] = std::sin(2.0 * std::numbers::pi * k / n);
    }
}

const RealFftPlan* RealFftPlan::ForSize(int n) {
    const int bits = Log2OfPowerOfTwo(n);
    if (bits < 0) return nullptr;
    struct Cache {
        std::array<std::atomic<const RealFftPlan*>, kMaxBits + 1> ready{};
        std::array<std::unique_ptr<RealFftPlan>, kMaxBits + 1> owned;
        std::mutex building;
    };
    static Cache cache;
    if (const RealFftPlan* plan = cache.ready[bits].load(std::memory_order_acquire)) return plan;
    std::lock_guard lock(cache.building);
    if (!cache.owned[bits]) {
        cache.owned[bits].reset(new RealFftPlan(n));
        cache.ready[bits].store(cache.owned[bits].get(), std::memory_order_release);
    }
    return cache.owned[bits].get();
}

// Reverses the bits of every index of the n-point array. An index is split
// into a high part, a middle part and a low part of three bits each side; the
// 64 elements sharing a middle part form a tile of 8 rows of 8 neighbours, and
// a tile is exchanged with the tile of the reversed middle part, so memory is
// read and written row by row. The two tiles travel side by side in the two
// lanes of one buffer (a tile whose middle part is its own reversal fills both
// lanes), so every step of the exchange works on both at once. Rows r and
// r + 4 of a tile are the real and imaginary parts of the same 8 complex
// points, which get their small transforms on the way out (forward) or in
// (inverse).
template <bool Inverse>
void RealFftPlan::BitReverseWithSmallTransforms(double* data) const {
    constexpr std::array<int, kTileSide> kReversed{0, 4, 2, 6, 1, 5, 3, 7};
    const int middleBits = m_bits - 2 * kTileBits;
    const int highShift = middleBits + kTileBits;
    const int middles = 1 << middleBits;
    const auto at = [&](int row, std::size_t base) {
        return data + (static_cast<std::size_t>(row) << highShift) + base;
    };

    std::array<Vec2, kTileSide * kTileSide> tiles;  // lane 0: the middle part's tile, lane 1: its partner's
    for (int middle = 0; middle < middles; ++middle) {
        const int partner = static_cast<int>(ReverseBits(middle, middleBits));
        if (partner < middle) continue;
        const std::size_t own = static_cast<std::size_t>(middle) << kTileBits;
        const std::size_t other = static_cast<std::size_t>(partner) << kTileBits;
        for (int row = 0; row < kTileSide; ++row) {
            for (int col = 0; col < kTileSide; col += 2) {
                const Vec2 a = LoadVec2(at(row, own) + col), b = LoadVec2(at(row, other) + col);
                tiles[row * kTileSide + col] = __builtin_shufflevector(a, b, 0, 2);
                tiles[row * kTileSide + col + 1] = __builtin_shufflevector(a, b, 1, 3);
            }
        }
        if constexpr (Inverse) {
            for (int row = 0; row < kTileSide / 2; ++row)
                SmallTransforms<true>(&tiles[row * kTileSide], &tiles[(row + 4) * kTileSide], m_smallLevels);
        }
        for (int row = 0; row < kTileSide / 2; ++row) {
            Vec2 re[kTileSide], im[kTileSide];
            for (int col = 0; col < kTileSide; ++col) {
                re[col] = tiles[kReversed[col] * kTileSide + kReversed[row]];
                im[col] = tiles[kReversed[col] * kTileSide + kReversed[row + 4]];
            }
            if constexpr (!Inverse) SmallTransforms<false>(re, im, m_smallLevels);
            // Lane 0 goes to the partner's rows, lane 1 to the middle part's.
            for (int col = 0; col < kTileSide; col += 2) {
                StoreVec2(at(row, other) + col, __builtin_shufflevector(re[col], re[col + 1], 0, 2));
                StoreVec2(at(row, own) + col, __builtin_shufflevector(re[col], re[col + 1], 1, 3));
                StoreVec2(at(row + 4, other) + col, __builtin_shufflevector(im[col], im[col + 1], 0, 2));
                StoreVec2(at(row + 4, own) + col, __builtin_shufflevector(im[col], im[col + 1], 1, 3));
            }
        }
    }
}

// One radix-4 pass over every block of 4q points, two points per step.
template <bool Inverse>
void RealFftPlan::RadixFourPass(double* re, double* im, const Stage& stage) const {
    const int q = stage.quarter;
    const double* tw = m_twiddles.data() + stage.twiddles;
    for (int base = 0; base < m_half; base += 4 * q) {
        double* r = re + base;
        double* i = im + base;
        for (int k = 0; k < q; k += 2) {
            const Twiddles<Vec2> w{LoadVec2(tw + kW1Re * q + k), LoadVec2(tw + kW1Im * q + k),
                                   LoadVec2(tw + kW2Re * q + k), LoadVec2(tw + kW2Im * q + k),
                                   LoadVec2(tw + kW3Re * q + k), LoadVec2(tw + kW3Im * q + k)};
            Vec2 r0 = LoadVec2(r + k), r1 = LoadVec2(r + q + k), r2 = LoadVec2(r + 2 * q + k),
                 r3 = LoadVec2(r + 3 * q + k);
            Vec2 i0 = LoadVec2(i + k), i1 = LoadVec2(i + q + k), i2 = LoadVec2(i + 2 * q + k),
                 i3 = LoadVec2(i + 3 * q + k);
            Butterfly4<Inverse, true>(r0, i0, r1, i1, r2, i2, r3, i3, w);
            StoreVec2(r + k, r0);
            StoreVec2(r + q + k, r1);
            StoreVec2(r + 2 * q + k, r2);
            StoreVec2(r + 3 * q + k, r3);
            StoreVec2(i + k, i0);
            StoreVec2(i + q + k, i1);
            StoreVec2(i + 2 * q + k, i2);
            StoreVec2(i + 3 * q + k, i3);
        }
    }
}

// From Z (split form, natural order) to the scaled half-complex spectrum X.
// With a = Z_k and b = conj(Z_(M-k)), M = n/2: the even samples' spectrum is
// E = (a + b) / 2, the odd samples' O = (a - b) / 2i, and
// X_k = E + w^k O, X_(M-k) = conj(E - w^k O), w = e^(-2 pi i / n).
namespace {

template <class V>
void SplitStep(double* x, int m, int k, const double* c, const double* s, double half) {
    using L = Lanes<V>;
    const V ar = L::Load(x + k), ai = L::Load(x + m + k);
    const V br = L::LoadDown(x + m - k), bi = -L::LoadDown(x + 2 * m - k);
    const V er = (ar + br) * half, ei = (ai + bi) * half;
    const V orr = (ai - bi) * half, oi = (br - ar) * half;
    const V ck = L::Load(c + k), sk = L::Load(s + k);
    const V pr = ck * orr + sk * oi;
    const V pi = ck * oi - sk * orr;
    L::Store(x + k, er + pr);
    L::StoreDown(x + 2 * m - k, ei + pi);
    L::StoreDown(x + m - k, er - pr);
    L::Store(x + m + k, pi - ei);
}

// The inverse of SplitStep without the scaling: Z_k = E + i O with
// E = X_k + conj(X_(M-k)) and O = (X_k - conj(X_(M-k))) conj(w^k).
template <class V>
void PairStep(double* x, int m, int k, const double* c, const double* s) {
    using L = Lanes<V>;
    const V xr = L::Load(x + k), xi = L::LoadDown(x + 2 * m - k);
    const V yr = L::LoadDown(x + m - k), yi = L::Load(x + m + k);
    const V er = xr + yr, ei = xi - yi;
    const V dr = xr - yr, di = xi + yi;
    const V ck = L::Load(c + k), sk = L::Load(s + k);
    const V orr = dr * ck - di * sk;
    const V oi = dr * sk + di * ck;
    L::Store(x + k, er - oi);
    L::Store(x + m + k, ei + orr);
    L::StoreDown(x + m - k, er + oi);
    L::StoreDown(x + 2 * m - k, orr - ei);
}

}  // namespace

void RealFftPlan::SplitToHalfComplex(double* x) const {
    const int m = m_half;
    const double scale = 1.0 / m_n;
    const double z0r = x[0], z0i = x[m];
    x[0] = (z0r + z0i) * scale;
    x[m] = (z0r - z0i) * scale;
    // k = 1 alone, the rest (an even count) two at a time.
    SplitStep<double>(x, m, 1, m_cos.data(), m_sin.data(), 0.5 * scale);
    for (int k = 2; k < m / 2; k += 2) SplitStep<Vec2>(x, m, k, m_cos.data(), m_sin.data(), 0.5 * scale);
    x[m / 2] *= scale;
    x[m + m / 2] *= -scale;
}

void RealFftPlan::HalfComplexToSplit(double* x) const {
    const int m = m_half;
    const double x0 = x[0], xm = x[m];
    x[0] = x0 + xm;
    x[m] = x0 - xm;
    PairStep<double>(x, m, 1, m_cos.data(), m_sin.data());
    for (int k = 2; k < m / 2; k += 2) PairStep<Vec2>(x, m, k, m_cos.data(), m_sin.data());
    x[m / 2] *= 2.0;
    x[m + m / 2] *= -2.0;
}

void RealFftPlan::DirectForward(double* x) const {
    std::array<double, 1 << kSmallestFastBits> in;
    std::copy(x, x + m_n, in.begin());
    for (int k = 0; k <= m_half; ++k) {
        double re = 0.0, im = 0.0;
        for (int t = 0; t < m_n; ++t) {
            const int j = (k * t) & (m_n - 1);
            re += in[t] * m_cos[j];
            im -= in[t] * m_sin[j];
        }
        x[k] = re / m_n;
        if (k > 0 && k < m_half) x[m_n - k] = im / m_n;
    }
}

void RealFftPlan::DirectInverse(double* x) const {
    if (m_n < 2) return;
    std::array<double, 1 << kSmallestFastBits> in;
    std::copy(x, x + m_n, in.begin());
    for (int t = 0; t < m_n; ++t) {
        double sum = in[0] + (t % 2 == 0 ? in[m_half] : -in[m_half]);
        for (int k = 1; k < m_half; ++k) {
            const int j = (k * t) & (m_n - 1);
            sum += 2.0 * (in[k] * m_cos[j] - in[m_n - k] * m_sin[j]);
        }
        x[t] = sum;
    }
}

void RealFftPlan::Forward(double* data) const {
    if (m_bits < kSmallestFastBits) return DirectForward(data);
    BitReverseWithSmallTransforms<false>(data);
    for (const Stage& stage : m_stages) RadixFourPass<false>(data, data + m_half, stage);
    SplitToHalfComplex(data);
}

void RealFftPlan::Inverse(double* data) const {
    if (m_bits < kSmallestFastBits) return DirectInverse(data);
    HalfComplexToSplit(data);
    for (auto stage = m_stages.rbegin(); stage != m_stages.rend(); ++stage)
        RadixFourPass<true>(data, data + m_half, *stage);
    BitReverseWithSmallTransforms<true>(data);
}

namespace {

bool Transform(double* data, int n, void (RealFftPlan::*direction)(double*) const) {
    const RealFftPlan* plan = RealFftPlan::ForSize(n);
    if (plan == nullptr) return false;
    (plan->*direction)(data);
    return true;
}

}  // namespace

bool RealFft(double* data, int n) { return Transform(data, n, &RealFftPlan::Forward); }

bool InverseRealFft(double* data, int n) { return Transform(data, n, &RealFftPlan::Inverse); }

}  // namespace engine
