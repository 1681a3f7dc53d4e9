// The audio commands' ids, update handlers and hooks.

#include "memories/AppDoc.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/sequences/MeasurementSequences.h"
#include "state/DisplayMode.h"

#include <cstddef>

using resources::Cmd;

// Makes the application's AudioCommands with the backend from makeAudioBackend, installs the
// callbacks that reach the measurement sequences and the document, then binds the commands and
// hooks.
void BindAudioCommands(CApp& app) {
    app.m_audioCommands = std::make_shared<shell::AudioCommands>(app, shell::makeAudioBackend(app));
    // True only when sequences exist and the runner reports a cancel; with no sequences object,
    // Start and Stop fall through to their plain actions.
    app.m_audioCommands->cancelSequence = [&app] { return app.m_sequences && app.m_sequences->Runner().Cancel(); };
    // Only a running sequence can fail; the false return lets OnStreamsLost stop the streams and
    // tell the user itself.
    app.m_audioCommands->failSequence = [&app](const std::string& message) {
        if (!app.m_sequences || !app.m_sequences->Runner().Running()) return false;
        app.m_sequences->Runner().Fail(message);
        return true;
    };
    // The generator plays a sweep at the output rate.
    app.m_audioCommands->synthesizeLogSweep = [&app] {
        // Without a document there is nothing to synthesize into, and the call is skipped.
        if (app.m_pDoc) app.m_pDoc->SynthesizeLogSweep(app.m_outputSampleRate);
    };
    app.m_audioCommands->Bind();
}

namespace shell {
namespace {

// A command and the value it stands for.
template <class Value>
struct CommandValue {
    Cmd cmd;
    Value value;
};
using RateCommand = CommandValue<int>;
// Each table pairs a menu command with the value its handler receives, for example InputRate44100
// passes 44100 to OnInputSampleRate.
constexpr RateCommand kInputRates[] = {
    {Cmd::InputRate8000, 8000},   {Cmd::InputRate11025, 11025}, {Cmd::InputRate16000, 16000},
    {Cmd::InputRate22050, 22050}, {Cmd::InputRate24000, 24000}, {Cmd::InputRate32000, 32000},
    {Cmd::InputRate44100, 44100}, {Cmd::InputRate48000, 48000}, {Cmd::InputRate96000, 96000},
};
constexpr RateCommand kOutputRates[] = {
    {Cmd::OutputRate44100, 44100}, {Cmd::OutputRate48000, 48000}, {Cmd::OutputRate96000, 96000}};
// CPU speed levels 1 to 5, which ComputeBufferSize feeds to the buffer sizing.
constexpr RateCommand kCpuSpeeds[] = {
    {Cmd::CpuSpeed1, 1}, {Cmd::CpuSpeed2, 2}, {Cmd::CpuSpeed3, 3}, {Cmd::CpuSpeed4, 4}, {Cmd::CpuSpeed5, 5}};
constexpr CommandValue<engine::GeneratorWaveform> kWaveforms[] = {
    {Cmd::WaveSine, engine::kSine},           {Cmd::WaveSquare, engine::kSquare},
    {Cmd::WavePinkNoise, engine::kPinkNoise}, {Cmd::WaveWhiteNoise, engine::kWhiteNoise},
    {Cmd::WaveTriangle, engine::kTriangle},   {Cmd::WaveSawtooth, engine::kSawtooth},
    {Cmd::WaveImpulse, engine::kImpulse},
};
// Sweep lengths in samples, powers of two from 4096 to 262144.
constexpr RateCommand kSweepLengths[] = {
    {Cmd::Sweep4k, 4096},   {Cmd::Sweep8k, 8192},     {Cmd::Sweep16k, 16384},   {Cmd::Sweep32k, 32768},
    {Cmd::Sweep64k, 65536}, {Cmd::Sweep128k, 131072}, {Cmd::Sweep256k, 262144},
};

// Radio items: each item's command runs `command` with its value, its update
// handler runs `update` with the value.
template <class Value, std::size_t Count, class Command, class Update>
void BindChoices(CApp& app, const CommandValue<Value> (&items)[Count], Command command, Update update) {
    for (const CommandValue<Value>& item : items) {
        // The value is copied into each closure, so every item's handlers keep their own value
        // after the loop; kInputRates alone yields nine command and nine update handlers.
        const Value value = item.value;
        app.onCommand(app.Id(item.cmd), [command, value] { command(value); });
        app.onUpdate(app.Id(item.cmd), [update, value](platform::CmdUI& ui) { update(ui, value); });
    }
}

// The update of radio items over one setting: checks the current value and
// disables the items while the input runs.
auto ChecksSetting(const CApp& app, int CAppState::*setting) {
    // The closure reads the setting through the member pointer at each update, not at bind time;
    // with m_inputSampleRate at 48000, only the 48000 item is checked.
    return [&app, setting](platform::CmdUI& ui, int value) {
        ui.setCheck(app.*setting == value);
        // Rate and speed items stay disabled while the input runs.
        ui.enable(!app.m_inputRunning);
    };
}

}  // namespace

void AudioCommands::Bind() {
    BindInputCommands();
    BindGeneratorCommands();
    shell::AppHooks& Hooks = m_app.Hooks();
    Hooks.initAudioHardware = [this](CApp&) { InitAudioHardware(); };
    Hooks.computeBufferSize = [this](CApp&) { ComputeBufferSize(); };
    // Shut-down order: a running sequence is cancelled first, then the input stops, then the
    // generator, and the generator flag is cleared even if it was off.
    Hooks.stopStreams = [this](CApp&) {
        if (cancelSequence) cancelSequence();
        if (m_app.m_inputRunning) OnStopAudioInput();
        m_engine.StopGenerator();
        m_app.m_generatorOn = 0;
    };
    Hooks.terminateAudio = [this](CApp&) { m_engine.Terminate(); };
    // A running stream is watched, whatever else runs: the generator alone too.
    Hooks.pollEngine = {[this](CApp&) { PollEngine(); },
                        [this](CApp&) { return m_engine.InputRunning() || m_engine.GeneratorRunning(); }};
}

void AudioCommands::BindInputCommands() {
    CApp& app = m_app;
    // During a measurement sequence, Alt+Space and Stop end the sequence.
    app.onCommand(app.Id(Cmd::StartAudioInput), [this] {
        // When a sequence takes the cancel, the command ends there; otherwise OnStartAudioInput
        // starts, or stops a running input.
        if (!(cancelSequence && cancelSequence())) OnStartAudioInput();
    });
    app.onUpdate(app.Id(Cmd::StartAudioInput), [&app](platform::CmdUI& ui) {
        ui.setCheck(app.m_inputRunning == 1);
        // Start is disabled during a measurement, before audio is ready, and in the impedance
        // display.
        ui.enable(!app.m_measurementRunning && app.m_audioReady && app.m_displayMode != kImpedanceDisplay);
    });
    app.onCommand(app.Id(Cmd::StopAudioInput), [this] {
        if (!(cancelSequence && cancelSequence())) OnStopAudioInput();
    });
    app.onUpdate(app.Id(Cmd::StopAudioInput), [&app](platform::CmdUI& ui) {
        ui.setCheck(app.m_inputRunning == 0);
        // Unlike Start, Stop stays enabled during a measurement, so it can end a sequence through
        // cancelSequence.
        ui.enable(app.m_audioReady && app.m_displayMode != kImpedanceDisplay);
    });
    BindChoices(
        app, kInputRates, [this](int rate) { OnInputSampleRate(rate); },
        ChecksSetting(app, &CAppState::m_inputSampleRate));
    BindChoices(
        app, kCpuSpeeds, [this](int speed) { OnCpuSpeed(speed); }, ChecksSetting(app, &CAppState::m_cpuSpeed));
    app.onCommand(app.Id(Cmd::AudioDeviceSelection), [this] { OnAudioDeviceSelection(); });
}

void AudioCommands::BindGeneratorCommands() {
    CApp& app = m_app;
    app.onCommand(app.Id(Cmd::GeneratorOnOff), [this] { OnGeneratorOnOff(); });
    app.onUpdate(app.Id(Cmd::GeneratorOnOff), [&app](platform::CmdUI& ui) {
        ui.setCheck(app.m_generatorOn != 0);
        // The generator switch is disabled during a measurement and until audio is ready.
        ui.enable(!app.m_measurementRunning && app.m_audioReady);
    });
    BindChoices(
        app, kWaveforms, [this](engine::GeneratorWaveform waveform) { OnGeneratorWaveform(waveform); },
        [&app](platform::CmdUI& ui, engine::GeneratorWaveform waveform) {
            ui.setCheck(app.m_waveform == waveform);
            // Only the white-noise item gets an explicit enable call; the other waveform items get
            // none here.
            if (waveform == engine::kWhiteNoise) ui.enable();
        });
    BindChoices(
        app, kSweepLengths, [this](int length) { OnSweepLength(length); },
        [&app](platform::CmdUI& ui, int length) {
            // A length is checked only while the waveform is the log sweep, so choosing sine
            // unchecks every length.
            ui.setCheck(app.m_waveform == engine::kLogSweep && app.m_sweepLength == length);
            // Only the 4096 item gets an explicit enable call.
            if (length == 4096) ui.enable();
        });
    BindChoices(
        app, kOutputRates, [this](int rate) { OnOutputSampleRate(rate); },
        ChecksSetting(app, &CAppState::m_outputSampleRate));
}

}  // namespace shell
