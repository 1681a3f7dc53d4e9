#include "engine/dsp/BandLevelFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// The least a band's power above the floor may be: a level at or below the
// floor asks for bins of (almost) nothing, and logarithms stay finite.
constexpr double kLeastPower = 1e-300;

// Scales bins [first, end) to squares that sum to `sum`, keeping their shape
// (flat when the shape has no power to scale).
void ScaleBand(std::span<double> spectrum, int first, int end, double sum) {
    if (end <= first) return;
    double shapePower = 0.0;
    for (int b = first; b < end; ++b) shapePower += spectrum[b] * spectrum[b];
    const bool shaped = shapePower > 0.0 && std::isfinite(shapePower);
    const double gain = shaped ? std::sqrt(sum / shapePower) : std::sqrt(sum / (end - first));
    for (int b = first; b < end; ++b) spectrum[b] = shaped ? gain * spectrum[b] : gain;
}

// Bins tied by bands narrower than two bins, in ascending order. Each such
// band asks for the product of two neighbouring bins (the square of one, for
// a band without a bin of its own); with the levels rounded, as a file gives
// them, those asks need not agree, so the chain meets them in the least
// squares of their errors in dB. Where no band fixes the chain's level, a
// faint pull towards the shape does.
class BinChain {
public:
    explicit BinChain(std::span<double> spectrum) : m_spectrum(spectrum) {}

    // A band narrower than two bins: a[x] a[y] = product (a[x]^2 when x is y).
    void AddNarrowBand(int x, int y, double product) {
        if (!Holds(x)) {
            Settle();
            AddNode(x);
        }
        const double logProduct = std::log(std::max(product, kLeastPower));
        if (y == x) {  // 2 ln a[x] = ln product
            m_nodes.back().diagonal += 4.0;
            m_nodes.back().rhs += 2.0 * logProduct;
            m_pinned = true;
            return;
        }
        // ln a[x] + ln a[y] = ln product
        m_nodes.back().diagonal += 1.0;
        m_nodes.back().upper += 1.0;
        m_nodes.back().rhs += logProduct;
        AddNode(y);
        m_nodes.back().diagonal += 1.0;
        m_nodes.back().rhs += logProduct;
    }

    // A band of two bins or more, [first, end), whose squares sum to `sum`. A
    // chain that runs into it ends with its first bin, drawn to the value the
    // band's scale gives it (held there should the chain ask more than the
    // whole band holds); the rest carry what that bin leaves of the power.
    void AddWideBand(int first, int end, double sum) {
        sum = std::max(sum, kLeastPower);
        ScaleBand(m_spectrum, first, end, sum);
        if (!Holds(first)) {
            Settle();
            return;
        }
        const double scaled = LogOf(m_spectrum[first]);
        m_nodes.back().shape = scaled;
        std::vector<double> logs = Solve(m_nodes);
        if (2.0 * logs.back() > std::log(sum)) {
            HoldLast(scaled);
            logs = Solve(m_nodes);
        }
        Write(logs);
        ScaleBand(m_spectrum, first + 1, end, std::max(sum - m_spectrum[first] * m_spectrum[first], 0.0));
    }

    // Solves the chain, writes its bins and starts afresh.
    void Settle() {
        if (!m_nodes.empty()) Write(Solve(m_nodes));
    }

private:
    // The row of the normal equations for ln a[bin]; `upper` ties it to the next node.
    struct Node {
        int bin;
        double shape;  // ln of the bin as the shape has it
        double diagonal = 0.0;
        double upper = 0.0;
        double rhs = 0.0;
    };

    static constexpr double kShapePull = 1e-12;   // too faint to move what the bands decide
    static constexpr double kLargestLog = 700.0;  // e^700 is still a double

    static double LogOf(double magnitude) {
        return magnitude > 0.0 && std::isfinite(magnitude) ? std::log(magnitude) : 0.0;
    }

    bool Holds(int bin) const { return !m_nodes.empty() && m_nodes.back().bin == bin; }
    void AddNode(int bin) { m_nodes.push_back({bin, LogOf(m_spectrum[bin])}); }

    // ln a of every node: the normal equations are tridiagonal (Thomas).
    std::vector<double> Solve(std::vector<Node> rows) const {
        const double pull = m_pinned ? 0.0 : kShapePull;
        for (Node& row : rows) {
            row.diagonal += pull;
            row.rhs += pull * row.shape;
        }
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const double factor = rows[i - 1].upper / rows[i - 1].diagonal;
            rows[i].diagonal -= factor * rows[i - 1].upper;
            rows[i].rhs -= factor * rows[i - 1].rhs;
        }
        std::vector<double> logs(rows.size());
        double next = 0.0;
        for (std::size_t i = rows.size(); i-- > 0;)
            logs[i] = next = (rows[i].rhs - rows[i].upper * next) / rows[i].diagonal;
        return logs;
    }

    // Fixes the last node's ln a: its row becomes that value, and the row
    // before takes its part into the right-hand side.
    void HoldLast(double logValue) {
        if (m_nodes.size() > 1) {
            Node& before = m_nodes[m_nodes.size() - 2];
            before.rhs -= before.upper * logValue;
            before.upper = 0.0;
        }
        m_nodes.back() = {m_nodes.back().bin, logValue, 1.0, 0.0, logValue};
    }

    void Write(const std::vector<double>& logs) {
        // Asks no spectrum can meet may drive a long chain far apart; its bins stay finite.
        for (std::size_t i = 0; i < m_nodes.size(); ++i)
            m_spectrum[m_nodes[i].bin] = std::exp(std::clamp(logs[i], -kLargestLog, kLargestLog));
        m_nodes.clear();
        m_pinned = false;
    }

    std::span<double> m_spectrum;
    std::vector<Node> m_nodes;
    bool m_pinned = false;  // a band without a bin of its own fixes the chain's level
};

}  // namespace

bool FitSpectrumToBandLevels(const BandLevelInput& input, const BandBlock& block, std::span<const double> levels,
                             std::span<double> spectrum) {
    const std::optional<BandScale> scale = BandScaleOf(input);
    if (!scale) return false;
    const int filled = scale->fftSize / 2;
    if (levels.size() < std::size_t(block.valueCount) || spectrum.size() < std::size_t(filled)) return false;
    BandLevels bands;
    bands.PrepareRanges(scale->fftSize, scale->binWidth);
    const double offsetDb = BandLevelOffsetDb(*scale, block);

    // The band computation's own cases, in its terms: mean power over the
    // band's bins, or the product of its two edge bins.
    BinChain chain(spectrum.first(filled));
    for (int j = 0; j < block.valueCount; ++j) {
        const BandLevels::BinRange& range = bands.Range(block.first + j);
        if (range.first >= filled) break;  // this band and those above lie beyond the spectrum
        const double power = std::pow(10.0, (levels[j] - offsetDb) / 10.0);
        if (!std::isfinite(power)) continue;
        if (range.end - range.first > 1) {
            const int end = std::min(range.end, filled);
            chain.AddWideBand(range.first, end, power * (end - range.first) - kBandPowerFloor);
        } else {
            chain.AddNarrowBand(range.first, std::min(range.end, filled - 1), power - kBandPowerFloor);
        }
    }
    chain.Settle();
    return true;
}

}  // namespace engine
