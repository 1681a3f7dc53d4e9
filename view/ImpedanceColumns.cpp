/*
 * Builds and caches, for each bin width and bin count, every bin's pixel column and the column one
 * bin width higher. A change in the frequency mapping's x0 or k drops every cached table.
 */
#include "view/ImpedanceColumns.h"

namespace view {

const BinColumns::Table& BinColumns::For(const FrequencyMapping& fm, double binWidth, int bins) {
    if (m_mapping != std::tuple(fm.x0, fm.k)) {
        m_mapping = std::tuple(fm.x0, fm.k);
        m_tables.clear();
    }
    Table& table = m_tables[{binWidth, bins}];
    if (table.at.size() != static_cast<size_t>(bins)) {
        table.at.assign(bins, 0);
        table.next.assign(bins, 0);
        for (int i = 1; i < bins; ++i) {
            const double f = i * binWidth;
            table.at[i] = TruncPixel(fm.X(f) + 0.5);
            table.next[i] = TruncPixel(fm.X(f + binWidth) + 0.5);
        }
    }
    return table;
}

}  // namespace view
