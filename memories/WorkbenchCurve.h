#pragma once
// Shows a curve given in dB on the Workbench RTA record, as the analyzer
// would show a measured spectrum of that shape: the curve files and the RTA
// import draw their curves this way.

#include <functional>

class CAppDoc;

namespace memories {

// The Workbench takes the input rate and a 65536-point FFT; the bins follow
// the level `levelAt` gives at log10 of their frequency, and the bands of the
// current resolution read exactly its level at their centres; the band levels
// of all five resolutions follow, the view gets the spectrum, and the
// Workbench is shown at once.
void ShowCurveOnWorkbench(CAppDoc& doc, const std::function<float(float log10Hz)>& levelAt);

}  // namespace memories
