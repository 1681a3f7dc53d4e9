#pragma once

#include "engine/dsp/RealFftKernels.h"

#include <vector>

namespace engine {

// The precomputed tables of the fast real FFT for one size n, a power of two
// from kSmallestSize on, and the kernels of one vector width (`lanes`, their
// RealFftKernels::lanes): the passes of the complex transform of n/2 points,
// their twiddles and the cosines and sines of the split pass.
class RealFftTables {
public:
    static constexpr int kSmallestSize = 64;

    RealFftTables(int n, int lanes);

    RealFftView View() const;

private:
    int m_half = 0;
    int m_halfBits = 0;
    std::vector<RealFftPass> m_passes;
    std::vector<double> m_twiddles;
    std::vector<double> m_splitCos;
    std::vector<double> m_splitSin;
};

}  // namespace engine
