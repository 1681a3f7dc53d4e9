#pragma once
// An impedance curve is drawn one value per pixel column: the bins whose
// frequencies fall on one column are reduced to the rms of one value and the
// mean of another, and each column is handed on when its last bin is seen.
//
// Bin i stands at i df (bin 0 at a frequency each curve picks), on column
// x(f) = trunc(X0 + K log10 f + 0.5). A bin closes its column when the
// frequency one bin width higher lands on another column.

#include <cmath>
#include <map>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "view/SpectrumLayout.h"

namespace view {

struct PixelColumn {
    int x = 0;
    double f = 0;     // frequency of the bin that closed the column
    double rms = 0;   // of the squared values of the column's bins
    double mean = 0;  // of the plain values
    bool first = false;
};

// The columns of bins 1.. and of their next-higher frequencies, worked out
// once per bin width and kept while the mapping stays: every record of a
// frame, and every frame, reads the same table.
class BinColumns {
public:
    struct Table {
        std::vector<int> at, next;  // index 0 unused
    };
    const Table& For(const FrequencyMapping& fm, double binWidth, int bins);

private:
    std::tuple<double, double> m_mapping{0, 0};
    std::map<std::pair<double, int>, Table> m_tables;
};

// Walks bins 0..bins-1 of `squared` and `plain` (both at least that long)
// and calls visit(const PixelColumn&) for every column closed. Sums start at
// `sumStart` (a tiny value that keeps an empty rms above 0).
template <class Visit>
void ForEachColumn(BinColumns& columns, const FrequencyMapping& fm, double binWidth, double binZeroHz, int bins,
                   double sumStart, std::span<const double> squared, std::span<const double> plain, Visit visit) {
    const BinColumns::Table& table = columns.For(fm, binWidth, bins);
    double sum = sumStart, plainSum = sumStart;
    int count = 0;
    bool first = true;
    for (int i = 0; i < bins; ++i) {
        const double f = i == 0 ? binZeroHz : i * binWidth;
        const int x = i == 0 ? TruncPixel(fm.X(f) + 0.5) : table.at[i];
        const int next = i == 0 ? TruncPixel(fm.X(f + binWidth) + 0.5) : table.next[i];
        ++count;
        const double square = squared[i] * squared[i];
        if (next == x) {
            sum += square;
            plainSum += plain[i];
            continue;
        }
        visit(PixelColumn{x, f, std::sqrt((sum + square) / count), (plainSum + plain[i]) / count, first});
        first = false;
        sum = plainSum = sumStart;
        count = 0;
    }
}

}  // namespace view
