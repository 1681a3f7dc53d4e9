// Text curve files (microphone calibrations, house curves, RTA and impedance
// tables): the reader, then the splines the loaders make of its points.
#include "memories/CorrectionCurve.h"
#include "memories/CubicSpline.h"
#include "memories/TextCurveReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)memories::ReadTextCurve(text, memories::CurveValues::Decibels);
    // Read as ohms, the points may hold any number the reader takes.
    const memories::TextCurve curve = memories::ReadTextCurve(text, memories::CurveValues::Ohms);
    memories::CubicSpline withGuards;
    if (memories::BuildCorrectionSpline(curve, withGuards))
        for (float x : {-2.0f, 0.0f, 1.3f, 3.0f, 4.4f, 7.0f}) (void)withGuards.Evaluate(x);
    std::vector<float> x, y;
    for (const memories::CurvePoint& point : curve.points) {
        x.push_back(static_cast<float>(std::log10(point.frequency)));
        y.push_back(static_cast<float>(point.second));
    }
    memories::CubicSpline raw;
    if (raw.Build(x, y))
        for (float v : {-1.0f, 0.5f, 2.0f, 3.5f, 5.0f}) (void)raw.EvaluateHeld(v);
    return 0;
}
