#include "engine/dsp/RealFftTables.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Levels of the complex transform that the tile pass does, not a radix pass.
constexpr int kTileLevels = 2;

// The radices of the passes, largest distance first: fours, after one eight
// when the level count is odd.
std::vector<int> Radices(int levels) {
    std::vector<int> radices;
    if (levels % 2 == 1) {
        radices.push_back(8);
        levels -= 3;
    }
    for (; levels > 0; levels -= 2) radices.push_back(4);
    return radices;
}

}  // namespace

// Twiddles of a pass of radix R at distance q, w = e^(-2 pi i / (R q)): for
// each block of `lanes` neighbouring j, and for k = 1 .. R-1, the real parts
// of w^(k j) for those j, then the imaginary parts.
RealFftTables::RealFftTables(int n, int lanes) : m_half(n / 2) {
    while ((1 << m_halfBits) < m_half) ++m_halfBits;
    int distance = m_half;
    for (int radix : Radices(m_halfBits - kTileLevels)) {
        distance /= radix;
        m_passes.push_back({radix, distance, m_twiddles.size()});
        const double step = -2.0 * std::numbers::pi / (radix * distance);
        for (int block = 0; block < distance; block += lanes) {
            for (int k = 1; k < radix; ++k) {
                for (int j = block; j < block + lanes; ++j) m_twiddles.push_back(std::cos(step * k * j));
                for (int j = block; j < block + lanes; ++j) m_twiddles.push_back(std::sin(step * k * j));
            }
        }
    }
    m_splitCos.resize(n / 4);
    m_splitSin.resize(n / 4);
    for (int k = 0; k < n / 4; ++k) {
        m_splitCos[k] = std::cos(2.0 * std::numbers::pi * k / n);
        m_splitSin[k] = std::sin(2.0 * std::numbers::pi * k / n);
    }
}

RealFftView RealFftTables::View() const {
    return {m_half,
            m_halfBits,
            m_passes.data(),
            static_cast<int>(m_passes.size()),
            m_twiddles.data(),
            m_splitCos.data(),
            m_splitSin.data()};
}

}  // namespace engine
