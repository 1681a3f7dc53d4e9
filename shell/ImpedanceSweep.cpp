// The impedance sweep: every impedance measurement plays a log sweep from 1 Hz
// through the jig (a 100 ohm reference resistor in series with the device)
// on a full-duplex stream, and after the 11th buffer the two captured channels
// become |Z| and phase per bin of the Workbench impedance record. Then the
// procedure that asked for the sweep (free air, V(as), the calibrations, the
// meters) takes the curve.

#include "engine/impedance/ImpedanceRange.h"
#include "engine/impedance/LeadCurve.h"
#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "resources/Resources.h"
#include "shell/App.h"
#include "shell/AudioCommands.h"
#include "shell/KeptFields.h"
#include "shell/MainFrame.h"
#include "shell/MeasurementSequences.h"
#include "state/DisplayMode.h"
#include "view/AppView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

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

constexpr const char* kSweepInProgress = "Please Wait...impedance sweep in progress.";
constexpr const char* kNoReferenceSignal =
    "No reference signal: the sweep did not reach the right input (channel B), or no current flows through the "
    "device under test.\nCheck the test jig, its connections and the device, then measure again.\nNothing was "
    "stored.";

// Channels A and B of a sweep are read as an open device when the reading
// stopped at its ceiling in more than half of the bins.
bool ReadsAsOpen(const engine::ImpedanceResult& result, int fftSize) { return result.limitedBins > fftSize / 4; }

// The level of the sweep table: the impedance level of the generator bar at
// the output, or the fixed level of the calibrations, the meters and the
// rub-and-buzz reference, or the rub-and-buzz test level.
double ImpedanceSweepAmplitude(const CApp& app) {
    double amplitude = engine::kSweepAmplitude;
    if (app.m_outputCalibration > 0 && std::isfinite(app.m_outputCalibration))
        amplitude = engine::kSweepAmplitude * 1.23 * (app.m_zeroDbuVolts / app.m_outputCalibration) *
                    std::pow(10.0, app.m_zSweepLevelDb / 20.0);
    const bool meterPending = std::any_of(app.m_meterSweepPending.begin(), app.m_meterSweepPending.end(),
                                          [](int pending) { return pending != 0; });
    if (app.m_zCalStep || app.m_testLeadsStep || meterPending || app.m_rnbReferenceStep)
        amplitude = engine::kSweepAmplitude;
    if (app.m_rnbTestStep) amplitude = engine::kSweepAmplitude * std::pow(10.0, app.m_rnbTestLevelDb / 20.0);
    return amplitude;
}

// The flags that say which procedure owns a sweep; none outlives a sweep that
// did not complete.
void ClearProcedureFlags(CApp& app) {
    for (int CAppState::*flag : {&CAppState::m_freeAirStep, &CAppState::m_vasStep, &CAppState::m_testLeadsStep,
                                 &CAppState::m_zCalStep, &CAppState::m_rnbReferenceStep, &CAppState::m_rnbTestStep,
                                 &CAppState::m_resetAfterCalRerun, &CAppState::m_resetAfterLeadsRerun})
        app.*flag = 0;
    app.m_meterSweepPending.fill(0);
}

bool ProcedureFlagSet(const CApp& app, ImpedanceProcedure procedure) {
    switch (procedure) {
        case ImpedanceProcedure::Vas:
            return app.m_vasStep != 0;
        case ImpedanceProcedure::FreeAir:
            return app.m_freeAirStep != 0;
        case ImpedanceProcedure::TestLeads:
            return app.m_testLeadsStep != 0;
        case ImpedanceProcedure::ResistorMeter:
            return app.m_meterSweepPending[0] != 0;
        case ImpedanceProcedure::InductorMeter:
            return app.m_meterSweepPending[1] != 0;
        case ImpedanceProcedure::CapacitorMeter:
            return app.m_meterSweepPending[2] != 0;
        case ImpedanceProcedure::Count:
            break;
    }
    return false;
}

std::string LeadRateMessage(double curveRate, double measurementRate) {
    return "The test leads were calibrated at " + platform::formatNumber("%.0f", curveRate) +
           " Hz, and this measurement ran at " + platform::formatNumber("%.0f", measurementRate) +
           " Hz: their correction was not applied.\nPlease run the Test Leads Calibration again.";
}

}  // namespace

// What the start of an impedance sweep changes, as it was: a sweep that does
// not complete puts it all back, the Workbench impedance record included.
struct MeasurementSequences::ImpedanceSweepStart : KeptFields<ImpedanceSweepStart> {
    ImpedanceSweepRequest request;
    std::optional<procedures::WaitCursorHold> waitCursor;  // shown until the sequence has ended

    SweepStartFields sweep;
    int impedanceBufferCount = 0, sweepLength = 0, rtaFftSize = 0, captureIndex = 0;
    std::unique_ptr<CDocZ> workbench = std::make_unique<CDocZ>();

    template <class F>
    void Fields(CApp& app, F f) {
        sweep.Fields(app, f);
        f(app.m_impedanceBufferCount, impedanceBufferCount), f(app.m_sweepLength, sweepLength);
        if (CAppDoc* doc = app.m_pDoc) f(doc->m_rta[0].m_fftSize, rtaFftSize), f(doc->m_z[0], *workbench);
        if (CAppView* view = app.m_pView) f(view->m_captureIndex, captureIndex);
    }
};

bool MeasurementSequences::ImpedanceSweepAllowed() const { return !m_app.m_inputRunning && m_app.m_audioReady; }

void MeasurementSequences::SetImpedanceProcedure(ImpedanceProcedure procedure, std::function<void()> part) {
    m_impedanceProcedures.at(static_cast<size_t>(procedure)) = std::move(part);
}

bool MeasurementSequences::StartImpedanceSweep(ImpedanceSweepRequest request) {
    CApp& app = m_app;
    CAppDoc* doc = app.m_pDoc;
    if (m_runner.Running() || app.m_measurementRunning || !doc) return false;
    AudioCommands& audio = AudioCommandsOf(app);
    CAppView* view = app.m_pView;
    CDocZ& workbench = doc->m_z[0];

    auto start = std::make_shared<ImpedanceSweepStart>();
    start->request = std::move(request);
    start->waitCursor.emplace(m_host);
    start->Take(app);
    if (!app.m_vasStep) workbench.ResetMeasuredParameters();
    if (!app.m_freeAirStep) m_host.SetStatusText(kSweepInProgress);

    // The sweep is made for, and measured at, the duplex stream's rate.
    const int rate = app.m_inputSampleRate;
    workbench.m_fftSize = kImpedanceFftSize;
    workbench.m_binWidth = static_cast<double>(rate) / kImpedanceFftSize;
    workbench.m_sampleRate = rate;

    if (app.m_generatorOn) audio.StopGenerator();
    if (app.m_inputRunning) audio.OnStopAudioInput();
    if (auto* frame = dynamic_cast<CMainFrame*>(app.MainWindow()))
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
    doc->m_captureLength = kSweepCaptureLength;
    app.m_measurementRunning = 1;
    app.m_impedanceSweepRunning = 1;
    app.m_window = engine::kWindowRectangular;
    app.m_sweepLength = kImpedanceSweepLength;

    doc->SynthesizeLogSweep(rate, ImpedanceSweepAmplitude(app));
    app.BuildSweepReference(kImpedanceFftSize, rate);

    if (view) view->StartWarmup();
    app.m_inputRunning = 1;
    app.m_generatorOn = 1;
    app.m_generatorAmplitude = 1.0f;
    m_runner.Start(ImpedanceSweepSequence(std::move(start)));
    return m_runner.Running();
}

procedures::Sequence MeasurementSequences::ImpedanceSweepSequence(std::shared_ptr<ImpedanceSweepStart> start) {
    procedures::Sequence sequence;
    sequence.name = "Impedance Sweep";
    sequence.steps = {
        procedures::Sweep([this] {
            engine::DuplexStreamParams params =
                SweepStream(kInputChannels, kOutputChannels, kImpedanceFftSize, kImpedanceSweepBuffers);
            params.capture.impedanceSequence = true;
            return params;
        }),
        procedures::Store([this, start] { EndImpedanceSweepSequence(*start); }),
    };
    sequence.restore = [this, start] { RestoreImpedanceSweepStart(*start); };
    return sequence;
}

// The end, in its order: the streams stop, what the sweep borrowed comes
// back, the curve is computed and stored, then the procedures take it.
void MeasurementSequences::EndImpedanceSweepSequence(ImpedanceSweepStart& start) {
    CApp& app = m_app;
    m_runner.StopSweepStreams();
    app.m_sweepFinished = 0;
    app.m_waveform = app.m_savedWaveform;
    m_host.RecomputeFftAndBufferSize();
    start.sweep.GiveBackWindows(app);
    // The table holds the impedance sweep: the generator makes its own again.
    app.m_pDoc->m_sweepTableReady = 0;
    m_host.RedrawWithoutWarmup();
    m_host.MarkDocumentModified();
    m_host.RefreshBars();
    if (!EndImpedanceSweep()) return;
    RunImpedanceProcedures();
    if (start.request.completion) start.request.completion();
}

bool MeasurementSequences::EndImpedanceSweep() {
    CApp& app = m_app;
    CDocZ& workbench = app.m_pDoc->m_z[0];
    const int n = kImpedanceFftSize;
    const engine::InputCapture& capture = AudioCommandsOf(app).Engine().Capture();

    const engine::LeadCurve leads{app.m_leadCalMagnitude, app.m_leadCalPhase, app.m_leadCalSampleRate};
    engine::ImpedanceSettings settings;
    settings.fftSize = n;
    settings.sampleRate = workbench.m_sampleRate;
    settings.calFactor = app.m_impedanceCalFactor;
    settings.leads = !app.m_testLeadsStep && app.m_testLeadsCalExists ? &leads : nullptr;
    settings.smooth = !app.m_testLeadsStep;
    m_zMagnitude.resize(n);
    m_zPhase.resize(n / 2);
    const engine::ImpedanceResult result = engine::ComputeImpedance(capture.DuplexFrameA(), capture.DuplexFrameB(),
                                                                    settings, m_zMagnitude, m_zPhase, m_impedanceWork);
    const auto finite = [](const std::vector<double>& values) {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    if (!result.computed || result.noReferenceSignal || ReadsAsOpen(result, n) || !finite(m_zMagnitude) ||
        !finite(m_zPhase)) {
        m_runner.Fail(kNoReferenceSignal);
        return false;
    }
    std::copy(m_zMagnitude.begin(), m_zMagnitude.end(), workbench.m_magnitude.begin());
    std::copy(m_zPhase.begin(), m_zPhase.end(), workbench.m_phase.begin());
    std::fill(workbench.m_phase.begin() + n / 2, workbench.m_phase.begin() + n, 0.0);
    if (result.leadCurveRefused)
        AfterSweep([this, message = LeadRateMessage(app.m_leadCalSampleRate, workbench.m_sampleRate)] {
            m_host.ShowMessage(message);
        });

    workbench.m_hasData = 1;
    workbench.m_visible = 1;
    app.m_measurementRunning = 0;
    app.m_impedanceSweepRunning = 0;
    if (!app.m_freeAirStep) {
        app.m_pDoc->Context().RefreshParametersBar();
        m_host.SetStatusText(resources::kIdleMessage);
    }
    AutoRangeOhms();
    if (app.m_pView) app.m_pView->Invalidate();
    return true;
}

void MeasurementSequences::AutoRangeOhms() {
    CApp& app = m_app;
    if (!app.m_autoRanging || app.m_vasStep || app.m_rnbTestStep) return;
    const CDocZ& workbench = app.m_pDoc->m_z[0];
    const double largest =
        engine::LargestImpedanceForAutoRange(workbench.m_magnitude, workbench.m_fftSize, workbench.m_sampleRate);
    app.m_maxZ = engine::AutoRangeFullScale(largest, app.m_rnbReferenceStep != 0);
    if (auto* frame = dynamic_cast<CMainFrame*>(app.MainWindow()))
        frame->BarOf(Bar::Impedance).select(frame->ControlId(Ctl::ZRange), engine::ZRangeItem(app.m_maxZ));
}

void MeasurementSequences::RunImpedanceProcedures() {
    for (size_t i = 0; i < m_impedanceProcedures.size(); ++i) {
        const auto procedure = static_cast<ImpedanceProcedure>(i);
        if (m_impedanceProcedures[i] && ProcedureFlagSet(m_app, procedure)) m_impedanceProcedures[i]();
    }
}

void MeasurementSequences::RestoreImpedanceSweepStart(ImpedanceSweepStart& start) {
    CApp& app = m_app;
    app.m_measurementRunning = 0;
    app.m_impedanceSweepRunning = 0;
    app.m_inputRunning = 0;
    app.m_generatorOn = 0;
    start.PutBack(app);
    ClearProcedureFlags(app);
    if (app.m_pDoc) app.m_pDoc->m_sweepTableReady = 0;
    if (start.request.rollBack) start.request.rollBack();
    if (app.m_pDoc) app.m_pDoc->Context().RefreshParametersBar();
    if (app.m_pView) app.m_pView->Invalidate();
    m_host.SetStatusText(resources::kIdleMessage);
    m_host.RefreshBars();
}

}  // namespace shell
