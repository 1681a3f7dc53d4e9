#include "engine/dsp/FftWindow.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// w = (a0 - a1 cos theta + a2 cos 2 theta - a3 cos 3 theta) * factor, factor close to 1 / a0.
struct WindowTerms {
    double a0, a1, a2, a3, factor;
};

constexpr WindowTerms kTerms[] = {
    {1.0, 0.0, 0.0, 0.0, 1.0},                                  // 0 rectangular
    {0.54, 0.46, 0.0, 0.0, 1.8518518518518516},                 // 1 Hamming
    {0.5, 0.5, 0.0, 0.0, 2.0},                                  // 2 von Hann
    {0.42, 0.5, 0.08, 0.0, 2.380952380952381},                  // 3 Blackman
    {0.3558, 0.4874, 0.1442, 0.0126, 2.810567734682406},        // 4 Nuttall, four places
    {0.3125, 0.46875, 0.1875, 0.03125, 3.2},                    // 5 sin^6(theta / 2)
    {0.35875, 0.48829, 0.14128, 0.01168, 2.787456445993031},    // 6 Blackman-Harris
};
constexpr int kWindowCount = 7;

// Doubles per window code: its tables of every size, end to end.
constexpr int kTableSpan = [] {
    int span = 0;
    for (int size : WindowTables::kSizes)
        span += size;
    return span;
}();

double Evaluate(const WindowTerms& t, double c1, double c2, double c3)
{
    return (t.a0 - t.a1 * c1 + t.a2 * c2 - t.a3 * c3) * t.factor;
}

int SizeOffset(int n)
{
    int offset = 0;
    for (int size : WindowTables::kSizes) {
        if (size == n)
            return offset;
        offset += size;
    }
    return -1;
}

} // namespace

double WindowValue(int window, int i, int n)
{
    if (window < 1 || window >= kWindowCount || n < 2)
        return 1.0;
    const double theta = 2.0 * std::numbers::pi * i / (n - 1);
    return Evaluate(kTerms[window], std::cos(theta), std::cos(2.0 * theta), std::cos(3.0 * theta));
}

WindowTables::WindowTables() : m_values(static_cast<std::size_t>(kWindowCount - 1) * kTableSpan)
{
    int offset = 0;
    for (int n : kSizes) {
        for (int i = 0; i < n; ++i) {
            const double theta = 2.0 * std::numbers::pi * i / (n - 1);
            const double c1 = std::cos(theta), c2 = std::cos(2.0 * theta), c3 = std::cos(3.0 * theta);
            for (int window = 1; window < kWindowCount; ++window)
                m_values[static_cast<std::size_t>(window - 1) * kTableSpan + offset + i] =
                    Evaluate(kTerms[window], c1, c2, c3);
        }
        offset += n;
    }
}

const double* WindowTables::Table(int window, int n) const
{
    const int offset = SizeOffset(n);
    if (window < 1 || window >= kWindowCount || offset < 0)
        return nullptr;
    return m_values.data() + static_cast<std::size_t>(window - 1) * kTableSpan + offset;
}

void WindowTables::Apply(int window, double* data, int n) const
{
    const double* __restrict w = Table(window, n);
    if (w == nullptr)
        return;
    for (int i = 0; i < n; ++i)
        data[i] *= w[i];
}

} // namespace engine
