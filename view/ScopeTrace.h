#pragma once
// One oscilloscope trace reduced to marks on pixel columns: where every
// column holds two frames or more, one vertical stroke per column over its
// range; where they hold fewer, a line through every frame (or a dot). A
// stroke also covers the samples that open and close its column, so
// neighbouring strokes join and a steep edge shows no gaps; a stroke of one
// value is one pixel.

#include <span>
#include <vector>

namespace view {

// What a trace draws from the ring: value(j) = ring[j + first] - firstDc
// (+ or -) (ring[j + second] - secondDc), by `combine`.
struct TraceSource {
    int first = 0;
    double firstDc = 0;
    int combine = 0;  // 0: the first channel alone, +1 sum, -1 difference
    int second = 1;
    double secondDc = 0;
};

struct TraceShape {
    int width = 0, height = 0;
    double samplesPerScreen = 1;  // ring values across the width (all channels)
    int channels = 2;             // ring values per frame: the walk's step
    double centre = 0;            // y of the value 0
    double scale = 0;             // pixels per input unit
    bool clampToArea = true;      // lines stay within 0..height-1
    bool dots = false;            // a dot per sample instead of a line
};

struct TraceMark {
    enum Kind { Move, Line, Dot, Stroke };
    Kind kind;
    int x, y;
    int yEnd = 0;  // Stroke: from y to yEnd, both drawn
};

// The marks of the trace that starts at ring index `start`; the walk stops at
// the end of the screen and at the end of the ring.
void DecimateTrace(std::span<const double> ring, long start, const TraceSource& source, const TraceShape& shape,
                   std::vector<TraceMark>& marks);

}  // namespace view
