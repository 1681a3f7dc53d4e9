#include "view/ScopeTrace.h"

#include <algorithm>
#include <cmath>

namespace view {
namespace {

// A y far outside any picture (a clipped input at 1 mV/div) still fits an int.
int YOf(double centre, double scale, double value) {
    constexpr double kFar = 1e7;
    return static_cast<int>(std::clamp(centre - scale * value, -kFar, kFar));
}

}  // namespace

namespace {

// The walk over one trace; `value(j)` is the trace's value at ring index j.
// Each boundary sample ends a column: the samples between two boundaries only
// widen the column's range, which is taken in values and turned into rows once.
template <class Value>
void Walk(long start, long end, const TraceShape& shape, Value value, std::vector<TraceMark>& marks) {
    const long step = shape.channels;
    const double n = shape.samplesPerScreen, w = shape.width;
    // Columns of two frames or more get one stroke each; sparser traces join
    // every frame with a line, so a stroke never follows a line's undrawn end.
    const bool strokes = n >= 2.0 * static_cast<double>(step) * w;
    const auto y = [&](double v) { return YOf(shape.centre, shape.scale, v); };

    int previousY = y(value(start));
    marks.push_back({TraceMark::Move, 0, previousY});
    bool inner = false;
    double lowValue = 0, highValue = 0;
    for (long j = start; j < end;) {
        const int yj = y(value(j));
        const int x = static_cast<int>((j - start) * w / n);
        const int a = inner ? y(lowValue) : 0, b = inner ? y(highValue) : 0;
        const int top = std::min(a, b), bottom = std::max(a, b);
        if (inner && bottom > 0 && top < shape.height) {
            marks.push_back({TraceMark::Stroke, x, std::min({top, previousY, yj}), std::max({bottom, previousY, yj})});
            marks.push_back({TraceMark::Move, x, yj});
        } else {
            const int shown = shape.clampToArea ? std::clamp(yj, 0, std::max(shape.height - 1, 0)) : yj;
            marks.push_back({shape.dots ? TraceMark::Dot : TraceMark::Line, x, shown});
        }
        previousY = yj;

        // The next column begins with the first value past this column. A
        // fixed spacing of whole frames would now and then step two pixels
        // and leave an empty column in the trace.
        const long boundary = strokes ? std::min(end, start + static_cast<long>(std::ceil((x + 1) * n / w))) : j + step;
        long k = j + step;
        inner = k < boundary;
        if (inner) {
            lowValue = highValue = value(k);
            for (k += step; k < boundary; k += step) {
                const double v = value(k);
                lowValue = std::min(lowValue, v);
                highValue = std::max(highValue, v);
            }
        }
        j = k;
    }
}

}  // namespace

void DecimateTrace(std::span<const double> ring, long start, const TraceSource& source, const TraceShape& shape,
                   std::vector<TraceMark>& marks) {
    marks.clear();
    const double n = shape.samplesPerScreen;
    if (shape.width <= 0 || !(n > 0) || start < 0 || shape.channels <= 0) return;
    const long reach = std::max(source.first, source.combine != 0 ? source.second : 0);
    const long ringEnd = static_cast<long>(ring.size()) - reach;
    if (start >= ringEnd) return;
    const long end = std::min<long>(ringEnd, static_cast<long>(std::ceil(static_cast<double>(start) + n + 2)));
    const double* a = ring.data() + source.first;
    const double* b = ring.data() + source.second;
    const double dcA = source.firstDc, dcB = source.secondDc;
    if (source.combine == 0)
        Walk(
            start, end, shape, [=](long j) { return a[j] - dcA; }, marks);
    else if (source.combine > 0)
        Walk(
            start, end, shape, [=](long j) { return (a[j] - dcA) + (b[j] - dcB); }, marks);
    else
        Walk(
            start, end, shape, [=](long j) { return (a[j] - dcA) - (b[j] - dcB); }, marks);
}

}  // namespace view
