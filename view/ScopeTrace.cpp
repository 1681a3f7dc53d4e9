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

void DecimateTrace(std::span<const double> ring, long start, const TraceSource& source, const TraceShape& shape,
                   std::vector<TraceMark>& marks) {
    marks.clear();
    const double n = shape.samplesPerScreen;
    if (shape.width <= 0 || !(n > 0) || start < 0 || shape.channels <= 0) return;
    const double* values = ring.data();
    const long reach = std::max(source.first, source.combine != 0 ? source.second : 0);
    const long ringEnd = static_cast<long>(ring.size()) - reach;
    if (start >= ringEnd) return;
    const auto value = [&](long j) {
        const double a = values[j + source.first] - source.firstDc;
        if (source.combine == 0) return a;
        const double b = values[j + source.second] - source.secondDc;
        return source.combine > 0 ? a + b : a - b;
    };
    const auto y = [&](long j) { return YOf(shape.centre, shape.scale, value(j)); };

    const double pixelsPerSample = shape.width / n;
    const long spacing = static_cast<long>(n / shape.width);
    const double screenEnd = static_cast<double>(start) + n + 2;
    const long end = std::min<long>(ringEnd, static_cast<long>(std::ceil(screenEnd)));

    int previousY = y(start);
    marks.push_back({TraceMark::Move, 0, previousY});
    long boundary = start;
    int low = 0, high = 0;
    bool inner = false;
    for (long j = start; j < end; j += shape.channels) {
        const int yj = y(j);
        if (j < boundary) {
            low = inner ? std::min(low, yj) : yj;
            high = inner ? std::max(high, yj) : yj;
            inner = true;
            continue;
        }
        if (j > shape.stopBefore) break;
        const int x = static_cast<int>((j - start) * pixelsPerSample);
        if (inner && high > 0 && low < shape.height) {
            marks.push_back({TraceMark::Stroke, x, std::min({low, previousY, yj}), std::max({high, previousY, yj})});
            marks.push_back({TraceMark::Move, x, yj});
        } else {
            const int shown = shape.clampToArea ? std::clamp(yj, 0, std::max(shape.height - 1, 0)) : yj;
            marks.push_back({shape.dots ? TraceMark::Dot : TraceMark::Line, x, shown});
        }
        inner = false;
        previousY = yj;
        boundary = j + spacing;
    }
}

}  // namespace view
