#pragma once
// Shows a curve given in dB on the Workbench RTA record, as the analyzer
// would show a measured spectrum of that shape: the curve files and the RTA
// import draw their curves this way.

#include <functional>

class CAppDoc;

namespace memories {

// The Workbench takes the input rate and a 65536-point FFT; every bin gets
// the level `levelAt` gives at log10 of its frequency, scaled so that the
// bands of the current resolution read the curve itself; the band levels of
// all five resolutions follow, the view gets the spectrum, and the Workbench
// is shown at once.
void ShowCurveOnWorkbench(CAppDoc& doc, const std::function<float(float log10Hz)>& levelAt);

}  // namespace memories
