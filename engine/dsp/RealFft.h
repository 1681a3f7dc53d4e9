#pragma once

#include "engine/dsp/RealFftTables.h"

#include <optional>
#include <vector>

namespace engine {

// In-place real FFT over n doubles, n a power of two.
//
// Spectrum layout ("half-complex"): element k holds Re X_k for k = 0..n/2 and
// element n - k holds Im X_k for k = 1..n/2 - 1, with
//     X_k = (1/n) * sum over t of x_t e^(-2 pi i k t / n).
// The inverse is unscaled: it turns such a spectrum back into
//     x_t = X_0 + (-1)^t X_(n/2) + 2 sum over k = 1..n/2-1 of Re(X_k e^(2 pi i k t / n)),
// so InverseRealFft(RealFft(x)) returns x.
//
// Both return false and leave the data alone when n is not a supported size
// (a power of two from 1 to RealFftPlan::kMaxSize). Data that starts on a
// cache line (engine::FftBuffer) transforms fastest.
bool RealFft(double* data, int n);
bool InverseRealFft(double* data, int n);

// The precomputed tables of one transform size. A plan is immutable once
// built, so one plan serves any number of threads at once. ForSize builds each
// size on its first use and keeps it for the life of the process; call it
// ahead of time (for example at start-up) for a size that a thread which must
// not allocate will need.
class RealFftPlan {
public:
    static constexpr int kMaxSize = 1 << 24;

    static const RealFftPlan* ForSize(int n);  // nullptr for an unsupported size

    void Forward(double* data) const;
    void Inverse(double* data) const;

private:
    explicit RealFftPlan(int n);  // n as ForSize accepts it

    void DirectForward(double* data) const;
    void DirectInverse(double* data) const;

    int m_n = 0;
    std::optional<RealFftTables> m_tables;      // from RealFftTables::kSmallestSize on
    const RealFftKernels* m_kernels = nullptr;  // the fastest variant the processor runs
    std::vector<double> m_cos;                  // cos(2 pi k / n), below that size: the direct transform
    std::vector<double> m_sin;
};

}  // namespace engine
