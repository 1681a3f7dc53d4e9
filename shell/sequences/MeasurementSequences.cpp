// The runner in the render tick, and the application's side of what the
// measurement sequences ask for.

#include "shell/sequences/MeasurementSequences.h"

#include "memories/AppDoc.h"
#include "memories/CalibrationFiles.h"
#include "memories/KeptRecords.h"
#include "platform/core/MessageService.h"
#include "platform/core/Paths.h"
#include "platform/qt/WaitCursor.h"
#include "resources/Commands.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/commands/RelativeMode.h"
#include "shell/frame/MainFrame.h"
#include "view/AppView.h"

// The object is made and stored before Bind, so the command handlers and the tick hook that Bind
// registers capture a pointer into the object app.m_sequences keeps alive.
void BindMeasurementSequences(CApp& app) {
    app.m_sequences = std::make_shared<shell::MeasurementSequences>(app);
    app.m_sequences->Bind();
}

namespace shell {

// ---- The application's side -----------------------------------------------------

engine::AudioResult ApplicationSequenceHost::StartDuplexStream(const engine::DuplexStreamParams& params) {
    // The result of the audio commands' sweep-stream start goes back to the caller unchanged,
    // failures included.
    return AudioCommandsOf(m_app).StartSweepStreams(params);
}

int ApplicationSequenceHost::DuplexBuffersCaptured() {
    // The count comes from the engine's capture, not from the application's own
    // m_duplexBufferCount.
    return AudioCommandsOf(m_app).Engine().Capture().DuplexBufferCount();
}

void ApplicationSequenceHost::StopStreams() {
    AudioCommands& audio = AudioCommandsOf(m_app);
    // The input is stopped first, then the generator.
    audio.OnStopAudioInput();
    audio.StopGenerator();
}

bool ApplicationSequenceHost::AskOkCancel(std::string_view text) {
    ComposePicture();
    // Only the Ok answer gives true; any other way the box closes counts as cancel.
    return platform::showMessage(text, platform::MsgButtons::OkCancel, platform::MsgIcon::Question) ==
           platform::MsgAnswer::Ok;
}

void ApplicationSequenceHost::ShowMessage(std::string_view text) {
    ComposePicture();
    platform::showMessage(text);
}

void ApplicationSequenceHost::ComposePicture() {
    if (m_app.m_pView) m_app.m_pView->ComposeNow();
}

std::string ApplicationSequenceHost::StatusText() {
    CMainFrame* frame = MainFrameOf(m_app);
    // Without a main frame the text last set through SetStatusText comes back, so a sequence's
    // start can still keep a status and put it back.
    return frame ? frame->StatusBar().message() : m_statusText;
}

void ApplicationSequenceHost::SetStatusText(std::string_view text) {
    // The text is kept even while a frame exists, so it is still there if the frame goes away.
    m_statusText = text;
    if (CMainFrame* frame = MainFrameOf(m_app)) frame->SetMessageText(text);
}

void ApplicationSequenceHost::BeginWaitCursor() { platform::beginWaitCursor(); }
void ApplicationSequenceHost::EndWaitCursor() { platform::endWaitCursor(); }

void ApplicationSequenceHost::AnalyseNewestFrame() {
    if (m_app.m_pView) m_app.m_pView->AnalyseNewestFrame();
}

void ApplicationSequenceHost::RedrawWithoutWarmup() {
    if (!m_app.m_pView) return;
    // The warm-up is skipped before the repaint is asked for, so that repaint runs without it.
    m_app.m_pView->SkipWarmup();
    m_app.m_pView->Invalidate();
}

void ApplicationSequenceHost::ToggleRelativeMode() { shell::ToggleRelativeMode(m_app); }

void ApplicationSequenceHost::RecomputeFftAndBufferSize() {
    AudioCommands& audio = AudioCommandsOf(m_app);
    audio.ComputeFftSize();
    audio.ComputeBufferSize();
}

void ApplicationSequenceHost::RefreshBars() {
    if (CMainFrame* frame = MainFrameOf(m_app)) frame->OnIdleUpdate();
}

void ApplicationSequenceHost::BuildMeasurementNotes() { m_app.Hooks().buildMeasurementNotes(m_app); }

bool ApplicationSequenceHost::SaveSoundSystemCalibration() {
    // Returns whether SaveCalibration succeeded; nothing else reports a failed save.
    return CSysCalDoc(m_app, platform::dataFolder(m_app.ProgramName(), true)).SaveCalibration();
}

bool ApplicationSequenceHost::SaveTestLeadsCalibration() {
    return CDocTestLeadsCal(m_app, platform::dataFolder(m_app.ProgramName(), true)).SaveCalibration();
}

// ---- The runner ------------------------------------------------------------------

MeasurementSequences::MeasurementSequences(CApp& app) : m_app(app), m_host(app), m_runner(m_host) {}

void MeasurementSequences::Bind() {
    CApp& app = m_app;
    app.onCommand(app.Id(resources::Cmd::QuickSweep), [this] { OnQuickSweep(); });
    // Quick Sweep is enabled only while the input is stopped and audio is ready; app is captured
    // by reference, so it must outlive the binding.
    app.onUpdate(app.Id(resources::Cmd::QuickSweep),
                 [&app](platform::CmdUI& ui) { ui.enable(!app.m_inputRunning && app.m_audioReady); });
    app.onCommand(app.Id(resources::Cmd::ImpedanceSweep), [this] { OnImpedanceSweep(); });
    app.onUpdate(app.Id(resources::Cmd::ImpedanceSweep),
                 [this](platform::CmdUI& ui) { ui.enable(ImpedanceSweepAllowed()); });
    // A running sequence is stepped (and watched) by the tick, whatever else runs.
    app.Hooks().stepSequence = {[this](CApp&) { m_runner.Tick(); }, [this](CApp&) { return m_runner.Running(); }};
}

engine::DuplexStreamParams MeasurementSequences::SweepStream(int inputChannels, int outputChannels, int fftSize,
                                                             int sequenceBuffers) {
    CApp& app = m_app;
    engine::DuplexStreamParams params;
    // Both devices and the sample rate are the input side's current choices; the output rate is
    // not used here.
    params.inputDevice = app.m_inputDeviceId;
    params.outputDevice = app.m_outputDeviceId;
    params.outputChannels = outputChannels;
    params.sampleRate = app.m_inputSampleRate;
    // The buffer size is read at call time, so a caller sets m_inputFramesPerBuffer first (Quick
    // Sweep sets 8192 before its step builds these parameters).
    params.framesPerBuffer = app.m_inputFramesPerBuffer;
    params.capture.channels = inputChannels;
    params.capture.fftSize = fftSize;
    // One average per buffer: each buffer of a sweep is taken as it comes.
    params.capture.averages = 1;
    params.capture.sequenceBuffers = sequenceBuffers;
    // The generator's settings are read now, so a waveform switched to the log sweep before the
    // step starts is what the stream plays.
    params.generator = AudioCommandsOf(app).GeneratorSettingsNow();
    return params;
}

void MeasurementSequences::ShowSweepEndStatus(std::string_view text, unsigned carriedFlaws) {
    AudioCommands& audio = AudioCommandsOf(m_app);
    // The flaws of an earlier pass and the sequence's own are joined; if a mark is shown, the text
    // is kept in m_statusUnderMark instead, so a later clean sweep can show it as its status.
    if (audio.MarkSweepFlaws(carriedFlaws | audio.SequenceFlaws()))
        m_statusUnderMark = text;
    else
        m_host.SetStatusText(text);
}

void MeasurementSequences::KeepUserNote(const std::string* note) {
    // Outside a running sequence there is no put-back, so the note needs no keeping.
    if (!m_runner.Running()) return;
    // The weak pointer aliases the running start's records; once that start is released, the lock
    // fails and the note is not kept.
    if (const std::shared_ptr<memories::KeptRecords> records = m_runningRecords.lock())
        records->KeepNote(*m_app.m_pDoc, note);
}

// No check is made: this holds only after BindMeasurementSequences has run.
MeasurementSequences& SequencesOf(CApp& app) { return *app.m_sequences; }

}  // namespace shell
