#pragma once
// The application's audio commands over the engine: bringing the devices up
// and choosing them, Start and Stop Audio Input, the buffer and FFT sizing,
// the generator and its waveform, sweep-length and rate commands, and what
// the render tick takes from the Engine (captured buffers, the averages, the
// counters of a measurement sequence). Failures to open or start a stream
// undo what the command set, close what it opened and say so.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Waveform.h"
#include "platform/qt/ChoiceDialog.h"
#include "resources/Controls.h"
#include "resources/Resources.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

class CApp;
class CAppDoc;
class CAppView;
class CMainFrame;

namespace shell {

struct FlawTexts;  // the message pane's texts for a flawed result

class AudioCommands {
public:
    AudioCommands(CApp& app, std::unique_ptr<engine::AudioBackend> backend);
    ~AudioCommands();

    engine::AudioEngine& Engine() { return m_engine; }

    // Binds the commands and update handlers and fills the start-up, render
    // and shut-down hooks.
    void Bind();

    void InitAudioHardware();
    int ComputeBufferSize();  // returns the blocks per frame
    void ComputeFftSize();
    void OnStartAudioInput();
    void OnStopAudioInput();
    void OnGeneratorOnOff();
    void StopGenerator();
    // Plays the generator again with the current frequency and level (the
    // generator bar's spin buttons); only while it is on.
    void StartGeneratorSynthesis();
    // The generator bar's level spin: the amplitude follows the level in force
    // and, while the generator is on, is heard from the next buffer on.
    void TakeGeneratorLevel();
    void OnGeneratorWaveform(engine::GeneratorWaveform waveform);
    void OnSweepLength(int length);
    void OnCpuSpeed(int speed);
    void OnInputSampleRate(int rate);
    void OnOutputSampleRate(int rate);
    void OnAudioDeviceSelection();
    // After a lost stream the library starts again (as at start-up) before
    // the next stream; false when the audio hardware is not ready (the user
    // was told).
    bool RestartAudioIfLost();

    // The render tick, before the view: what the callbacks did since the last
    // tick, and streams lost to a sound server or device that went away or
    // hangs (OnStreamsLost).
    void PollEngine();
    // The newest analysis frame for the view: the sliding frame of the input,
    // or during a sweep the part of the sweep's frame captured so far.
    std::span<const double> AcquireAnalysisFrame(bool& fresh);
    bool SequenceComplete() const { return m_engine.SequenceComplete(); }
    // What the running or last sweep took in besides good input (FrameFlaw
    // bits): a buffer the stream reported lost, samples that were not numbers
    // (the message pane says so).
    unsigned SequenceFlaws() const { return m_engine.Capture().SequenceFlaws(); }
    // Marks a finished sweep's result in the message pane for `flaws`
    // (FrameFlaw bits, none: no mark); true when it did.
    bool MarkSweepFlaws(unsigned flaws);
    // Whether the message pane shows a sweep's mark.
    bool ShowsSweepMark() const;
    // The full-duplex streams of a sweep sequence (Stop Audio Input ends them).
    engine::AudioResult StartSweepStreams(const engine::DuplexStreamParams& params);

    // The generator's settings as a stream would play them now (a sweep's
    // table made first when it is not ready).
    engine::GeneratorSettings GeneratorSettingsNow();
    // Frequency and level from the generator bar, and the amplitude they give.
    void ReadGeneratorBar();
    // The FFT work buffer and the averaged spectrum back to the floor over `fftSize` bins.
    void ClearAnalysisArrays(int fftSize);
    // Ends a running measurement sequence instead of a plain stop (Stop Audio
    // Input, exit); true when it did.
    std::function<bool()> cancelSequence;
    // Ends a running measurement sequence as failed with `message` (its
    // streams were lost); true when one ran.
    std::function<bool(const std::string& message)> failSequence;

    // Makes the sweep table on this thread (the sweep commands' synthesis);
    // asked before a stream plays a sweep whose table is not ready.
    std::function<void()> synthesizeLogSweep;

    // The dialog runner; tests replace it.
    std::function<std::optional<std::vector<int>>(const platform::ChoiceDialogRequest&)> runDeviceDialog =
        platform::runChoiceDialog;

private:
    CAppDoc* Doc() const;
    CAppView* View() const;
    CMainFrame* Frame() const;
    std::string BarText(resources::Bar bar, resources::Ctl control) const;
    void SetStatus(const char* text) const;
    void ReportFailure(const char* what, const engine::AudioResult& result) const;
    // Shows the text of `flaws` (FrameFlaw bits) while they last; puts the
    // running text back after them.
    void MarkFlaws(unsigned flaws, const FlawTexts& texts);
    // A measurement that loses its streams fails (its records put back);
    // otherwise the input and the generator stop as their commands stop
    // them. Either way the user is told.
    void OnStreamsLost(const engine::LostStreams& lost);

    engine::LiveCaptureSettings LiveSettings() const;
    void TakeAveragesText();
    void BindInputCommands();
    void BindGeneratorCommands();

    CApp& m_app;
    engine::AudioEngine m_engine;
    std::vector<double> m_sweepFrame;  // the sweep's frame as far as it is captured
    size_t m_sweepFramePublished = 0;
    std::uint64_t m_buffersSeen = 0;
    const char* m_flawShown = nullptr;  // the flaw text in the message pane, if any
};

// The audio commands of the application (made by BindAudioCommands).
AudioCommands& AudioCommandsOf(CApp& app);

// Makes the stream library the application uses; tests put a fake in.
extern std::function<std::unique_ptr<engine::AudioBackend>(CApp&)> makeAudioBackend;

}  // namespace shell
