#pragma once

#include <cstddef>

namespace engine {

// The passes of the fast real FFT are compiled once per instruction set
// (RealFftBaseline.cpp, and RealFftAvx2.cpp where the compiler can target
// AVX2 and FMA). They read a size's tables through plain pointers, so that no
// library template is shared between code built for different sets.

// One radix pass of the complex transform of n/2 points: it combines `radix`
// legs `distance` points apart. Its twiddles start at `twiddles` in
// RealFftView::twiddles (layout in RealFftTables.cpp).
struct RealFftPass {
    int radix;
    int distance;
    std::size_t twiddles;
};

struct RealFftView {
    int half;                   // complex points, n / 2
    int halfBits;               // log2(half), at least 5
    const RealFftPass* passes;  // forward order: largest distance first
    int passCount;
    const double* twiddles;
    const double* splitCos;  // cos(2 pi k / n) for k < n/4
    const double* splitSin;
};

struct RealFftKernels {
    int lanes;  // doubles per vector, which the tables' layout follows
    void (*forward)(const RealFftView& view, double* data);
    void (*inverse)(const RealFftView& view, double* data);
};

extern const RealFftKernels kBaselineRealFftKernels;
// The AVX2 and FMA variant, nullptr when this build has none. Call it only
// through Avx2RealFftKernels(), which asks the processor first.
extern const RealFftKernels* const kBuiltAvx2RealFftKernels;

// The AVX2 and FMA variant when it is built and the processor runs it, else nullptr.
const RealFftKernels* Avx2RealFftKernels();

}  // namespace engine
