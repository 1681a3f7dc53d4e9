#pragma once
// The microphone-calibration and house-curve files of the application.

#include "memories/CorrectionCurve.h"

class CApp;

namespace shell {

// Opens a curve file as its command does (no dialog and no display while the
// application starts up or a project loads).
void ReadCurveFile(CApp& app, memories::CurveFile which);

}  // namespace shell
