// The FFT passes with four-lane AVX2 vectors and fused multiply-adds. The
// build compiles this file alone for AVX2 and FMA (engine/CMakeLists.txt);
// RealFft.cpp calls it only after asking the processor.

#include "engine/dsp/RealFftKernels.h"

#if defined(__AVX2__) && defined(__FMA__)

#include "engine/dsp/RealFftPasses.h"

#include <immintrin.h>

namespace engine {

namespace {

// A GCC/Clang vector of four doubles, 32 bytes, whose arithmetic operators act lane by lane.
typedef double Vec4 __attribute__((vector_size(32)));

struct Avx2Ops : VectorMemory<Vec4, 4> {
    // Lanes 3, 2, 1, 0, which LoadDown and StoreDown use to walk the spectrum downward.
    static V Reverse(V v) { return __builtin_shufflevector(v, v, 3, 2, 1, 0); }
    static V MulAdd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
    static V MulSub(V a, V b, V c) { return _mm256_fmsub_pd(a, b, c); }
    // A 4x4 transpose. Even and odd lanes of row pairs interleave first, then 128-bit halves join,
    // so v[1] ends as [v0[1] v1[1] v2[1] v3[1]].
    static void Transpose(V* v) {
        const V t0 = __builtin_shufflevector(v[0], v[1], 0, 4, 2, 6);
        const V t1 = __builtin_shufflevector(v[0], v[1], 1, 5, 3, 7);
        const V t2 = __builtin_shufflevector(v[2], v[3], 0, 4, 2, 6);
        const V t3 = __builtin_shufflevector(v[2], v[3], 1, 5, 3, 7);
        v[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
        v[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
        v[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
        v[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    }
    // Indices 4..7 name the lanes of b: re takes the even elements and im the odd ones of [r0 i0
    // r1 i1 r2 i2 r3 i3].
    static void Deinterleave(V a, V b, V& re, V& im) {
        re = __builtin_shufflevector(a, b, 0, 2, 4, 6);
        im = __builtin_shufflevector(a, b, 1, 3, 5, 7);
    }
    // Gives a = [r0 i0 r1 i1] and b = [r2 i2 r3 i3].
    static void Interleave(V re, V im, V& a, V& b) {
        a = __builtin_shufflevector(re, im, 0, 4, 1, 5);
        b = __builtin_shufflevector(re, im, 2, 6, 3, 7);
    }
};

constexpr RealFftKernels kAvx2Kernels{Avx2Ops::kLanes, &Forward<Avx2Ops>, &Inverse<Avx2Ops>};

}  // namespace

// Avx2RealFftKernels returns this address only after the processor check passes.
const RealFftKernels* const kBuiltAvx2RealFftKernels = &kAvx2Kernels;

}  // namespace engine

#else

namespace engine {
// Without AVX2 and FMA at compile time the pointer is null, so Avx2RealFftKernels always returns
// nullptr.
const RealFftKernels* const kBuiltAvx2RealFftKernels = nullptr;
}  // namespace engine

#endif
