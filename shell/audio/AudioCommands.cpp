/*
 * Carries the audio commands between the CApp state and an engine::AudioEngine. Device setup and
 * the selection dialog write their results into the app's device fields, and the sizing steps
 * derive the FFT size, frames per buffer and blocks per frame from the display mode and settings.
 * Start Audio Input saves the values its sizing changes and restores them if the stream fails to
 * start. Each render tick PollEngine handles lost streams, copies the capture's counters into the
 * app and restarts averaging on request. MarkFlaws keeps the pane's flaw text in m_flawShown so it
 * writes only on a change, and a sweep's growing frame is copied piecewise into m_sweepFrame,
 * which StartSweepStreams resets.
 */
#include "shell/audio/AudioCommands.h"

#include "engine/audio/BufferSizing.h"
#include "engine/audio/PortAudioBackend.h"
#include "engine/dsp/BandLevels.h"
#include "memories/AppDoc.h"
#include "platform/core/MessageService.h"
#include "shell/app/App.h"
#include "shell/audio/DeviceSelection.h"
#include "shell/frame/MainFrame.h"
#include "state/DisplayMode.h"
#include "view/AppView.h"

#include <algorithm>

using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace shell {

// The message pane marks a result taken across a buffer the stream reported
// lost, or across samples that were not numbers (taken as silence).
struct FlawTexts {
    const char* lost;
    const char* damaged;
};

namespace {

// The backend makeAudioBackend yields unless tests replace it: a PortAudio backend that takes the
// program's name.
std::unique_ptr<engine::AudioBackend> DefaultBackend(CApp& app) {
    return std::make_unique<engine::PortAudioBackend>(app.ProgramName());
}

// MarkFlaws compares these texts by pointer, so a frame text and a sweep text never count as the
// same mark even while both are flaw texts.
constexpr FlawTexts kFrameFlawTexts{"Audio dropout: samples are missing from this frame.",
                                    "Damaged input: samples that were not numbers are silent in this frame."};
constexpr FlawTexts kSweepFlawTexts{"Audio dropout: samples are missing from this sweep.",
                                    "Damaged input: samples that were not numbers are silent in this sweep."};
constexpr const char* kRunningText = "The analyzer is running...press Alt+Space to stop.";
constexpr const char* kStoppedText = "The analyzer is stopped...press Alt+Space to start.";
constexpr const char* kDeviceLostText = "The sound device stopped or does not answer any more: ";

// The scope and impedance displays have capture targets of their own; every other display mode
// feeds the analyzer.
engine::CaptureTarget CaptureTargetFor(DisplayMode displayMode) {
    switch (displayMode) {
        case kScopeDisplay:
            return engine::CaptureTarget::kScope;
        case kImpedanceDisplay:
            return engine::CaptureTarget::kImpedance;
        default:
            return engine::CaptureTarget::kAnalyzer;
    }
}

}  // namespace

std::function<std::unique_ptr<engine::AudioBackend>(CApp&)> makeAudioBackend = DefaultBackend;

AudioCommands::AudioCommands(CApp& app, std::unique_ptr<engine::AudioBackend> backend)
    : m_app(app), m_engine(std::move(backend)) {}

AudioCommands::~AudioCommands() = default;

// Null when the document is not a CAppDoc; each caller then skips its document steps.
CAppDoc* AudioCommands::Doc() const { return dynamic_cast<CAppDoc*>(m_app.Document()); }
CAppView* AudioCommands::View() const { return m_app.m_pView; }
CMainFrame* AudioCommands::Frame() const { return MainFrameOf(m_app); }

std::string AudioCommands::BarText(Bar bar, Ctl control) const {
    CMainFrame* frame = Frame();
    if (!frame) return {};
    platform::DialogBar& dialogBar = frame->BarOf(bar);
    const int id = frame->ControlId(control);
    // An empty string when there is no frame or the bar has no such control.
    return dialogBar.hasControl(id) ? dialogBar.text(id) : std::string();
}

void AudioCommands::SetStatus(const char* text) const {
    // Only display modes from kScopeDisplay to kRtaDisplay in enum order get status text; other
    // modes keep the pane as it is.
    if (CMainFrame* frame = Frame();
        frame && m_app.m_displayMode >= kScopeDisplay && m_app.m_displayMode <= kRtaDisplay)
        frame->SetMessageText(text);
}

// A lost buffer is the graver flaw: its text wins.
void AudioCommands::MarkFlaws(unsigned flaws, const FlawTexts& texts) {
    CMainFrame* frame = Frame();
    if (!frame) return;
    // Flaws with both bits show the lost text. For example, kLostInput on one tick shows the lost
    // text, and no flaws on the next tick bring the running text back.
    const char* text = (flaws & engine::kLostInput)      ? texts.lost
                       : (flaws & engine::kDamagedInput) ? texts.damaged
                                                         : nullptr;
    // Writing only when the pointer changes keeps a repeated flaw from rewriting the pane on every
    // tick.
    if (text && m_flawShown != text) {
        frame->SetMessageText(text);
        m_flawShown = text;
    } else if (!text && (m_flawShown == texts.lost || m_flawShown == texts.damaged)) {
        m_flawShown = nullptr;
        SetStatus(kRunningText);
    }
}

bool AudioCommands::MarkSweepFlaws(unsigned flaws) {
    if (!(flaws & (engine::kLostInput | engine::kDamagedInput)) || !Frame()) return false;
    m_flawShown = nullptr;  // shown again, whatever the pane says meanwhile
    MarkFlaws(flaws, kSweepFlawTexts);
    return true;
}

bool AudioCommands::ShowsSweepMark() const {
    const CMainFrame* frame = Frame();
    if (!frame) return false;
    const std::string shown = frame->StatusBar().message();
    // Compares the pane's content rather than m_flawShown, so the mark is found even after
    // m_flawShown was cleared.
    return shown == kSweepFlawTexts.lost || shown == kSweepFlawTexts.damaged;
}

void AudioCommands::ReportFailure(const char* what, const engine::AudioResult& result) const {
    platform::showMessage(std::string(what) + "\n\n" + result.text, platform::MsgButtons::Ok,
                          platform::MsgIcon::Warning);
}

// ---- Devices ----------------------------------------------------------------

void AudioCommands::InitAudioHardware() {
    // Both streams stop before the devices are set up again.
    if (m_app.m_inputRunning) OnStopAudioInput();
    StopGenerator();
    const engine::DeviceSetup setup =
        m_engine.InitializeDevices({m_app.m_inputDeviceName, m_app.m_outputDeviceName, m_app.IsTestSystem()});
    for (size_t d = 0; d < engine::kDeviceNameSlots; ++d) {
        m_app.m_inputDeviceNames[d] = setup.tables.inputNames[d];
        m_app.m_outputDeviceNames[d] = setup.tables.outputNames[d];
    }
    m_app.m_inputDeviceId = setup.tables.inputId;
    m_app.m_outputDeviceId = setup.tables.outputId;
    m_app.m_inputDeviceName = setup.tables.inputName;
    m_app.m_outputDeviceName = setup.tables.outputName;
    m_app.m_deviceCount = static_cast<int>(setup.devices.size());
    m_app.m_inputDeviceFound = setup.tables.inputFound;
    m_app.m_outputDeviceFound = setup.tables.outputFound;
    m_app.m_audioReady = setup.ready;
    if (!setup.ready) {
        // Why, when the library is held by a stream its sound server left hanging or ended under.
        const bool held = m_engine.LibraryBusy() || setup.init.code == engine::kLibraryHeldCode;
        platform::showMessage("Could not initialize audio hardware!" + (held ? "\n\n" + setup.init.text : ""));
        return;
    }
    if (!(setup.tables.inputFound && setup.tables.outputFound)) {
        if (m_app.IsTestSystem())
            platform::showMessage(
                "\nThe Kelb Hardware Was NOT FOUND.\n\nPlease attach the Kelb hardware. Then select the menu "
                "command: Edit/Audio Device Selection \nto refresh the hardware selection.\n");
        // After the notice, or silently outside the test system, both devices are marked found, so
        // code reading these flags goes on as if they were.
        m_app.m_inputDeviceFound = m_app.m_outputDeviceFound = 1;
    }
}

bool AudioCommands::RestartAudioIfLost() {
    // The answer comes from m_audioReady, which InitAudioHardware has just set when a restart was
    // needed.
    if (m_engine.RestartNeeded()) InitAudioHardware();
    return m_app.m_audioReady != 0;
}

void AudioCommands::OnAudioDeviceSelection() {
    // Reinitializing first lists the devices present now; when that fails the dialog is not shown.
    InitAudioHardware();
    if (!m_app.m_audioReady) return;
    std::span<const std::string> inputs(m_app.m_inputDeviceNames.data(), engine::kDeviceNameSlots);
    std::span<const std::string> outputs(m_app.m_outputDeviceNames.data(), engine::kDeviceNameSlots);
    DeviceSelection selection(inputs, outputs, m_app.m_inputDeviceId, m_app.m_outputDeviceId,
                              m_engine.Backend().DefaultInputDevice(), m_engine.Backend().DefaultOutputDevice());
    platform::ChoiceDialogRequest request{
        "Audio Device Selection", "Select the PC Audio Devices to be used for Input and Output", {}};
    const auto names = [](const std::vector<DeviceItem>& items) {
        std::vector<std::string> list;
        for (const DeviceItem& item : items) list.push_back(item.name);
        return list;
    };
    request.groups.push_back(
        {"Audio Input Device Selection", names(selection.InputItems()), selection.SelectedInputItem()});
    request.groups.push_back(
        {"Audio Output Device Selection", names(selection.OutputItems()), selection.SelectedOutputItem()});
    const auto chosen = runDeviceDialog(request);
    // The dialog gives one index per group, input first and output second.
    if (!chosen || chosen->size() != 2) return;  // Cancel keeps the devices as they were
    selection.SelectInput((*chosen)[0]);
    selection.SelectOutput((*chosen)[1]);
    m_app.m_inputDeviceId = selection.InputId();
    m_app.m_outputDeviceId = selection.OutputId();
    m_app.m_inputDeviceName = selection.InputName();
    m_app.m_outputDeviceName = selection.OutputName();
}

// ---- Sizing -----------------------------------------------------------------

void AudioCommands::ComputeFftSize() {
    // The current window and FFT size are saved as the FFT mode's values. The window is then
    // forced to BlackHarris2, and a new size is derived from bars per octave and the speed
    // tradeoff, with the current size passed in.
    m_app.m_fftModeWindow = m_app.m_window;
    m_app.m_window = engine::kWindowBlackHarris2;
    int& fftSize = m_app.m_analyzerFftSize;
    m_app.m_fftModeSize = fftSize;
    fftSize = engine::FftSizeFor(m_app.m_barsPerOctave, m_app.m_speedTradeoff, fftSize);
    m_app.m_blocksPerFrame = engine::BlocksPerFrameFor(fftSize, m_app.m_inputFramesPerBuffer);
}

int AudioCommands::ComputeBufferSize() {
    const int fftSize = m_app.m_analyzerFftSize;
    engine::BufferSizingInput input;
    // Only the FFT and RTA displays count as spectrum mode for the sizing.
    input.spectrumMode = m_app.m_displayMode == kFftDisplay || m_app.m_displayMode == kRtaDisplay;
    input.fftSize = fftSize;
    input.cpuSpeed = m_app.m_cpuSpeed;
    input.sampleRate = m_app.m_inputSampleRate;
    input.msPerDiv = m_app.m_msPerDiv;
    input.currentFramesPerBuffer = m_app.m_inputFramesPerBuffer;
    // The new frames per buffer depends on the current one as well; blocks per frame is then
    // recomputed for the same FFT size.
    m_app.m_inputFramesPerBuffer = engine::FramesPerBufferFor(input);
    m_app.m_blocksPerFrame = engine::BlocksPerFrameFor(fftSize, m_app.m_inputFramesPerBuffer);
    return m_app.m_blocksPerFrame;
}

// ---- Input ------------------------------------------------------------------

engine::LiveCaptureSettings AudioCommands::LiveSettings() const {
    engine::LiveCaptureSettings live;
    live.target = CaptureTargetFor(m_app.m_displayMode);
    live.scopeInput = m_app.m_scopeInput;
    live.analyzerInput = m_app.m_analyzerInput;
    live.msPerDiv = m_app.m_msPerDiv;
    if (CAppDoc* doc = Doc()) live.captureLength = doc->m_captureLength;
    live.inputGainOn = m_app.m_inputGainOn != 0;
    live.inputGain = m_app.m_inputGain;
    live.interchannelOffset = m_app.m_interchannelSampleOffset;
    const double value = m_app.m_pFrame ? m_app.m_pFrame->AveragesBoxValue() : 0;
    // 1 to 100000000 is accepted and truncated, for example 2.7 gives 2; anything else requests 0.
    live.averagesRequest = value >= 1 && value <= 100000000 ? static_cast<int>(value) : 0;
    return live;
}

// The averages box before a start: a number in range becomes the setting,
// anything else is replaced by the setting.
void AudioCommands::TakeAveragesText() {
    CMainFrame* frame = Frame();
    if (!frame) return;
    const double value = frame->AveragesBoxValue();
    // Range here is 1 to 1000000: a box value of 2000000 is replaced by the setting shown again.
    if (value >= 1 && value <= 1000000)
        m_app.m_averages = static_cast<int>(value);
    else
        frame->ShowAverages(m_app.m_averages);
}

void AudioCommands::ClearAnalysisArrays(int fftSize) {
    CAppView* view = View();
    if (!view) return;
    const auto clear = [fftSize](auto& values, double value) {
        // Fills min(array size, fftSize) entries, with a negative size taken as 0; for example,
        // fftSize 8192 over a 4096-entry array fills 4096.
        std::fill_n(values.begin(), std::min<size_t>(values.size(), static_cast<size_t>(std::max(0, fftSize))), value);
    };
    clear(view->m_fftWork, engine::kBandPowerFloor);
    clear(view->m_averagedSpectrum, engine::kBandPowerFloor);
}

void AudioCommands::OnStartAudioInput() {
    const DisplayMode mode = m_app.m_displayMode;
    // The array simulation never starts input, and the impedance display starts it only on the
    // test system.
    if (mode == kArraySimDisplay || (mode == kImpedanceDisplay && !m_app.IsTestSystem())) return;
    m_app.m_escStage1 = m_app.m_escStage2 = m_app.m_escStage3 = 0;
    // Start while the input runs acts as Stop, so Alt+Space toggles the analyzer.
    if (m_app.m_inputRunning) {
        OnStopAudioInput();
        return;
    }
    // A lost library is restarted first; if the hardware is not ready, nothing below has changed
    // yet.
    if (!RestartAudioIfLost()) return;
    CAppDoc* doc = Doc();
    CAppView* view = View();
    // What the sizing below changes, put back if the stream does not start.
    const engine::FftWindow window = m_app.m_window, fftModeWindow = m_app.m_fftModeWindow;
    const int fftModeSize = m_app.m_fftModeSize;
    const int analyzerFftSize = m_app.m_analyzerFftSize;
    // Marked running before the stream starts; the failure branch clears the flag again.
    m_app.m_inputRunning = 1;
    if (doc) {
        // The Workbench trace is made visible, takes the current SPL calibration and is flagged as
        // no sweep measurement.
        CDocRTA& wb = doc->m_rta[0];
        wb.m_visible = 1;
        wb.m_splCal = m_app.m_splCal;
        wb.m_sweepMeasurement = 0;
    }
    if (CMainFrame* frame = Frame()) frame->TakeNotesBarText();
    if (view) {
        view->m_captureIndex = 1;
        view->m_scopeOffset = 0;
        view->m_scopeFreeRun = 0;
        view->m_dcAverageCount = 0;
    }
    if (view && mode != kScopeDisplay) view->StartWarmup();
    // A running measurement keeps the sizes already in force.
    if (!m_app.m_measurementRunning) {
        ComputeFftSize();
        ComputeBufferSize();
    }
    m_app.m_inputFramesPerBuffer = engine::StreamFramesPerBuffer(m_app.m_inputFramesPerBuffer);
    const int fftSize = m_app.m_analyzerFftSize;
    ClearAnalysisArrays(fftSize);
    if (view && m_app.m_peakHold) view->ResetBandAverages();
    TakeAveragesText();
    SetStatus(kRunningText);
    m_flawShown = nullptr;

    // The oscilloscope's ring length from the first buffer on, not only once
    // the display has drawn: a length that changes under a running capture
    // can put the left samples at odd indices.
    if (doc && view && mode == kScopeDisplay) doc->m_captureLength = view->ScopeCaptureLength();
    // The ring is pointed at the document's buffer before the live settings and the stream start.
    if (doc) m_engine.Capture().Ring().Use(doc->m_captureBuffer);
    m_engine.Capture().SetLive(LiveSettings());
    engine::InputStreamParams params;
    params.device = m_app.m_inputDeviceId;
    params.sampleRate = m_app.m_inputSampleRate;
    params.framesPerBuffer = m_app.m_inputFramesPerBuffer;
    params.capture.channels = m_app.m_inputChannels;
    params.capture.fftSize = fftSize;
    params.capture.averages = m_app.m_averages;
    params.capture.onlyWhileGeneratorOn = m_app.IsTestSystem();
    // Reset so the first poll after the start sees a change in the buffer count.
    m_buffersSeen = 0;
    const engine::AudioResult started = m_engine.StartInput(params);
    if (!started.Ok()) {
        // Puts back the running flag, the windows and the FFT sizes saved above, then tells the
        // user.
        m_app.m_inputRunning = 0;
        m_app.m_window = window;
        m_app.m_fftModeWindow = fftModeWindow;
        m_app.m_fftModeSize = fftModeSize;
        m_app.m_analyzerFftSize = analyzerFftSize;
        SetStatus(kStoppedText);
        ReportFailure("The audio input could not be started.", started);
    }
}

void AudioCommands::OnStopAudioInput() {
    // Read before the stop, because stopping ends the duplex streams.
    const bool sweep = m_engine.DuplexRunning();
    m_engine.StopInput();
    // Polling after the stop takes the final counters, which the capture still holds.
    PollEngine();  // the last buffers' counts and averages
    m_app.m_inputRunning = 0;
    if (CAppView* view = View()) view->RestartAveraging();
    // The frozen trace, its print and the saved capture read the ring without
    // its position: in time order.
    m_engine.Capture().Ring().Straighten();
    if (CAppDoc* doc = Doc()) m_engine.Capture().ClearRingTail(doc->m_captureLength);
    if (CAppView* view = View()) view->Invalidate();
    SetStatus(kStoppedText);
    m_flawShown = nullptr;
    // The sweep's flaws are written after the stopped text, so the pane ends on the mark.
    if (sweep) MarkFlaws(m_engine.Capture().SequenceFlaws(), kSweepFlawTexts);  // the result stays marked
    // A measurement sequence writes the notes itself once it has measured: one
    // that stopped or failed measured nothing.
    if (!m_app.m_measurementRunning) m_app.Hooks().buildMeasurementNotes(m_app);
}

void AudioCommands::OnCpuSpeed(int speed) {
    m_app.m_cpuSpeed = speed;
    ComputeBufferSize();
}

void AudioCommands::OnInputSampleRate(int rate) {
    // A running input restarts so the new rate is heard at once; a stopped input only stores it.
    const bool wasRunning = m_app.m_inputRunning;
    if (wasRunning) OnStopAudioInput();
    m_app.m_inputSampleRate = rate;
    if (wasRunning) OnStartAudioInput();
}

// ---- Render tick --------------------------------------------------------------

void AudioCommands::OnStreamsLost(const engine::LostStreams& lost) {
    const std::string stopped =
        lost.input || m_app.m_inputRunning ? "the analyzer was stopped." : "the generator was stopped.";
    // A running sequence fails with its own message, and its own handling takes the place of
    // stopping and the dialog here.
    if (failSequence && failSequence(kDeviceLostText + std::string("the measurement was stopped."))) return;
    if (m_app.m_inputRunning) OnStopAudioInput();
    if (m_app.m_generatorOn) StopGenerator();
    platform::showMessage(kDeviceLostText + stopped, platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

void AudioCommands::PollEngine() {
    // Lost streams are dealt with before the counters are read.
    if (const engine::LostStreams lost = m_engine.TakeLostStreams(); lost.Any()) OnStreamsLost(lost);
    engine::InputCapture& Capture = m_engine.Capture();
    if (m_engine.InputRunning()) Capture.SetLive(LiveSettings());
    // Counters only: after a stop they still hold the last buffers' values.
    const std::uint64_t buffers = Capture.BuffersCaptured();
    // The app's copies change only when the buffer count moved, so idle ticks do not mark the
    // document modified.
    if (buffers != m_buffersSeen) {
        m_buffersSeen = buffers;
        // The live input changes the Workbench with every buffer; a measurement
        // sequence marks the project itself, once it has stored its result.
        if (CAppDoc* doc = Doc(); doc && !m_app.m_measurementRunning) doc->SetModifiedFlag(true);
        // A zero frames-per-buffer from the capture leaves the app's value as it was.
        if (Capture.FramesPerBuffer() > 0) m_app.m_inputFramesPerBuffer = Capture.FramesPerBuffer();
        m_app.m_blocksPerFrame = Capture.BlocksPerFrame();
        m_app.m_duplexBufferCount = Capture.DuplexBufferCount();
        m_app.m_impedanceBufferCount = Capture.ImpedanceBufferCount();
        m_app.m_duplexCapturePosition = static_cast<int>(Capture.DuplexFramesPublished());
    }
    // The restart request is taken once; the app adopts the capture's averages and the view
    // restarts its average.
    if (Capture.TakeAveragingRestart()) {
        m_app.m_averages = Capture.Averages();
        if (CAppView* view = View()) view->RestartAveraging();
    }
    if (m_engine.GeneratorRunning() || m_engine.DuplexRunning()) {
        m_app.m_outputFramesPerBuffer = m_engine.OutputFramesPerBuffer();
        m_app.m_sweepFinished = m_engine.Generator().SweepFinished();
    }
    // During a sweep, each tick with flaws passes them to MarkFlaws, which writes the pane only
    // when the text changes.
    if (m_engine.DuplexRunning() && Capture.SequenceFlaws()) MarkFlaws(Capture.SequenceFlaws(), kSweepFlawTexts);
}

std::span<const double> AudioCommands::AcquireAnalysisFrame(bool& fresh) {
    if (!m_engine.DuplexRunning()) {
        // Without a sweep, the capture's own frame is used, and flaws are marked only when that
        // frame is fresh.
        const auto frame = m_engine.Capture().AcquireFrame(&fresh);
        if (fresh) MarkFlaws(m_engine.Capture().AcquiredFrameFlaws(), kFrameFlawTexts);
        return frame;
    }
    // A sweep's frame grows while it runs: hand over a copy of the part that
    // is complete, the rest silent.
    const size_t published = m_engine.Capture().DuplexFramesPublished();
    fresh = published != m_sweepFramePublished;
    if (fresh) {
        const auto frame = m_engine.Capture().DuplexFrameA();
        // Copies only the new range. For example, with 4096 samples taken before and 6144
        // published now, 2048 samples go in at index 4096, and the rest stays zero from
        // StartSweepStreams.
        std::copy_n(frame.begin() + static_cast<long>(m_sweepFramePublished), published - m_sweepFramePublished,
                    m_sweepFrame.begin() + static_cast<long>(m_sweepFramePublished));
        m_sweepFramePublished = published;
    }
    // The same buffer is returned on every call, fresh or not.
    return m_sweepFrame;
}

engine::AudioResult AudioCommands::StartSweepStreams(const engine::DuplexStreamParams& params) {
    // A sweep has no edge to trigger on: the scope shows its capture from the
    // ring's start until the analyzer starts again.
    if (CAppView* view = View()) view->m_scopeFreeRun = 1;
    if (CAppDoc* doc = Doc()) m_engine.Capture().Ring().Use(doc->m_captureBuffer);
    m_engine.Capture().SetLive(LiveSettings());
    // The frame is sized and zeroed here; AcquireAnalysisFrame copies into it up to the published
    // count.
    m_sweepFrame.assign(engine::kAnalysisFrameSize, 0.0);
    m_sweepFramePublished = 0;
    m_buffersSeen = 0;
    return m_engine.StartDuplex(params);
}

// Requires BindAudioCommands to have run, since the pointer is dereferenced without a check.
AudioCommands& AudioCommandsOf(CApp& app) { return *app.m_audioCommands; }

}  // namespace shell
