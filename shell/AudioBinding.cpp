// The audio commands' ids, update handlers and hooks.

#include "shell/App.h"
#include "shell/AudioCommands.h"

#include <span>

using resources::Cmd;

void bindAudioCommands(CApp& app) {
    // The app keeps the shared pointer, and that keeps the object alive for the hooks and handlers
    // that capture its this.
    app.m_audioCommands = std::make_shared<shell::AudioCommands>(app, shell::makeAudioBackend(app));
    app.m_audioCommands->Bind();
}

namespace shell {
namespace {

// A command and the value it stands for.
struct RateCommand {
    // The value field is named rate, but it also holds CPU speeds, waveform ids and sweep lengths.
    Cmd cmd;
    int rate;
};
// Each table maps radio-item commands to the values that bindChoices compares with a setting.
constexpr RateCommand kInputRates[] = {
    {Cmd::InputRate8000, 8000},   {Cmd::InputRate11025, 11025}, {Cmd::InputRate16000, 16000},
    {Cmd::InputRate22050, 22050}, {Cmd::InputRate24000, 24000}, {Cmd::InputRate32000, 32000},
    {Cmd::InputRate44100, 44100}, {Cmd::InputRate48000, 48000}, {Cmd::InputRate96000, 96000},
};
constexpr RateCommand kOutputRates[] = {
    {Cmd::OutputRate44100, 44100}, {Cmd::OutputRate48000, 48000}, {Cmd::OutputRate96000, 96000}};
constexpr RateCommand kCpuSpeeds[] = {
    {Cmd::CpuSpeed1, 1}, {Cmd::CpuSpeed2, 2}, {Cmd::CpuSpeed3, 3}, {Cmd::CpuSpeed4, 4}, {Cmd::CpuSpeed5, 5}};
constexpr RateCommand kWaveforms[] = {
    {Cmd::WaveSine, engine::kSine},         {Cmd::WaveSquare, engine::kSquare},
    {Cmd::WavePinkNoise, engine::kPinkNoise}, {Cmd::WaveWhiteNoise, engine::kWhiteNoise},
    {Cmd::WaveTriangle, engine::kTriangle}, {Cmd::WaveSawtooth, engine::kSawtooth},
    {Cmd::WaveImpulse, engine::kImpulse},
};
// Sweep lengths are powers of two in samples, from 4096 up to 262144.
constexpr RateCommand kSweepLengths[] = {
    {Cmd::Sweep4k, 4096},     {Cmd::Sweep8k, 8192},     {Cmd::Sweep16k, 16384},   {Cmd::Sweep32k, 32768},
    {Cmd::Sweep64k, 65536},   {Cmd::Sweep128k, 131072}, {Cmd::Sweep256k, 262144},
};

// Radio items over one setting: each item's command sets its value, its
// update handler checks the current one and disables it while the input runs.
template <class Command>
void bindChoices(CApp& app, std::span<const RateCommand> items, int CAppState::*setting, Command command) {
    // Command ids are resolved for the edition, the same way the toolbars resolve theirs.
    const auto edition = resources::editionFromId(app.m_editionId);
    for (const RateCommand& item : items) {
        const int value = item.rate;
        app.onCommand(resources::commandId(edition, item.cmd), [command, value] { command(value); });
        // The setting is read through the member pointer on every update; for example, with
        // m_inputSampleRate at 44100, only InputRate44100 is checked.
        app.onUpdate(resources::commandId(edition, item.cmd), [&app, setting, value](platform::CmdUI& ui) {
            ui.setCheck(app.*setting == value);
            ui.enable(!app.m_inputRunning);
        });
    }
}

}  // namespace

void AudioCommands::Bind() {
    BindInputCommands();
    BindGeneratorCommands();
    shell::AppHooks& hooks = m_app.hooks();
    // Each hook captures this, so the hooks stay valid only while this object lives.
    hooks.initAudioHardware = [this](CApp&) { InitAudioHardware(); };
    hooks.computeBufferSize = [this](CApp&) { ComputeBufferSize(); };
    // Input is stopped only if it is running; the generator is always stopped and its flag
    // cleared.
    hooks.stopStreams = [this](CApp&) {
        if (m_app.m_inputRunning) OnStopAudioInput();
        m_engine.stopGenerator();
        m_app.m_generatorOn = 0;
    };
    hooks.terminateAudio = [this](CApp&) { m_engine.terminate(); };
    // Before the view looks at the engine, take in what the callbacks did.
    hooks.renderTick = [this, view = hooks.renderTick](CApp& app) {
        PollEngine();
        if (view) view(app);
    };
}

void AudioCommands::BindInputCommands() {
    CApp& app = m_app;
    const auto edition = resources::editionFromId(app.m_editionId);
    const auto id = [edition](Cmd cmd) { return resources::commandId(edition, cmd); };

    app.onCommand(id(Cmd::StartAudioInput), [this] { OnStartAudioInput(); });
    app.onUpdate(id(Cmd::StartAudioInput), [&app](platform::CmdUI& ui) {
        ui.setCheck(app.m_inputRunning == 1);
        // Start is enabled only with no measurement running, audio ready and a display mode other
        // than 4.
        ui.enable(!app.m_measurementRunning && app.m_audioReady && app.m_displayMode != 4);
    });
    app.onCommand(id(Cmd::StopAudioInput), [this] { OnStopAudioInput(); });
    app.onUpdate(id(Cmd::StopAudioInput), [&app](platform::CmdUI& ui) {
        ui.setCheck(app.m_inputRunning == 0);
        // Unlike Start, Stop stays enabled during a measurement.
        ui.enable(app.m_audioReady && app.m_displayMode != 4);
    });
    bindChoices(app, kInputRates, &CAppState::m_inputSampleRate, [this](int rate) { OnInputSampleRate(rate); });
    bindChoices(app, kCpuSpeeds, &CAppState::m_cpuSpeed, [this](int speed) { OnCpuSpeed(speed); });
    app.onCommand(id(Cmd::AudioDeviceSelection), [this] { OnAudioDeviceSelection(); });
}

void AudioCommands::BindGeneratorCommands() {
    CApp& app = m_app;
    const auto edition = resources::editionFromId(app.m_editionId);
    const auto id = [edition](Cmd cmd) { return resources::commandId(edition, cmd); };

    app.onCommand(id(Cmd::GeneratorOnOff), [this] { OnGeneratorOnOff(); });
    app.onUpdate(id(Cmd::GeneratorOnOff), [&app](platform::CmdUI& ui) {
        ui.setCheck(app.m_generatorOn != 0);
        ui.enable(!app.m_measurementRunning && app.m_audioReady);
    });
    for (const RateCommand& wave : kWaveforms) {
        app.onCommand(id(wave.cmd), [this, w = wave.rate] { OnGeneratorWaveform(w); });
        app.onUpdate(id(wave.cmd), [&app, w = wave.rate](platform::CmdUI& ui) {
            ui.setCheck(app.m_waveform == w);
            // Only the white-noise item calls enable(); the other waveform items leave their
            // enabled state as it is.
            if (w == engine::kWhiteNoise) ui.enable();
        });
    }
    for (const RateCommand& sweep : kSweepLengths) {
        app.onCommand(id(sweep.cmd), [this, n = sweep.rate] { OnSweepLength(n); });
        app.onUpdate(id(sweep.cmd), [&app, n = sweep.rate](platform::CmdUI& ui) {
            // A sweep item is checked only under the log-sweep waveform, so with kLogSweep and a
            // length of 8192 only Sweep8k is checked.
            ui.setCheck(app.m_waveform == engine::kLogSweep && app.m_sweepLength == n);
            if (n == 4096) ui.enable();
        });
    }
    // Going through bindChoices, the output rates are also disabled while the input runs.
    bindChoices(app, kOutputRates, &CAppState::m_outputSampleRate, [this](int rate) { OnOutputSampleRate(rate); });
}

}  // namespace shell
