/*
 * Runs real FFTs through cached plans, one per size. ForSize maps n to log2(n) and returns an
 * already published plan without locking, or builds one under a mutex. A plan from
 * RealFftTables::kSmallestSize up holds tables laid out for the chosen kernel's lane width and
 * runs that kernel's passes. Smaller plans hold cos and sin arrays and compute the transform
 * directly in O(n^2). RealFft and InverseRealFft only pick the direction through a member pointer.
 */
#include "engine/dsp/RealFft.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

// Sizes from RealFftTables::kSmallestSize on run the radix passes of
// RealFftPasses.h, in the variant for the widest vectors the processor has;
// smaller sizes use the direct transform.

namespace engine {

namespace {

constexpr int kMaxBits = 24;
static_assert(RealFftPlan::kMaxSize == 1 << kMaxBits);

int Log2OfPowerOfTwo(int n) {
    // n & (n - 1) is zero only for powers of two: 12 & 11 = 8 is rejected, 16 & 15 = 0 passes. n =
    // 1 gives 0 bits.
    if (n < 1 || n > RealFftPlan::kMaxSize || (n & (n - 1)) != 0) return -1;
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

}  // namespace

const RealFftKernels* Avx2RealFftKernels() {
#if defined(__x86_64__) || defined(__i386__)
    // Needs both the AVX2 object in this build and a processor that reports AVX2 and FMA at run
    // time.
    if (kBuiltAvx2RealFftKernels != nullptr && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return kBuiltAvx2RealFftKernels;
#endif
    return nullptr;
}

RealFftPlan::RealFftPlan(int n) : m_n(n) {
    if (n >= RealFftTables::kSmallestSize) {
        const RealFftKernels* avx2 = Avx2RealFftKernels();
        m_kernels = avx2 != nullptr ? avx2 : &kBaselineRealFftKernels;
        // The tables follow the kernel's lane count, so the kernel must be chosen before the
        // tables are built.
        m_tables.emplace(n, m_kernels->lanes);
        return;
    }
    m_cos.resize(n);
    m_sin.resize(n);
    for (int k = 0; k < n; ++k) {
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
    // The acquire load pairs with the release store below, so a non-null pointer always sees a
    // fully built plan.
    if (const RealFftPlan* plan = cache.ready[bits].load(std::memory_order_acquire)) return plan;
    std::lock_guard lock(cache.building);
    // Checked again under the lock, so a thread that waited while another built the plan builds
    // nothing.
    if (!cache.owned[bits]) {
        cache.owned[bits].reset(new RealFftPlan(n));
        cache.ready[bits].store(cache.owned[bits].get(), std::memory_order_release);
    }
    return cache.owned[bits].get();
}

void RealFftPlan::DirectForward(double* x) const {
    // Outputs overwrite inputs, so the transform reads a copy; the fixed array fits because n <
    // kSmallestSize.
    std::array<double, RealFftTables::kSmallestSize> in;
    std::copy(x, x + m_n, in.begin());
    const int half = m_n / 2;
    for (int k = 0; k <= half; ++k) {
        double re = 0.0, im = 0.0;
        for (int t = 0; t < m_n; ++t) {
            // With n a power of two, the mask is k t mod n: for n = 8, k = 3, t = 5, 15 & 7 = 7.
            const int j = (k * t) & (m_n - 1);
            re += in[t] * m_cos[j];
            im -= in[t] * m_sin[j];
        }
        x[k] = re / m_n;
        // For real input, Im X_0 and Im X_(n/2) are zero, so only k = 1..n/2-1 store an imaginary
        // part, at n - k.
        if (k > 0 && k < half) x[m_n - k] = im / m_n;
    }
}

void RealFftPlan::DirectInverse(double* x) const {
    // For n = 1 the spectrum X_0 already equals x_0.
    if (m_n < 2) return;
    std::array<double, RealFftTables::kSmallestSize> in;
    std::copy(x, x + m_n, in.begin());
    const int half = m_n / 2;
    for (int t = 0; t < m_n; ++t) {
        // The (-1)^t X_(n/2) term: for n = 4 and t = 1 it is in[0] - in[2].
        double sum = in[0] + (t % 2 == 0 ? in[half] : -in[half]);
        for (int k = 1; k < half; ++k) {
            const int j = (k * t) & (m_n - 1);
            sum += 2.0 * (in[k] * m_cos[j] - in[m_n - k] * m_sin[j]);
        }
        x[t] = sum;
    }
}

void RealFftPlan::Forward(double* data) const {
    // Only plans below kSmallestSize lack tables.
    if (!m_tables) return DirectForward(data);
    m_kernels->forward(m_tables->View(), data);
}

void RealFftPlan::Inverse(double* data) const {
    if (!m_tables) return DirectInverse(data);
    m_kernels->inverse(m_tables->View(), data);
}

namespace {

// A member-function pointer lets both directions share the plan lookup; false leaves the data
// untouched.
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
