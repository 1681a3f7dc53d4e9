// The FFT passes for any processor: two-lane vectors, SSE2 on x86-64.

#include "engine/dsp/RealFftPasses.h"

namespace engine {

namespace {

// Two doubles, 16 bytes, with lane-wise operators; one SSE2 register on x86-64.
typedef double Vec2 __attribute__((vector_size(16)));

struct BaselineOps : VectorMemory<Vec2, 2> {
    static V Reverse(V v) { return __builtin_shufflevector(v, v, 1, 0); }
    // Written as a multiply and then an add or subtract, not as a fused instruction.
    static V MulAdd(V a, V b, V c) { return a * b + c; }
    static V MulSub(V a, V b, V c) { return a * b - c; }
    // A 2x2 transpose: [a0 a1] and [b0 b1] become [a0 b0] and [a1 b1]. With two lanes,
    // Deinterleave and Interleave are this same shuffle.
    static void Transpose(V* v) {
        const V a = v[0], b = v[1];
        v[0] = __builtin_shufflevector(a, b, 0, 2);
        v[1] = __builtin_shufflevector(a, b, 1, 3);
    }
    static void Deinterleave(V a, V b, V& re, V& im) {
        re = __builtin_shufflevector(a, b, 0, 2);
        im = __builtin_shufflevector(a, b, 1, 3);
    }
    static void Interleave(V re, V im, V& a, V& b) {
        a = __builtin_shufflevector(re, im, 0, 2);
        b = __builtin_shufflevector(re, im, 1, 3);
    }
};

}  // namespace

// Always defined; RealFftPlan uses it whenever Avx2RealFftKernels returns nullptr.
const RealFftKernels kBaselineRealFftKernels{BaselineOps::kLanes, &Forward<BaselineOps>, &Inverse<BaselineOps>};

}  // namespace engine
