// The impedance sweep: every impedance measurement plays a log sweep from 1 Hz
// through the jig (a 100 ohm reference resistor in series with the device)
// on a full-duplex stream, and after the 11th buffer the two captured channels
// become |Z| and phase per bin of the Workbench impedance record. The sweep is
// a step of an impedance procedure's sequence (free air, V(as), the
// calibrations, the meters, rub and buzz); the "Impedance Sweep" command runs
// a sequence of that one step.

#include "engine/impedance/ImpedanceRange.h"
#include "engine/impedance/LeadCurve.h"
#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "resources/Resources.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/frame/MainFrame.h"
#include "shell/sequences/ImpedanceRun.h"
#include "shell/sequences/MeasurementSequences.h"
#include "state/DisplayMode.h"
#include "view/AppView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

using resources::Bar;
using resources::Ctl;
namespace procedures = engine::procedures;

namespace shell {
namespace {

constexpr int kImpedanceFftSize = 65536;
constexpr int kImpedanceSweepBuffers = 11;   // the sequence ends after the 11th full-duplex buffer
constexpr int kSweepFramesPerBuffer = 8192;  // frames per full-duplex buffer
constexpr int kSweepCaptureLength = 262144;  // ring elements in use during a sweep
constexpr int kImpedanceSweepLength = 32768;
constexpr double kSweepMsPerDiv = 200.0;
constexpr int kInputChannels = 2;   // A across the device, B at the generator side of the resistor
constexpr int kOutputChannels = 1;  // the generator drives the jig

// The impedance bar's range lists, in the order ImpedanceRunStart keeps their items.
constexpr Ctl kImpedanceBarRanges[] = {Ctl::ZRange, Ctl::ZLowFreq, Ctl::ZHighFreq};

constexpr const char* kNoReferenceSignal =
    "No reference signal: the sweep did not reach the right input (channel B), or no current flows through the "
    "device under test.\nCheck the test jig, its connections and the device, then measure again.\nNothing was "
    "stored.";

constexpr const char* kNoReferenceReason = "No reference signal: the sweep did not reach channel B.";
constexpr const char* kNoCurrentReason =
    "No current flowed through the device: its coil is open, or nothing is connected.";

// Channels A and B of a sweep are read as an open device when the reading
// stopped at its ceiling in more than half of the bins.
bool ReadsAsOpen(const engine::ImpedanceResult& result, int fftSize) { return result.limitedBins > fftSize / 4; }

double SweepAmplitude(const CApp& app, SweepLevel level) {
    switch (level) {
        case SweepLevel::Fixed:
            return engine::kSweepAmplitude;
        case SweepLevel::RubAndBuzzTest:
            return engine::kSweepAmplitude * std::pow(10.0, app.m_rnbTestLevelDb / 20.0);
        case SweepLevel::Output:
            break;
    }
    if (!(app.m_outputCalibration > 0 && std::isfinite(app.m_outputCalibration))) return engine::kSweepAmplitude;
    return engine::kSweepAmplitude * 1.23 * (app.m_zeroDbuVolts / app.m_outputCalibration) *
           std::pow(10.0, app.m_zSweepLevelDb / 20.0);
}

// "between 108 Hz and 1253 Hz"
std::string Band(const engine::ReferenceContact& contact) {
    return "between " + platform::formatNumber("%.0f", contact.fromHz) + " Hz and " +
           platform::formatNumber("%.0f", contact.toHz) + " Hz";
}

// Why the reference channel's sweep cannot be trusted, and over which band.
std::string ReferenceContactMessage(const engine::ReferenceContact& contact) {
    const auto [what, check] =
        contact.lost
            ? std::pair{"The test jig lost contact during the sweep: the reference channel (channel B) fell far "
                        "below the sweep ",
                        "Check the jig's connections and the device"}
            : std::pair{"The sweep was below the noise: on the reference channel (channel B) the noise was "
                        "stronger than the sweep ",
                        "Check the sweep level, the jig's cables and what else is connected"};
    return what + Band(contact) + ".\n" + check + ", then measure again.\nNothing was stored.";
}

// Why a sweep's readings give no curve: in one line, and as the message that says what to do.
struct NoCurve {
    std::string reason, message;
};

std::optional<NoCurve> WhyNoCurve(const engine::ImpedanceResult& result, int fftSize, bool finite) {
    if (!result.computed || result.noReferenceSignal || !finite) return NoCurve{kNoReferenceReason, kNoReferenceSignal};
    if (ReadsAsOpen(result, fftSize)) return NoCurve{kNoCurrentReason, kNoReferenceSignal};
    if (result.contact.lost)
        return NoCurve{"The test jig lost contact " + Band(result.contact) + ".",
                       ReferenceContactMessage(result.contact)};
    if (result.contact.belowNoise)
        return NoCurve{"The sweep was below the noise " + Band(result.contact) + ".",
                       ReferenceContactMessage(result.contact)};
    return std::nullopt;
}

std::string LeadRateMessage(double curveRate, double measurementRate) {
    const std::string calibrated =
        curveRate > 0 ? "The test leads were calibrated at " + platform::formatNumber("%.0f", curveRate) + " Hz"
                      : std::string("The rate the test leads were calibrated at is not known");
    return calibrated + ", and this measurement ran at " + platform::formatNumber("%.0f", measurementRate) +
           " Hz: their correction was not applied.\nPlease run the Test Leads Calibration again.";
}

}  // namespace

bool MeasurementSequences::ImpedanceSweepAllowed() const { return !m_app.m_inputRunning && m_app.m_audioReady; }

bool MeasurementSequences::StartImpedanceSweep() {
    auto start = std::make_shared<ImpedanceRunOnly>();
    if (!BeginImpedanceRun(*start)) return false;
    return StartImpedanceSequence("Impedance Sweep", start, {ImpedanceSweep(start)});
}

// ---- An impedance procedure's sequence -------------------------------------------

bool MeasurementSequences::BeginImpedanceRun(ImpedanceRunStart& start) {
    CApp& app = m_app;
    if (m_runner.Running() || app.m_measurementRunning || !app.m_pDoc) return false;
    if (!AudioCommandsOf(app).RestartAudioIfLost()) return false;
    start.Take(app);
    start.project = app.m_pDoc->Snapshot(start.parts);
    start.records.Take(*app.m_pDoc, start.parts);
    start.status = m_host.StatusText();
    if (CMainFrame* frame = MainFrameOf(app))
        for (size_t i = 0; i < std::size(kImpedanceBarRanges); ++i)
            start.impedanceBarItems[i] =
                frame->BarOf(Bar::Impedance).selection(frame->ControlId(kImpedanceBarRanges[i]));
    return true;
}

procedures::Step MeasurementSequences::ImpedanceSweep(std::shared_ptr<ImpedanceRunStart> run,
                                                      ImpedanceSweepOptions options) {
    return procedures::Sweep([this, run, options] { return BeginImpedanceSweep(*run, options); },
                             [this, run, options] { EndImpedanceSweep(*run, options); });
}

bool MeasurementSequences::StartImpedanceSequence(std::string name, std::shared_ptr<ImpedanceRunStart> start,
                                                  std::vector<procedures::Step> steps,
                                                  std::function<void()> restoreOwn) {
    steps.push_back(procedures::Store([this, start] { m_app.m_pDoc->MarkIfChanged(start->project); }));
    procedures::Sequence sequence;
    sequence.name = std::move(name);
    sequence.steps = std::move(steps);
    sequence.restore = [this, start, restoreOwn = std::move(restoreOwn)] {
        RestoreImpedanceRun(*start);
        if (restoreOwn) restoreOwn();
    };
    m_runningProcedure = start;
    m_runningRecords = std::shared_ptr<memories::KeptRecords>(start, &start->records);
    m_runner.Start(std::move(sequence));
    return m_runner.Running();
}

void MeasurementSequences::KeepUserEdit(const std::function<void(CDocZ&)>& edit) {
    if (!m_runner.Running()) return;
    if (const std::shared_ptr<ImpedanceRunStart> run = m_runningProcedure.lock()) run->KeepUserEdit(m_app, edit);
}

void MeasurementSequences::RestoreImpedanceRun(ImpedanceRunStart& start) {
    CApp& app = m_app;
    start.waitCursor.reset();
    app.m_measurementRunning = app.m_sweepFinished = 0;
    app.m_impedanceSweepRunning = 0;
    if (start.sweeping) {
        app.m_inputRunning = 0;
        app.m_generatorOn = 0;
        // The table holds the impedance sweep: the generator makes its own again.
        app.m_pDoc->m_sweepTableReady = 0;
        start.sweeping = false;
    }
    start.PutBack(app);
    start.records.PutBack(*app.m_pDoc);
    app.m_pDoc->PutBackCapture(start.project);
    app.m_pDoc->Context().RefreshParametersBar();
    if (CMainFrame* frame = MainFrameOf(app))
        for (size_t i = 0; i < std::size(kImpedanceBarRanges); ++i)
            frame->BarOf(Bar::Impedance).select(frame->ControlId(kImpedanceBarRanges[i]), start.impedanceBarItems[i]);
    if (app.m_pView) app.m_pView->Invalidate();
    m_host.SetStatusText(start.status);
    m_host.RefreshBars();
}

// ---- The sweep step ----------------------------------------------------------------

engine::DuplexStreamParams MeasurementSequences::BeginImpedanceSweep(ImpedanceRunStart& run,
                                                                     const ImpedanceSweepOptions& options) {
    CApp& app = m_app;
    CAppDoc& doc = *app.m_pDoc;
    CDocZ& workbench = doc.m_z[0];
    AudioCommands& audio = AudioCommandsOf(app);
    CAppView* view = app.m_pView;
    if (!run.waitCursor) run.waitCursor.emplace(m_host);
    if (options.resetsParameters) workbench.ResetMeasuredParameters();
    m_host.SetStatusText(options.status);

    // The sweep is made for, and measured at, the duplex stream's rate.
    const int rate = app.m_inputSampleRate;
    workbench.m_fftSize = kImpedanceFftSize;
    workbench.m_binWidth = static_cast<double>(rate) / kImpedanceFftSize;
    workbench.m_sampleRate = rate;

    if (app.m_generatorOn) audio.StopGenerator();
    if (app.m_inputRunning) audio.OnStopAudioInput();
    if (CMainFrame* frame = MainFrameOf(app))
        frame->OnImpedanceMode();
    else
        app.m_displayMode = kImpedanceDisplay;

    app.m_savedWaveform = app.m_waveform;
    app.m_peakHold = 0;
    app.m_waveform = engine::kLogSweep;
    if (view) view->m_captureIndex = 0;
    app.m_sweepFinished = app.m_duplexBufferCount = app.m_impedanceBufferCount = app.m_duplexCapturePosition = 0;
    workbench.m_visible = 1;
    app.m_msPerDiv = kSweepMsPerDiv;
    app.m_inputFramesPerBuffer = kSweepFramesPerBuffer;
    doc.m_captureLength = kSweepCaptureLength;
    app.m_measurementRunning = 1;
    app.m_impedanceSweepRunning = 1;
    app.m_window = engine::kWindowRectangular;
    app.m_sweepLength = kImpedanceSweepLength;

    // A level edit whose text set no level shows the one the sweep plays.
    if (CMainFrame* frame = MainFrameOf(app)) frame->ShowZSweepLevelInForce();
    doc.SynthesizeLogSweep(rate, SweepAmplitude(app, options.level));
    app.BuildSweepReference(kImpedanceFftSize, rate);

    if (view) view->StartWarmup();
    app.m_inputRunning = 1;
    app.m_generatorOn = 1;
    app.m_generatorAmplitude = 1.0f;
    run.sweeping = true;

    engine::DuplexStreamParams params =
        SweepStream(kInputChannels, kOutputChannels, kImpedanceFftSize, kImpedanceSweepBuffers);
    params.capture.impedanceSequence = true;
    return params;
}

// The end, in its order: the streams stop, what the sweep borrowed comes
// back, then the curve is computed and stored.
void MeasurementSequences::EndImpedanceSweep(ImpedanceRunStart& run, const ImpedanceSweepOptions& options) {
    CApp& app = m_app;
    m_runner.StopSweepStreams();
    run.sweeping = false;
    app.m_sweepFinished = 0;
    app.m_waveform = app.m_savedWaveform;
    m_host.RecomputeFftAndBufferSize();
    run.sweep.GiveBackWindows(app);
    // The table holds the impedance sweep: the generator makes its own again.
    app.m_pDoc->m_sweepTableReady = 0;
    m_host.RedrawWithoutWarmup();
    m_host.RefreshBars();
    StoreImpedanceCurve(options);
    run.waitCursor.reset();
}

void MeasurementSequences::StoreImpedanceCurve(const ImpedanceSweepOptions& options) {
    CApp& app = m_app;
    CDocZ& workbench = app.m_pDoc->m_z[0];
    const int n = kImpedanceFftSize;
    const engine::InputCapture& capture = AudioCommandsOf(app).Engine().Capture();

    const engine::LeadCurve leads{app.m_leadCalMagnitude, app.m_leadCalPhase, app.m_leadCalSampleRate};
    engine::ImpedanceSettings settings;
    settings.fftSize = n;
    settings.sampleRate = workbench.m_sampleRate;
    settings.calFactor = app.m_impedanceCalFactor;
    settings.leads = options.corrected && app.m_testLeadsCalExists ? &leads : nullptr;
    settings.smooth = options.corrected;
    settings.sweepReference = std::span<const double>(app.m_sweepReference).first(n / 2);
    m_zMagnitude.resize(n);
    m_zPhase.resize(n / 2);
    const engine::ImpedanceResult result = engine::ComputeImpedance(capture.DuplexFrameA(), capture.DuplexFrameB(),
                                                                    settings, m_zMagnitude, m_zPhase, m_impedanceWork);
    const auto finite = [](const std::vector<double>& values) {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    if (const std::optional<NoCurve> none = WhyNoCurve(result, n, finite(m_zMagnitude) && finite(m_zPhase))) {
        if (!options.unmeasured) {
            m_runner.Fail(none->message);
            return;
        }
        // No fit follows to show the outcome: the bar and the status show it now.
        EndMeasurement(true);
        options.unmeasured(none->reason);
        return;
    }
    std::copy(m_zMagnitude.begin(), m_zMagnitude.end(), workbench.m_magnitude.begin());
    std::copy(m_zPhase.begin(), m_zPhase.end(), workbench.m_phase.begin());
    std::fill(workbench.m_phase.begin() + n / 2, workbench.m_phase.begin() + n, 0.0);
    if (result.leadCurveRefused) m_runner.Tell(LeadRateMessage(app.m_leadCalSampleRate, workbench.m_sampleRate));

    workbench.m_hasData = 1;
    workbench.m_visible = 1;
    EndMeasurement(options.showsResult);
    AutoRangeOhms(options.ohmsRange);
}

void MeasurementSequences::EndMeasurement(bool showsResult) {
    CApp& app = m_app;
    app.m_measurementRunning = 0;
    app.m_impedanceSweepRunning = 0;
    // The stop left them to the measurement that completed.
    m_host.BuildMeasurementNotes();
    if (showsResult) {
        app.m_pDoc->Context().RefreshParametersBar();
        ShowSweepEndStatus(resources::kIdleMessage);
    }
    if (app.m_pView) app.m_pView->Invalidate();
}

void MeasurementSequences::AutoRangeOhms(OhmsRange range) {
    CApp& app = m_app;
    if (!app.m_autoRanging || range == OhmsRange::Kept) return;
    const CDocZ& workbench = app.m_pDoc->m_z[0];
    const double largest =
        engine::LargestImpedanceForAutoRange(workbench.m_magnitude, workbench.m_fftSize, workbench.m_sampleRate);
    app.m_maxZ = engine::AutoRangeFullScale(largest, range == OhmsRange::AutoCoarser);
    if (CMainFrame* frame = MainFrameOf(app))
        frame->BarOf(Bar::Impedance).select(frame->ControlId(Ctl::ZRange), engine::ZRangeItem(app.m_maxZ));
}

}  // namespace shell
