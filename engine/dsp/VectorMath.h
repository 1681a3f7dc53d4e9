#pragma once

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// Two doubles that the compiler keeps in one SIMD register where the machine
// has one (SSE2 on x86-64), and small kernels over runs of bins written with
// them and with independent accumulators, so that they pipeline and use SIMD
// without fast-math.

typedef double Vec2 __attribute__((vector_size(16)));

inline Vec2 LoadVec2(const double* p) {
    Vec2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StoreVec2(double* p, Vec2 v) { std::memcpy(p, &v, sizeof v); }

inline Vec2 SwapLanes(Vec2 v) { return __builtin_shufflevector(v, v, 1, 0); }

// p[1], p[0]: two neighbours read from the top down.
inline Vec2 LoadVec2Reversed(const double* p) { return SwapLanes(LoadVec2(p)); }

inline Vec2 SqrtVec2(Vec2 v) {
#if defined(__SSE2__)
    return static_cast<Vec2>(_mm_sqrt_pd(static_cast<__m128d>(v)));
#else
    return Vec2{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

// Loads and stores of one lane (double) or two (Vec2), so that one loop body
// serves a vector loop and its scalar remainder. "Down" reads elements
// top, top - 1, ... into lanes 0, 1, ...
template <class V>
struct Lanes;

template <>
struct Lanes<double> {
    static constexpr int kCount = 1;
    static double Load(const double* p) { return *p; }
    static double LoadDown(const double* top) { return *top; }
    static void Store(double* p, double v) { *p = v; }
    static double Sqrt(double v) { return std::sqrt(v); }
};

template <>
struct Lanes<Vec2> {
    static constexpr int kCount = 2;
    static Vec2 Load(const double* p) { return LoadVec2(p); }
    static Vec2 LoadDown(const double* top) { return LoadVec2Reversed(top - 1); }
    static void Store(double* p, Vec2 v) { StoreVec2(p, v); }
    static Vec2 Sqrt(Vec2 v) { return SqrtVec2(v); }
};

// Sum of x[b]^2 for b in [first, end).
inline double SumOfSquares(const double* x, int first, int end) {
    Vec2 a = {0.0, 0.0}, b = {0.0, 0.0};
    int i = first;
    for (; end - i >= 4; i += 4) {
        const Vec2 u = LoadVec2(x + i), v = LoadVec2(x + i + 2);
        a += u * u;
        b += v * v;
    }
    double sum = (a[0] + b[0]) + (a[1] + b[1]);
    for (; i < end; ++i) sum += x[i] * x[i];
    return sum;
}

// The largest of floor and x[b] for b in [first, end).
inline double MaxOf(const double* x, int first, int end, double floor) {
    Vec2 a = {floor, floor}, b = a;
    int i = first;
    for (; end - i >= 4; i += 4) {
        const Vec2 u = LoadVec2(x + i), v = LoadVec2(x + i + 2);
        a = u > a ? u : a;
        b = v > b ? v : b;
    }
    double best = floor;
    for (int lane = 0; lane < 2; ++lane) {
        best = a[lane] > best ? a[lane] : best;
        best = b[lane] > best ? b[lane] : best;
    }
    for (; i < end; ++i) best = x[i] > best ? x[i] : best;
    return best;
}

}  // namespace engine
