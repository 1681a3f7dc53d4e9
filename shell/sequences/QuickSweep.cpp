// Quick Sweep: the frequency response of the system under test in one pass.
// A log sweep plays through a full-duplex stream, the response fills the
// analysis frame, and the spectrum pipeline divides it by the sweep's own
// reference spectrum. The sequence ends after its ninth buffer; with a
// sound-system calibration pending, the response becomes the correction
// curve and the sweep runs once more, corrected.

#include "memories/AppDoc.h"
#include "memories/KeptRecords.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/frame/MainFrame.h"
#include "shell/sequences/KeptFields.h"
#include "shell/sequences/MeasurementSequences.h"
#include "state/BarLimits.h"
#include "state/DisplayMode.h"
#include "view/AppView.h"

#include <algorithm>
#include <optional>
#include <vector>

using resources::Bar;
using resources::Ctl;
namespace procedures = engine::procedures;

namespace shell {
namespace {

constexpr int kQuickSweepBuffers = 9;        // the sequence ends after the ninth full-duplex buffer
constexpr int kSweepFramesPerBuffer = 8192;  // frames per full-duplex buffer
constexpr int kSweepCaptureLength = 262144;  // ring elements in use during a sweep
constexpr double kSweepMsPerDiv = 100.0;
constexpr int kTestSystemSweepLength = 4096;

// The table was made for the duplex stream's rate: at another output rate the
// generator makes its own the next time it plays a sweep.
void LeaveSweepTableToTheGenerator(CApp& app) {
    if (app.m_pDoc && app.m_inputSampleRate != app.m_outputSampleRate) app.m_pDoc->m_sweepTableReady = 0;
}

// The analyzer edition drops the first buffers of a sweep at the finer
// resolutions (the sound card's start-up); the test-system edition keeps all.
int IgnoredLeadingBuffers(const CApp& app) {
    if (app.IsTestSystem()) return 0;
    if (app.m_barsPerOctave == 6) return 2;
    if (app.m_barsPerOctave == 24) return 1;
    return 0;
}

void SelectAnalyzerCombos(CApp& app) {
    auto* frame = MainFrameOf(app);
    if (!frame) return;
    platform::DialogBar& analyzer = frame->BarOf(Bar::Analyzer);
    if (const int item = appstate::ItemOfValue(appstate::kBarsPerOctaveItems, app.m_barsPerOctave); item >= 0)
        analyzer.select(frame->ControlId(Ctl::RtaResolution), item);
    analyzer.select(frame->ControlId(Ctl::SpeedTradeoff), app.m_speedTradeoff);
}

}  // namespace

// What the start of a Quick Sweep changes, as it was: a sweep that fails,
// is cancelled or hears nothing puts it all back.
struct MeasurementSequences::QuickSweepStart : KeptFields<QuickSweepStart> {
    std::optional<procedures::WaitCursorHold> waitCursor;  // shown until the sequence has ended
    std::string status;
    // The status a result without flaws leaves: not the mark of the result it replaces.
    std::string cleanStatus;
    // A calibration run's corrected pass stays marked for the flaws of the
    // pass that made its correction; the end sets them for the next pass.
    unsigned flaws = 0;

    SweepStartFields sweep;
    int barsPerOctave = 0, speedTradeoff = 0, relativeMode = 0;
    double generatorFrequency = 0, generatorLevelDb = 0, sineFrequency = 0;
    int sysCalUsed = 0;  // a calibration run that fails keeps the correction in force
    int analyzerFftSize = 0;
    // The view's averaged spectrum (the sweep's frames overwrite it).
    std::vector<double> averagedSpectrum;
    // The Workbench and the capture ring as the project file holds them: the
    // end marks the project if they changed, a put-back takes the ring back.
    memories::ProjectSnapshot project;
    // The Workbench whole: its curve, header and meter readings come back.
    memories::KeptRecords records;

    template <class F>
    void Fields(CApp& app, F f) {
        sweep.Fields(app, f);
        f(app.m_barsPerOctave, barsPerOctave), f(app.m_speedTradeoff, speedTradeoff);
        f(app.m_relativeMode, relativeMode), f(app.m_generatorFrequency, generatorFrequency);
        f(app.m_generatorLevelDb, generatorLevelDb), f(app.m_sineFrequency, sineFrequency);
        f(app.m_sysCalUsed, sysCalUsed), f(app.m_analyzerFftSize, analyzerFftSize);
        if (CAppView* view = app.m_pView) f(view->m_averagedSpectrum, averagedSpectrum);
    }
};

void MeasurementSequences::StartQuickSweep(unsigned carriedFlaws) {
    CApp& app = m_app;
    if (m_runner.Running() || app.m_measurementRunning) return;
    AudioCommands& audio = AudioCommandsOf(app);
    if (!audio.RestartAudioIfLost()) return;
    if (app.IsTestSystem()) {
        // This edition's Quick Sweep only makes a short sweep for its generator.
        audio.OnSweepLength(kTestSystemSweepLength);
        return;
    }
    auto start = std::make_shared<QuickSweepStart>();
    start->waitCursor.emplace(m_host);
    if (app.m_generatorOn) audio.StopGenerator();
    if (app.m_inputRunning) audio.OnStopAudioInput();
    if (auto* frame = MainFrameOf(app))
        frame->OnRtaMode();
    else
        app.m_displayMode = kRtaDisplay;

    start->Take(app);
    start->status = m_host.StatusText();
    start->cleanStatus = audio.ShowsSweepMark() ? m_statusUnderMark : start->status;
    start->flaws = carriedFlaws;
    CAppDoc* doc = app.m_pDoc;
    if (doc) {
        start->project = doc->Snapshot(memories::ProjectParts::Workbench().WithCapture());
        start->records.Take(*doc, start->project.parts);
    }
    CAppView* view = app.m_pView;

    // A calibration run measures without the old correction.
    if (app.m_sysCalPending) app.m_sysCalUsed = 0;
    app.m_savedWaveform = app.m_waveform;
    app.m_peakHold = 0;
    app.m_waveform = engine::kLogSweep;
    app.m_sweepFinished = app.m_duplexBufferCount = app.m_duplexCapturePosition = 0;
    if (doc) {
        CDocRTA& wb = doc->m_rta[0];
        wb.m_visible = 1;
        wb.m_splCal = app.m_splCal;
        wb.m_sweepMeasurement = 1;
    }
    app.m_barsPerOctave = 24;
    if (app.m_speedTradeoff != 0) {
        app.m_speedTradeoff = 0;
        if (app.m_relativeMode) m_host.ToggleRelativeMode();
    }
    SelectAnalyzerCombos(app);
    app.m_analyzerFftSize = app.m_maxFftSize;
    if (doc) doc->m_captureLength = kSweepCaptureLength;
    app.m_msPerDiv = kSweepMsPerDiv;
    app.m_inputFramesPerBuffer = kSweepFramesPerBuffer;
    app.m_window = engine::kWindowRectangular;
    // The sweep is made for the rate the duplex stream plays it at.
    if (doc) doc->SynthesizeLogSweep(app.m_inputSampleRate);
    app.BuildSweepReference(app.m_maxFftSize, app.m_inputSampleRate);

    app.m_measurementRunning = 1;
    // As the generator start does: the edit typed in last is ready for the next value.
    if (auto* frame = MainFrameOf(app)) frame->RefocusLastGeneratorEdit();
    if (view) view->StartWarmup();
    app.m_inputRunning = 1;
    audio.ClearAnalysisArrays(app.m_maxFftSize);
    app.m_generatorOn = 1;
    audio.ReadGeneratorBar();
    m_runningRecords = std::shared_ptr<memories::KeptRecords>(start, &start->records);
    m_runner.Start(QuickSweepSequence(std::move(start)));
}

procedures::Sequence MeasurementSequences::QuickSweepSequence(std::shared_ptr<QuickSweepStart> start) {
    auto sweepAgain = std::make_shared<bool>(false);
    procedures::Sequence sequence;
    sequence.name = "Quick Sweep";
    sequence.steps = {
        procedures::Sweep([this] {
            engine::DuplexStreamParams params =
                SweepStream(m_app.m_inputChannels, m_app.m_outputChannels, m_app.m_maxFftSize, kQuickSweepBuffers);
            params.capture.ignoredLeadingBuffers = IgnoredLeadingBuffers(m_app);
            return params;
        }),
        procedures::Compute([this] { m_host.AnalyseNewestFrame(); }),
        procedures::Store([this, start, sweepAgain] { EndQuickSweep(*start, *sweepAgain); }),
        procedures::Next([this, start, sweepAgain] {
            if (*sweepAgain) StartQuickSweep(start->flaws);
        }),
    };
    sequence.restore = [this, start] { RestoreQuickSweepStart(*start); };
    return sequence;
}

void MeasurementSequences::EndQuickSweep(QuickSweepStart& start, bool& sweepAgain) {
    CApp& app = m_app;
    m_runner.StopSweepStreams();
    start.flaws |= AudioCommandsOf(app).SequenceFlaws();
    ShowSweepEndStatus(start.cleanStatus, start.flaws);  // rather than the stopped analyzer's
    app.m_measurementRunning = 0;
    app.m_sweepFinished = 0;
    app.m_waveform = app.m_savedWaveform;
    LeaveSweepTableToTheGenerator(app);
    m_host.RecomputeFftAndBufferSize();
    start.sweep.GiveBackWindows(app);
    m_host.RedrawWithoutWarmup();

    if (app.m_sysCalPending && app.m_pView && app.m_pDoc) {
        // The averaged response, normalised by its mean, becomes the sound-system correction.
        // A response with nothing in its reference bins makes no correction: the old one stays.
        app.m_sysCalPending = 0;
        m_host.ToggleRelativeMode();
        if (app.m_relativeMode) {
            const std::vector<double>& reference = app.m_pView->m_relativeReference;
            const size_t half = std::min({static_cast<size_t>(std::max(0, app.m_pDoc->m_rta[0].m_fftSize / 2)),
                                          reference.size(), app.m_sysCalCurve.size()});
            std::copy_n(reference.begin(), half, app.m_sysCalCurve.begin());
            app.m_sysCalUsed = 1;
            m_host.ToggleRelativeMode();
            m_host.SaveSoundSystemCalibration();
            sweepAgain = true;  // measured again, now corrected
        } else {
            app.m_sysCalUsed = start.sysCalUsed;
        }
    }
    m_host.RefreshBars();
    m_host.BuildMeasurementNotes();
    if (app.m_pDoc) app.m_pDoc->MarkIfChanged(start.project);
}

void MeasurementSequences::RestoreQuickSweepStart(QuickSweepStart& start) {
    CApp& app = m_app;
    app.m_measurementRunning = app.m_sweepFinished = 0;
    app.m_inputRunning = 0;
    app.m_generatorOn = 0;
    // A calibration run that did not measure leaves no calibration pending.
    app.m_sysCalPending = 0;
    start.PutBack(app);
    if (app.m_pDoc) {
        start.records.PutBack(*app.m_pDoc);
        app.m_pDoc->PutBackCapture(start.project);
    }
    LeaveSweepTableToTheGenerator(app);
    if (app.m_pView) app.m_pView->Invalidate();
    SelectAnalyzerCombos(app);
    m_host.SetStatusText(start.status);
    m_host.RefreshBars();
}

}  // namespace shell
