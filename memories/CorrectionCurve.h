#pragma once
// The microphone-calibration and house-curve files: a text curve of
// frequency and dB pairs, turned into a natural cubic spline over log10 of
// frequency with guard points of 0 dB at both ends. While the correction is
// on, the spectrum pipeline divides every bin by the curve's value there.

#include "engine/dsp/SpectrumCorrections.h"
#include "memories/CubicSpline.h"
#include "memories/TextCurveReader.h"

#include <cstdint>

class CAppDoc;

namespace memories {

enum class CurveFile { MicCalibration, HouseCurve };

// One loaded curve. A failed load never replaces it.
class CorrectionCurve {
public:
    const CubicSpline& Spline() const { return m_spline; }
    // Takes a new spline; the pipeline sees the change by the revision.
    void Replace(CubicSpline spline);
    // The curve for the spectrum pipeline under the application's flags.
    engine::DbCurveInput Input(bool loaded, bool used) const;

private:
    CubicSpline m_spline;
    std::uint64_t m_revision = 0;
};

// The points of a curve file with its guard points (0 dB): before the first
// point f1 at f1 / 8 and f1 / 4 when f1 is below 20 Hz, else at 2 and 5 Hz;
// after the last point fn at 10 fn and 20 fn when fn is 20 kHz or more, else
// at 200 and 400 kHz. False when no spline can be made.
bool BuildCorrectionSpline(const TextCurve& points, CubicSpline& spline);

// "Audio I/O > Open a Mic Calibration File..." and "Open House Curve File...":
// asks for the file, reads it, switches the correction on, stores the path
// and shows the curve on the Workbench. A chosen file that cannot be read, is
// refused or holds no point is reported and changes nothing. While the
// application starts up (also after a project load) the stored file is read
// again with no dialog and nothing shown; when it no longer loads it is
// reported and both flags go off (the loaded spline stays, unused).
void OpenCorrectionCurveFile(CAppDoc& doc, CurveFile which, CorrectionCurve& curve);

}  // namespace memories
