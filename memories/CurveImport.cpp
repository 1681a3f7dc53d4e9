#include "memories/CurveImport.h"

#include "engine/dsp/BandTables.h"
#include "memories/AppDoc.h"
#include "memories/CubicSpline.h"
#include "memories/WorkbenchCurve.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/MessageService.h"
#include "platform/core/Paths.h"
#include "state/AppState.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace memories {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519444445;
constexpr std::size_t kLargestImportFile = 64u << 20;
// Points past the data carry its end values up to here; the FFT bins end below.
constexpr double kExtensionLimitHz = 100000.0;
constexpr const char* kNoData = "No data was found in the imported file";
// The RTA export writes frequencies to three decimals.
constexpr double kExportedHzStep = 0.001;

float Log10(double frequency) { return static_cast<float>(std::log10(frequency)); }

// A chosen file and its points.
struct ChosenCurve {
    std::string path;
    TextCurve curve;
};

// Asks for the file and reads its points; nothing when cancelled,
// unreadable or refused (the user has been told).
std::optional<ChosenCurve> AskAndRead(CAppDoc& doc, const char* filter, CurveValues values) {
    platform::FileDialogRequest request;
    request.defaultExtension = "txt";
    request.initialFileName = doc.m_pApp->m_importPath;
    request.filter = filter;
    std::optional<std::string> path = platform::messageService().openFileDialog(request);
    if (!path) return std::nullopt;
    std::string text;
    try {
        text = platform::readWholeTextFile(*path, kLargestImportFile);
    } catch (const platform::FileError&) {
        platform::showMessage("The Imported Data file was not found.");
        return std::nullopt;
    }
    TextCurve curve = ReadTextCurve(text, values);
    if (!curve.refusal.empty()) {
        platform::showMessage("The file was not imported: " + curve.refusal + ".");
        return std::nullopt;
    }
    if (curve.tooMany)
        platform::showMessage(
            "The Imported File Has Too Many Data Points. \n\n Please reduce the number of points to less than 5000.");
    return ChosenCurve{std::move(*path), std::move(curve)};
}

// The import path names the last file imported, never one that was refused.
void RememberImport(CAppDoc& doc, const std::string& path) {
    doc.m_pApp->m_importPath = path;
    doc.m_pApp->m_importName = platform::fileName(path);
}

// The band centre of the shown resolution that the export wrote as
// `frequency` (to its three decimals), or `frequency` itself: the band then
// reads the file's level, not the spline's a rounding away from it.
double AtBandCentre(const CAppDoc& doc, double frequency) {
    const engine::BandBlock* block = engine::BandBlockFor(doc.m_pApp->m_barsPerOctave);
    if (!block) return frequency;
    const double* first = doc.m_bandCentreHz.data() + block->first;
    const double* last = first + block->count;
    const double* above = std::lower_bound(first, last, frequency);
    if (above != last && *above - frequency < kExportedHzStep) return *above;
    if (above != first && frequency - above[-1] < kExportedHzStep) return above[-1];
    return frequency;
}

// A curve per FFT bin of the Workbench impedance record, bin 0 taking bin 1's value.
void FillBins(CDocZ::Curve& bins, const CubicSpline& spline, double binWidth) {
    for (int i = 1; i < CDocZ::kClearedFftSize; ++i) bins[i] = spline.EvaluateHeld(Log10(i * binWidth));
    bins[0] = bins[1];
}

}  // namespace

bool ImportRtaPoints(CAppDoc& doc, const TextCurve& curve) {
    std::vector<float> x, y;
    for (const CurvePoint& point : curve.points) {
        const float at = Log10(AtBandCentre(doc, point.frequency));
        if (!x.empty() && at <= x.back()) continue;  // two points named the same centre: the first holds
        x.push_back(at);
        y.push_back(static_cast<float>(point.value));
    }
    CubicSpline spline;
    if (!spline.Build(std::move(x), std::move(y))) {
        platform::showMessage(kNoData);
        return false;
    }
    CDocRTA& workbench = doc.m_rta[0];
    workbench.Clear();
    // In SPL mode the export added the record's calibration: the levels it
    // wrote are dB SPL, and the Workbench shows them again with its own.
    const float splCal = doc.m_pApp->m_splMode ? static_cast<float>(workbench.m_splCal) : 0.0f;
    ShowCurveOnWorkbench(doc, [&spline, splCal](float log10Hz) { return spline.EvaluateHeld(log10Hz) - splCal; });
    return true;
}

bool ImportImpedancePoints(CAppDoc& doc, const TextCurve& curve, const std::string& fileName) {
    std::vector<CurvePoint> points;
    std::copy_if(curve.points.begin(), curve.points.end(), std::back_inserter(points),
                 [](const CurvePoint& p) { return p.frequency >= 1.0; });
    if (points.size() < 2) {
        platform::showMessage(kNoData);
        return false;
    }
    std::vector<float> x, magnitude, phase;
    const auto add = [&](double frequency, const CurvePoint& values) {
        x.push_back(Log10(frequency));
        magnitude.push_back(static_cast<float>(values.value));
        phase.push_back(static_cast<float>(values.second * kRadiansPerDegree));
    };
    // Whole hertz below the first point, octaves above the last, with the end values.
    const double first = std::floor(points.front().frequency);
    for (double f = 1; f < first && f <= kExtensionLimitHz; ++f) add(f, points.front());
    for (const CurvePoint& point : points) add(point.frequency, point);
    for (double f = 2 * std::floor(points.back().frequency); f < kExtensionLimitHz;) {
        f *= 2;
        add(f, points.back());
    }
    CubicSpline magnitudeSpline, phaseSpline;
    if (!magnitudeSpline.Build(x, std::move(magnitude)) || !phaseSpline.Build(std::move(x), std::move(phase))) {
        platform::showMessage(kNoData);
        return false;
    }

    CAppState& app = *doc.m_pApp;
    CDocZ& wb = doc.m_z[0];
    wb.Clear();
    if (app.m_inputSampleRate > 0) wb.m_sampleRate = app.m_inputSampleRate;
    wb.m_fftSize = CDocZ::kClearedFftSize;
    wb.m_binWidth = static_cast<double>(wb.m_sampleRate) / wb.m_fftSize;
    FillBins(wb.m_magnitude, magnitudeSpline, wb.m_binWidth);
    // Between points at 0 ohms (a short) and above it the spline dips below 0; no impedance does.
    for (double& ohms : wb.m_magnitude) ohms = std::max(ohms, 0.0);
    FillBins(wb.m_phase, phaseSpline, wb.m_binWidth);
    wb.m_notes = "This data was imported from the file named:  " + fileName;
    doc.Context().SkipViewWarmup();
    wb.m_visible = 1;
    doc.Context().InvalidateView();
    doc.Context().RefreshParametersBar();
    return true;
}

bool ImportRtaData(CAppDoc& doc) {
    const std::optional<ChosenCurve> chosen = AskAndRead(doc, "Data Files (*.txt)|*.txt||", CurveValues::Decibels);
    if (!chosen || !ImportRtaPoints(doc, chosen->curve)) return false;
    RememberImport(doc, chosen->path);
    return true;
}

bool ImportImpedanceData(CAppDoc& doc) {
    const std::optional<ChosenCurve> chosen =
        AskAndRead(doc, "Impedance Data Files (*.txt, *.zma)|*.txt;*.zma|All Files (*.*)|*.*||", CurveValues::Ohms);
    if (!chosen || !ImportImpedancePoints(doc, chosen->curve, platform::fileName(chosen->path))) return false;
    RememberImport(doc, chosen->path);
    return true;
}

}  // namespace memories
