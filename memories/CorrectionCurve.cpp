/*
 * Loads a microphone-calibration or house-curve text file into a CorrectionCurve.
 * OpenCorrectionCurveFile picks a CurveFileKind table of messages, dB limits and CAppState member
 * pointers, then reads the file: through a dialog normally, or from the stored path during
 * start-up. It parses the text with ReadTextCurve and has BuildCorrectionSpline add 0 dB guard
 * points before building the spline over log10 of frequency. Replace swaps in the new spline and
 * bumps the revision, and Input hands that revision to the spectrum pipeline so it sees the
 * change. A failed stored load goes through SwitchOff.
 */
#include "memories/CorrectionCurve.h"

#include "memories/AppDoc.h"
#include "memories/WorkbenchCurve.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/MessageService.h"
#include "platform/core/Paths.h"
#include "state/AppState.h"

#include <cmath>

namespace memories {
namespace {

// What tells the two curve files apart.
struct CurveFileKind {
    // The dialog filter for this kind; the message fields are shown as they are, except refused,
    // which takes the reader's reason.
    const char* filter;
    const char* notFound;
    const char* tooMany;
    const char* noData;
    const char* refused;     // followed by the reader's reason
    double topDb, bottomDb;  // the RTA limits the curve is shown with
    // Member pointers let one code path set either curve's flags, path and name, as in
    // app.*kind.used = 1.
    int CAppState::*used;
    int CAppState::*loaded;
    std::string CAppState::*path;
    std::string CAppState::*name;
};

// Calibration curves are shown between +10 and -10 dB.
constexpr CurveFileKind kMicCalibration{
    "Microphone Cal Files (*.txt)|*.txt||",
    "The Microphone Calibration file was not found.",
    "The Mic Cal File Has Too Many Data Points. \n\n Please reduce the number of points to less than 5000.",
    "No data was found in the Microphone Calibration file.",
    "The Microphone Calibration file was not loaded: ",
    10.0,
    -10.0,
    &CAppState::m_micCalUsed,
    &CAppState::m_micCalLoaded,
    &CAppState::m_micCalPath,
    &CAppState::m_micCalName,
};

// House curves get the wider range of +20 to -20 dB.
constexpr CurveFileKind kHouseCurve{
    "House Curve Files (*.txt)|*.txt||",
    "The House Curve file was not found.",
    "The House Curve File Has Too Many Data Points. \n\n Please reduce the number of points to less than 5000.",
    "No data was found in the House Curve file.",
    "The House Curve file was not loaded: ",
    20.0,
    -20.0,
    &CAppState::m_houseCurveUsed,
    &CAppState::m_houseCurveLoaded,
    &CAppState::m_houseCurvePath,
    &CAppState::m_houseCurveName,
};

// 64 << 20 bytes (64 MiB) is the largest file readWholeTextFile is asked to read.
constexpr std::size_t kLargestCurveFile = 64u << 20;

// A frequency of 0 or below gives a value that is not finite, and CubicSpline::Build refuses it.
float Log10(double frequency) { return static_cast<float>(std::log10(frequency)); }

// Both flags off; the fix-ups keep a broken start-up from showing an unusable plot.
void SwitchOff(CAppDoc& doc, const CurveFileKind& kind) {
    CAppState& app = *doc.m_pApp;
    app.*kind.used = 0;
    app.*kind.loaded = 0;
    // Each fallback applies only to a field that is still 0; values already set are kept.
    if (app.m_displayMode == 0) app.m_displayMode = kScopeDisplay;
    if (app.m_rtaMaxDb == 0) app.m_rtaMaxDb = 20;
    if (app.m_rtaMinDb == 0) app.m_rtaMinDb = -160;
    doc.Context().InvalidateView();
}

}  // namespace

// The revision goes up on every call, even for an identical spline, so any consumer comparing
// revisions reloads.
void CorrectionCurve::Replace(CubicSpline spline) {
    m_spline = std::move(spline);
    ++m_revision;
}

engine::DbCurveInput CorrectionCurve::Input(bool loaded, bool used) const {
    engine::DbCurveInput input;
    // A spline with no points reports not loaded, whatever the flag says.
    input.loaded = loaded && !m_spline.Empty();
    input.used = used;
    input.revision = m_revision;
    // The input holds a raw pointer to this curve, so the curve must outlive every use of it. The
    // lambda captures nothing and reaches the spline through context.
    input.context = this;
    input.evaluate = [](const void* context, float log10Hz) {
        return static_cast<const CorrectionCurve*>(context)->m_spline.Evaluate(log10Hz);
    };
    return input;
}

bool BuildCorrectionSpline(const TextCurve& points, CubicSpline& spline) {
    // No points means no spline; the caller then reports noData or the reader's refusal.
    if (points.points.empty()) return false;
    const double first = points.points.front().frequency;
    const double last = points.points.back().frequency;
    std::vector<float> x, y;
    x.reserve(points.points.size() + 4);
    y.reserve(points.points.size() + 4);
    const auto add = [&](double frequency, double db) {
        x.push_back(Log10(frequency));
        y.push_back(static_cast<float>(db));
    };
    // For example, first = 10 Hz gives guards at 1.25 and 2.5 Hz, while first = 30 Hz gives guards
    // at 2 and 5 Hz. Either way they lie below the first point.
    add(first < 20.0 ? first / 8.0 : 2.0, 0.0);
    add(first < 20.0 ? first / 4.0 : 5.0, 0.0);
    for (const CurvePoint& point : points.points) add(point.frequency, point.value);
    // For example, last = 48000 Hz gives 480 and 960 kHz, while last = 15000 Hz gives 200 and 400
    // kHz.
    add(last >= 20000.0 ? 10.0 * last : 200000.0, 0.0);
    add(last >= 20000.0 ? 20.0 * last : 400000.0, 0.0);
    // Build refuses x that is not strictly ascending, so repeated or unordered frequencies fail
    // here and the caller shows a message.
    return spline.Build(std::move(x), std::move(y));
}

void OpenCorrectionCurveFile(CAppDoc& doc, CurveFile which, CorrectionCurve& curve) {
    const CurveFileKind& kind = which == CurveFile::MicCalibration ? kMicCalibration : kHouseCurve;
    CAppState& app = *doc.m_pApp;
    // A dialog is shown only outside start-up; during start-up the stored path is read as it
    // stands.
    const bool chosen = !app.m_startingUp;
    std::string path = app.*kind.path;
    if (chosen) {
        platform::FileDialogRequest request;
        request.defaultExtension = "txt";
        request.initialFileName = path;
        request.filter = kind.filter;
        const std::optional<std::string> answer = platform::messageService().openFileDialog(request);
        // A cancelled dialog returns before anything is touched.
        if (!answer) return;
        path = *answer;
    }
    // A file the user chose that does not load leaves the curve in force, its
    // switch and its stored path as they were, so that nothing (a project saved
    // next among them) names it; a stored name that no longer loads goes off.
    const auto refuse = [&](const std::string& message) {
        platform::showMessage(message);
        if (!chosen) SwitchOff(doc, kind);
    };

    std::string text;
    try {
        // Every read error gives the not-found message, whatever its cause.
        text = platform::readWholeTextFile(path, kLargestCurveFile);
    } catch (const platform::FileError&) {
        refuse(kind.notFound);
        return;
    }
    const TextCurve points = ReadTextCurve(text, CurveValues::Decibels);
    // Too many points is only a warning; the points that were read are still used.
    if (points.tooMany) platform::showMessage(kind.tooMany);
    CubicSpline spline;
    if (!BuildCorrectionSpline(points, spline)) {
        // With no reason from the reader this is noData; otherwise it is the refused prefix, the
        // reason and a full stop.
        refuse(points.refusal.empty() ? kind.noData : kind.refused + points.refusal + ".");
        return;
    }
    // Only a chosen file updates the stored path, name and used flag; at start-up they already
    // name the file.
    if (chosen) {
        app.*kind.path = path;
        app.*kind.name = platform::fileName(path);
        app.*kind.used = 1;
    }
    curve.Replace(std::move(spline));
    app.*kind.loaded = 1;
    // Start-up stops here, leaving the view and the dB limits alone.
    if (app.m_startingUp) return;

    // The RTA limits move to this kind's range; the bars then select them and the view rebuilds
    // its layout before the curve is drawn.
    app.m_rtaMaxDb = kind.topDb;
    app.m_rtaMinDb = kind.bottomDb;
    doc.Context().SyncBarsAfterProjectLoad(BarSync::DbLimitsOnly);
    doc.Context().RecreateViewResources();
    // This refers to the spline now held by curve, since the local one was moved into it.
    const CubicSpline& shown = curve.Spline();
    ShowCurveOnWorkbench(doc, [&shown](float log10Hz) { return shown.Evaluate(log10Hz); });
}

}  // namespace memories
