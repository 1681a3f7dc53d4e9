#pragma once

// The passes of the fast real FFT, as templates over the vector operations S
// of one instruction set. Only RealFftBaseline.cpp and RealFftAvx2.cpp include
// this file, each compiling it for its own set; everything here has internal
// linkage, so the linker never hands one set's code to the other.
//
// S supplies V, a vector of S::kLanes doubles (2 or 4), Load and Store (from
// VectorMemory below), and:
//   Reverse(v)                     the lanes in reverse order
//   MulAdd(a, b, c) = a b + c, MulSub(a, b, c) = a b - c
//   Transpose(v)                   kLanes vectors as the rows of a square
//   Deinterleave(a, b, re, im)     [r0 i0 r1 i1 ...] in a then b to re and im
//   Interleave(re, im, a, b)       the reverse
//
// How the forward transform works. The n reals are M = n/2 complex points
// z_t = x_2t + i x_2t+1, whose M-point DFT Z is then split into the spectrum
// of the real input.
// 1. Decimation-in-frequency passes of radix 8 or 4 do all but the last two
//    levels of the complex transform. They work on blocks of kLanes points:
//    the real parts of the points, then their imaginary parts, so one vector
//    load fetches a part of neighbouring points; the block of point P starts
//    at element 2 (P - P mod kLanes). The first pass reads the interleaved
//    input and leaves blocks.
// 2. The tile pass does the last two levels (a 4-point DFT in every block)
//    and the bit reversal at once, leaving Z in split form: Re Z_k at k,
//    Im Z_k at M + k.
// 3. The split pass turns Z into the half-complex spectrum of x.
// The inverse runs the mirror image: the pairing pass, the tile pass with the
// first two levels, decimation-in-time passes, the last of which turns blocks
// back into interleaved points.

#include "engine/dsp/RealFftKernels.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Loads and stores of kLanes neighbours from p upwards, at any alignment.
template <class Vector, int Lanes>
struct VectorMemory {
    using V = Vector;
    static constexpr int kLanes = Lanes;

    static V Load(const double* p) {
        V v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void Store(double* p, V v) { std::memcpy(p, &v, sizeof v); }
};

// The elements top, top - 1, ... in lanes 0, 1, ...
template <class S>
[[gnu::always_inline]] inline typename S::V LoadDown(const double* top) {
    return S::Reverse(S::Load(top - (S::kLanes - 1)));
}

template <class S>
[[gnu::always_inline]] inline void StoreDown(double* top, typename S::V v) {
    S::Store(top - (S::kLanes - 1), S::Reverse(v));
}

constexpr double kRootHalf = 0.70710678118654752440;

template <class V>
struct Cx {
    V re, im;
};

template <class V>
[[gnu::always_inline]] inline Cx<V> operator+(Cx<V> a, Cx<V> b) {
    return {a.re + b.re, a.im + b.im};
}

template <class V>
[[gnu::always_inline]] inline Cx<V> operator-(Cx<V> a, Cx<V> b) {
    return {a.re - b.re, a.im - b.im};
}

// a w and a conj(w).
template <class S, class V>
[[gnu::always_inline]] inline Cx<V> Mul(Cx<V> a, Cx<V> w) {
    return {S::MulSub(a.re, w.re, a.im * w.im), S::MulAdd(a.re, w.im, a.im * w.re)};
}

template <class S, class V>
[[gnu::always_inline]] inline Cx<V> MulConj(Cx<V> a, Cx<V> w) {
    return {S::MulAdd(a.re, w.re, a.im * w.im), S::MulSub(a.im, w.re, a.re * w.im)};
}

// The transforms' root of unity: e^(-2 pi i / 4) = -i forward, +i inverse;
// the eighth root e^(-+ 2 pi i / 8) = (1 -+ i) / sqrt 2.
template <bool Inverse, class V>
[[gnu::always_inline]] inline Cx<V> TimesQuarterRoot(Cx<V> a) {
    if constexpr (Inverse)
        return {-a.im, a.re};
    else
        return {a.im, -a.re};
}

template <bool Inverse, class V>
[[gnu::always_inline]] inline Cx<V> TimesEighthRoot(Cx<V> a) {
    const V root = V{} + kRootHalf;
    if constexpr (Inverse)
        return {(a.re - a.im) * root, (a.im + a.re) * root};
    else
        return {(a.re + a.im) * root, (a.im - a.re) * root};
}

// y_k = sum over t of a_t r^(k t), r the quarter or eighth root above;
// natural order in and out. The 8-point one is a radix-2 step, 4 apart, and
// two 4-point DFTs.
template <bool Inverse, class V>
[[gnu::always_inline]] inline void Dft4(const Cx<V>* a, Cx<V>* y) {
    const Cx<V> s0 = a[0] + a[2], d0 = a[0] - a[2];
    const Cx<V> s1 = a[1] + a[3], d1 = TimesQuarterRoot<Inverse>(a[1] - a[3]);
    y[0] = s0 + s1;
    y[2] = s0 - s1;
    y[1] = d0 + d1;
    y[3] = d0 - d1;
}

template <bool Inverse, class V>
[[gnu::always_inline]] inline void Dft8(const Cx<V>* a, Cx<V>* y) {
    Cx<V> even[4], odd[4], evenY[4], oddY[4];
    for (int t = 0; t < 4; ++t) {
        even[t] = a[t] + a[t + 4];
        odd[t] = a[t] - a[t + 4];
    }
    odd[1] = TimesEighthRoot<Inverse>(odd[1]);
    odd[2] = TimesQuarterRoot<Inverse>(odd[2]);
    odd[3] = TimesQuarterRoot<Inverse>(TimesEighthRoot<Inverse>(odd[3]));
    Dft4<Inverse>(even, evenY);
    Dft4<Inverse>(odd, oddY);
    for (int k = 0; k < 4; ++k) {
        y[2 * k] = evenY[k];
        y[2 * k + 1] = oddY[k];
    }
}

template <int R, bool Inverse, class V>
[[gnu::always_inline]] inline void Dft(const Cx<V>* a, Cx<V>* y) {
    if constexpr (R == 4)
        Dft4<Inverse>(a, y);
    else
        Dft8<Inverse>(a, y);
}

// k with its log2(R) bits reversed.
template <int R>
constexpr int ReversedDigit(int k) {
    int reversed = 0;
    for (int bit = 1; bit < R; bit <<= 1, k >>= 1) reversed = (reversed << 1) | (k & 1);
    return reversed;
}

// The block at p (interleaved: the same points as pairs).
template <class S, bool Interleaved>
[[gnu::always_inline]] inline Cx<typename S::V> LoadBlock(const double* p) {
    Cx<typename S::V> points;
    if constexpr (Interleaved)
        S::Deinterleave(S::Load(p), S::Load(p + S::kLanes), points.re, points.im);
    else
        points = {S::Load(p), S::Load(p + S::kLanes)};
    return points;
}

template <class S, bool Interleaved>
[[gnu::always_inline]] inline void StoreBlock(double* p, Cx<typename S::V> points) {
    if constexpr (Interleaved) S::Interleave(points.re, points.im, points.re, points.im);
    S::Store(p, points.re);
    S::Store(p + S::kLanes, points.im);
}

// w^(k j) for the kLanes j of one block (layout in RealFftTables.cpp).
template <class S>
[[gnu::always_inline]] inline Cx<typename S::V> Twiddle(const double* blockTwiddles, int k) {
    const double* w = blockTwiddles + 2 * S::kLanes * (k - 1);
    return {S::Load(w), S::Load(w + S::kLanes)};
}

// Calls step(block, w) for every j of every span of R q points: `block` is
// the block of the first leg, point base + j, and w the twiddles of its j.
template <class S, int R, class Step>
[[gnu::always_inline]] inline void ForEachButterfly(double* x, int half, int q, const double* twiddles, Step step) {
    for (int base = 0; base < half; base += R * q) {
        const double* w = twiddles;
        for (int j = 0; j < q; j += S::kLanes, w += 2 * S::kLanes * (R - 1)) step(x + 2 * (base + j), w);
    }
}

// One decimation-in-frequency pass of radix R at distance q: in every span of
// R q points, the legs a_t = Z[base + j + t q] (t < R) become
//     leg rev(k) := y_k w^(k j),  y_k = sum over t of a_t e^(-2 pi i k t / R),
// w = e^(-2 pi i / (R q)), rev reversing the log2(R) bits of k.
template <class S, int R, bool InterleavedIn>
void DifPass(double* x, int half, int q, const double* twiddles) {
    ForEachButterfly<S, R>(x, half, q, twiddles, [q](double* block, const double* w) {
        Cx<typename S::V> a[R], y[R];
        for (int t = 0; t < R; ++t) a[t] = LoadBlock<S, InterleavedIn>(block + 2 * t * q);
        Dft<R, false>(a, y);
        StoreBlock<S, false>(block, y[0]);
        for (int k = 1; k < R; ++k)
            StoreBlock<S, false>(block + 2 * ReversedDigit<R>(k) * q, Mul<S>(y[k], Twiddle<S>(w, k)));
    });
}

// Its mirror, decimation in time with the conjugate kernel:
//     a_k := leg rev(k) conj(w)^(k j),  leg t := sum over k of a_k e^(2 pi i k t / R).
template <class S, int R, bool InterleavedOut>
void DitPass(double* x, int half, int q, const double* twiddles) {
    ForEachButterfly<S, R>(x, half, q, twiddles, [q](double* block, const double* w) {
        Cx<typename S::V> a[R], y[R];
        a[0] = LoadBlock<S, false>(block);
        for (int k = 1; k < R; ++k)
            a[k] = MulConj<S>(LoadBlock<S, false>(block + 2 * ReversedDigit<R>(k) * q), Twiddle<S>(w, k));
        Dft<R, true>(a, y);
        for (int t = 0; t < R; ++t) StoreBlock<S, InterleavedOut>(block + 2 * t * q, y[t]);
    });
}

std::uint32_t ReverseBits(std::uint32_t v, int bits) {
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
    v = (v >> 16) | (v << 16);
    return bits == 0 ? 0 : v >> (32 - bits);
}

// The tile pass. With M = 2^m, an element index has m + 1 bits: three high
// bits (the row of a tile), m - 5 middle bits (the tile) and three low bits
// (the column). In block layout the real (b = 0) or imaginary (b = 1) part of
// point P sits at
//     row P_(m-3..m-1), tile P_(2..m-4), column (P_0, P_1 and b),
// so a tile row holds the four points of one or two blocks. In split form
// Z_k, k = rev(P) over m bits, sits at
//     row rev2(P_(0..1)) + 4 b, tile rev(P_(2..m-4)), column rev3(P_(m-3..m-1)).
// So the elements of tile t in one form are those of tile rev(t) in the other:
// a tile and its partner are both read before either is written. A tile holds
// eight blocks; their 4-point DFTs (the last levels forward, the first
// inverse) run across the lanes of the vectors, in which a transposition puts
// one split column, that is one block, per lane.
constexpr int kTileSide = 8;
constexpr int kReversed3[kTileSide] = {0, 4, 2, 6, 1, 5, 3, 7};

// A tile seen through its first element and the log2 of its row stride:
// rows 2^(m-2) apart in the array, or 8 apart in a buffer.
struct TileRows {
    double* first;
    int rowShift;

    double* Row(int r) const { return first + (static_cast<std::ptrdiff_t>(r) << rowShift); }
};

// Lane l of column group g is split column g kLanes + l, which holds the
// points of block row rev3(g kLanes + l). Point p of those rows, across the
// lanes, is a[p]: the rows are read (or written) a square at a time and
// transposed. Row vector 2c holds the real parts of the row's points
// c kLanes and on, vector 2c + 1 their imaginary parts.
template <class S>
[[gnu::always_inline]] inline void LoadBlockRows(TileRows tile, int g, Cx<typename S::V>* a) {
    constexpr int kLanes = S::kLanes;
    for (int c = 0; c < 4 / kLanes; ++c) {
        typename S::V re[kLanes], im[kLanes];
        for (int lane = 0; lane < kLanes; ++lane) {
            const double* block = tile.Row(kReversed3[g * kLanes + lane]) + 2 * kLanes * c;
            re[lane] = S::Load(block);
            im[lane] = S::Load(block + kLanes);
        }
        S::Transpose(re);
        S::Transpose(im);
        for (int t = 0; t < kLanes; ++t) a[c * kLanes + t] = {re[t], im[t]};
    }
}

template <class S>
[[gnu::always_inline]] inline void StoreBlockRows(TileRows tile, int g, const Cx<typename S::V>* a) {
    constexpr int kLanes = S::kLanes;
    for (int c = 0; c < 4 / kLanes; ++c) {
        typename S::V re[kLanes], im[kLanes];
        for (int t = 0; t < kLanes; ++t) {
            re[t] = a[c * kLanes + t].re;
            im[t] = a[c * kLanes + t].im;
        }
        S::Transpose(re);
        S::Transpose(im);
        for (int lane = 0; lane < kLanes; ++lane) {
            double* block = tile.Row(kReversed3[g * kLanes + lane]) + 2 * kLanes * c;
            S::Store(block, re[lane]);
            S::Store(block + kLanes, im[lane]);
        }
    }
}

// y_k = Z of top bits k, from (or to) split rows k (real) and 4 + k.
template <class S>
[[gnu::always_inline]] inline void LoadSplitRows(TileRows tile, int g, Cx<typename S::V>* y) {
    for (int k = 0; k < 4; ++k) y[k] = {S::Load(tile.Row(k) + g * S::kLanes), S::Load(tile.Row(4 + k) + g * S::kLanes)};
}

template <class S>
[[gnu::always_inline]] inline void StoreSplitRows(TileRows tile, int g, const Cx<typename S::V>* y) {
    for (int k = 0; k < 4; ++k) {
        S::Store(tile.Row(k) + g * S::kLanes, y[k].re);
        S::Store(tile.Row(4 + k) + g * S::kLanes, y[k].im);
    }
}

// Forward: blocks after all but the last two levels in, Z in split form out,
// y = DFT of each row's four points. Inverse: split form in, and out the
// blocks after the first two levels of the conjugate transform, the
// conjugate DFT of y.
template <class S, bool Inverse>
[[gnu::always_inline]] inline void TransformTile(TileRows in, TileRows out) {
    for (int g = 0; g < kTileSide / S::kLanes; ++g) {
        Cx<typename S::V> a[4], y[4];
        if constexpr (Inverse) {
            LoadSplitRows<S>(in, g, y);
            Dft4<true>(y, a);
            StoreBlockRows<S>(out, g, a);
        } else {
            LoadBlockRows<S>(in, g, a);
            Dft4<false>(a, y);
            StoreSplitRows<S>(out, g, y);
        }
    }
}

// Each tile and its partner: the tile's result waits in a buffer while the
// partner's goes straight to the tile's place, then moves to the partner's.
template <class S, bool Inverse>
void TilePass(double* x, int halfBits) {
    const int tileBits = halfBits - 5;
    const int rowShift = halfBits - 2;
    alignas(64) double buffer[kTileSide * kTileSide];
    for (std::uint32_t tile = 0; tile < (1u << tileBits); ++tile) {
        const std::uint32_t partner = ReverseBits(tile, tileBits);
        if (partner < tile) continue;
        const TileRows own{x + kTileSide * tile, rowShift}, other{x + kTileSide * partner, rowShift};
        TransformTile<S, Inverse>(own, {buffer, 3});
        if (partner != tile) TransformTile<S, Inverse>(other, own);
        for (int r = 0; r < kTileSide; ++r)
            for (int c = 0; c < kTileSide; c += S::kLanes)
                S::Store(other.Row(r) + c, S::Load(buffer + kTileSide * r + c));
    }
}

// One lane's operations, for the ends of the split and pairing passes.
struct ScalarOps : VectorMemory<double, 1> {
    static double Reverse(double v) { return v; }
    static double MulAdd(double a, double b, double c) { return a * b + c; }
    static double MulSub(double a, double b, double c) { return a * b - c; }
};

// From Z (split form, natural order) to the scaled half-complex spectrum X.
// With a = Z_k and b = conj(Z_(M-k)): the even samples' spectrum is
// E = (a + b) / 2, the odd samples' O = (a - b) / 2i, and
// X_k = E + w^k O, X_(M-k) = conj(E - w^k O), w = e^(-2 pi i / n).
template <class O>
[[gnu::always_inline]] inline void SplitStep(double* x, int m, int k, const double* c, const double* s, double half) {
    using V = typename O::V;
    const V ar = O::Load(x + k), ai = O::Load(x + m + k);
    const V br = LoadDown<O>(x + m - k), bi = -LoadDown<O>(x + 2 * m - k);
    const V er = (ar + br) * half, ei = (ai + bi) * half;
    const V orr = (ai - bi) * half, oi = (br - ar) * half;
    const V ck = O::Load(c + k), sk = O::Load(s + k);
    const V pr = O::MulAdd(ck, orr, sk * oi);
    const V pi = O::MulSub(ck, oi, sk * orr);
    O::Store(x + k, er + pr);
    StoreDown<O>(x + 2 * m - k, ei + pi);
    StoreDown<O>(x + m - k, er - pr);
    O::Store(x + m + k, pi - ei);
}

// The inverse of SplitStep without the scaling: Z_k = E + i O with
// E = X_k + conj(X_(M-k)) and O = (X_k - conj(X_(M-k))) conj(w^k).
template <class O>
[[gnu::always_inline]] inline void PairStep(double* x, int m, int k, const double* c, const double* s) {
    using V = typename O::V;
    const V xr = O::Load(x + k), xi = LoadDown<O>(x + 2 * m - k);
    const V yr = LoadDown<O>(x + m - k), yi = O::Load(x + m + k);
    const V er = xr + yr, ei = xi - yi;
    const V dr = xr - yr, di = xi + yi;
    const V ck = O::Load(c + k), sk = O::Load(s + k);
    const V orr = O::MulSub(dr, ck, di * sk);
    const V oi = O::MulAdd(dr, sk, di * ck);
    O::Store(x + k, er - oi);
    O::Store(x + m + k, ei + orr);
    StoreDown<O>(x + m - k, er + oi);
    StoreDown<O>(x + 2 * m - k, orr - ei);
}

// Each pair (k, M - k) reads and writes the same four elements, so the
// passes run in place; the first lanes go one at a time, the rest by vectors.
template <class S>
void SplitToHalfComplex(const RealFftView& view, double* x) {
    const int m = view.half;
    const double scale = 0.5 / m;
    const double z0r = x[0], z0i = x[m];
    x[0] = (z0r + z0i) * scale;
    x[m] = (z0r - z0i) * scale;
    for (int k = 1; k < S::kLanes; ++k) SplitStep<ScalarOps>(x, m, k, view.splitCos, view.splitSin, 0.5 * scale);
    for (int k = S::kLanes; k < m / 2; k += S::kLanes) SplitStep<S>(x, m, k, view.splitCos, view.splitSin, 0.5 * scale);
    x[m / 2] *= scale;
    x[m + m / 2] *= -scale;
}

template <class S>
void HalfComplexToSplit(const RealFftView& view, double* x) {
    const int m = view.half;
    const double x0 = x[0], xm = x[m];
    x[0] = x0 + xm;
    x[m] = x0 - xm;
    for (int k = 1; k < S::kLanes; ++k) PairStep<ScalarOps>(x, m, k, view.splitCos, view.splitSin);
    for (int k = S::kLanes; k < m / 2; k += S::kLanes) PairStep<S>(x, m, k, view.splitCos, view.splitSin);
    x[m / 2] *= 2.0;
    x[m + m / 2] *= -2.0;
}

using PassFunction = void (*)(double* x, int half, int q, const double* twiddles);

template <class S, bool Inverse>
PassFunction RadixPass(int radix, bool interleaved) {
    if constexpr (Inverse) {
        if (radix == 8) return interleaved ? DitPass<S, 8, true> : DitPass<S, 8, false>;
        return interleaved ? DitPass<S, 4, true> : DitPass<S, 4, false>;
    } else {
        if (radix == 8) return interleaved ? DifPass<S, 8, true> : DifPass<S, 8, false>;
        return interleaved ? DifPass<S, 4, true> : DifPass<S, 4, false>;
    }
}

// The first radix pass forward (the last inverse) meets the interleaved points.
template <class S, bool Inverse>
void RunPass(const RealFftView& view, int p, double* x) {
    const RealFftPass& pass = view.passes[p];
    RadixPass<S, Inverse>(pass.radix, p == 0)(x, view.half, pass.distance, view.twiddles + pass.twiddles);
}

template <class S>
void Forward(const RealFftView& view, double* x) {
    for (int p = 0; p < view.passCount; ++p) RunPass<S, false>(view, p, x);
    TilePass<S, false>(x, view.halfBits);
    SplitToHalfComplex<S>(view, x);
}

template <class S>
void Inverse(const RealFftView& view, double* x) {
    HalfComplexToSplit<S>(view, x);
    TilePass<S, true>(x, view.halfBits);
    for (int p = view.passCount - 1; p >= 0; --p) RunPass<S, true>(view, p, x);
}

}  // namespace
}  // namespace engine
