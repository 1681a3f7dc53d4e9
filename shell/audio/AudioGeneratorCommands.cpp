// The generator: On/Off, its waveform, sweep-length and output-rate commands.

#include "memories/AppDoc.h"
#include "platform/core/MessageService.h"
#include "platform/core/NumberText.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/frame/MainFrame.h"
#include "state/DisplayMode.h"
#include "state/GeneratorSteps.h"

using resources::Bar;
using resources::Ctl;

namespace shell {
namespace {

// The generator's linear amplitude for the level in force and the output calibration.
float AmplitudeOfLevel(const CApp& app) {
    return engine::GeneratorAmplitude(app.m_generatorLevelDb, app.m_zeroDbuVolts, app.m_outputCalibration,
                                      app.m_outputCalDefault / 1e8);
}

}  // namespace

engine::GeneratorSettings AudioCommands::GeneratorSettingsNow() {
    engine::GeneratorSettings settings;
    settings.waveform = m_app.m_waveform;
    settings.frequency = m_app.m_sineFrequency;
    settings.amplitude = m_app.m_generatorAmplitude;
    settings.dutyCycle = m_app.m_dutyCycle;
    settings.sampleRate = m_app.m_outputSampleRate;
    settings.factors = {m_app.m_levelFactorSquare,  m_app.m_levelFactorTriangle, m_app.m_levelFactorSawtooth,
                        m_app.m_levelFactorImpulse, m_app.m_levelFactorPink,     m_app.m_levelFactorWhite,
                        m_app.m_levelFactorSweep};
    settings.pinkNoise = m_app.m_pinkNoise;
    settings.whiteNoise = m_app.m_whiteNoise;
    settings.noiseBlockLength = m_app.m_noiseBlockLength;
    // The sweep table is made on this thread before a stream plays it, never by the callback.
    CAppDoc* doc = Doc();
    if (doc && m_app.m_waveform == engine::kLogSweep && !doc->m_sweepTableReady && synthesizeLogSweep)
        synthesizeLogSweep();
    if (doc && doc->m_sweepTableReady) settings.sweepTable = doc->m_sweepTable;
    settings.sweepLength = m_app.m_sweepLength;
    settings.sweepRepeats = m_app.IsTestSystem() && !m_app.m_impedanceSweepRunning;
    return settings;
}

// Frequency and level from the generator bar (when there is one; text that is
// no number keeps the value in force), each kept within its bounds, and the
// amplitude they give. An edit that held no number or a value out of bounds
// shows the value taken.
void AudioCommands::ReadGeneratorBar() {
    CMainFrame* frame = Frame();
    const auto take = [&](Ctl edit, double& value, const std::function<double(double)>& bound,
                          void (CMainFrame::*show)()) {
        const auto typed = frame ? appstate::GeneratorEditValue(BarText(Bar::Generator, edit)) : std::nullopt;
        value = bound(typed.value_or(value));
        if (frame && !(typed && *typed == value)) (frame->*show)();
    };
    take(
        Ctl::GeneratorFrequency, m_app.m_generatorFrequency,
        [this](double hz) { return appstate::ClampGeneratorFrequency(hz, m_app.m_outputSampleRate); },
        &CMainFrame::ShowGeneratorFrequency);
    take(
        Ctl::GeneratorLevel, m_app.m_generatorLevelDb,
        [](double db) { return appstate::ClampLevel(db, appstate::kGeneratorLevelBounds); },
        &CMainFrame::ShowGeneratorLevel);
    m_app.m_generatorAmplitude = AmplitudeOfLevel(m_app);
    m_app.m_sineFrequency = m_app.m_generatorFrequency;
}

void AudioCommands::OnGeneratorOnOff() {
    if (m_app.m_measurementRunning) return;
    if (m_app.IsTestSystem()) {
        // The test-system edition captures while its generator plays: the input restarts with it.
        if (m_app.m_displayMode != kScopeDisplay) return;
        if (m_app.m_inputRunning) OnStopAudioInput();
        OnStartAudioInput();
    }
    if (m_app.m_generatorOn) {
        StopGenerator();
        return;
    }
    if (m_app.m_outputFramesPerBuffer == 0 || !RestartAudioIfLost()) return;
    m_app.m_generatorOn = 1;
    ReadGeneratorBar();
    // The edit the user typed in last has the focus again, its text selected for the next value.
    if (CMainFrame* frame = Frame()) frame->RefocusLastGeneratorEdit();
    StartGeneratorSynthesis();
}

void AudioCommands::StartGeneratorSynthesis() {
    if (!m_app.m_generatorOn) return;
    ReadGeneratorBar();
    engine::GeneratorStreamParams params;
    params.device = m_app.m_outputDeviceId;
    params.channels = m_app.m_outputChannels;
    params.sampleRate = m_app.m_outputSampleRate;
    params.framesPerBuffer = m_app.m_outputFramesPerBuffer;
    params.generator = GeneratorSettingsNow();
    const engine::AudioResult started = m_engine.StartGenerator(params);
    m_app.m_samplesPerPeriod = m_engine.Generator().SamplesPerPeriod();
    if (!started.Ok()) {
        StopGenerator();
        ReportFailure("The generator could not be started.", started);
    }
}

void AudioCommands::TakeGeneratorLevel() {
    m_app.m_generatorAmplitude = AmplitudeOfLevel(m_app);
    if (!m_app.m_generatorOn) return;
    // The sine starts again, at phase 0; the other waveforms go on at the new level.
    if (m_app.m_waveform == engine::kSine)
        StartGeneratorSynthesis();
    else
        m_engine.Generator().SetAmplitude(m_app.m_generatorAmplitude);
}

void AudioCommands::StopGenerator() {
    if (m_app.m_generatorOn) {
        m_app.m_generatorOn = 0;
        // During a sweep sequence the duplex stream is ended by Stop Audio Input.
        if (!m_app.m_measurementRunning) m_engine.StopGenerator();
    }
    if (m_app.IsTestSystem() && m_app.m_inputRunning) OnStopAudioInput();
}

// Off and on again, so the change is heard at once.
static void RestartIfOn(AudioCommands& commands, CApp& app) {
    if (!app.m_generatorOn) return;
    commands.OnGeneratorOnOff();
    commands.OnGeneratorOnOff();
}

void AudioCommands::OnGeneratorWaveform(engine::GeneratorWaveform waveform) {
    if (m_app.m_measurementRunning) return;
    m_app.m_waveform = waveform;
    RestartIfOn(*this, m_app);
}

void AudioCommands::OnSweepLength(int length) {
    if (m_app.m_measurementRunning) return;
    // The table is rewritten only while no stream plays it.
    const bool wasOn = m_app.m_generatorOn;
    if (wasOn) OnGeneratorOnOff();
    m_app.m_sweepLength = length;
    m_app.m_waveform = engine::kLogSweep;
    if (CAppDoc* doc = Doc()) doc->m_sweepTableReady = 0;
    if (synthesizeLogSweep) synthesizeLogSweep();
    if (wasOn) OnGeneratorOnOff();
}

void AudioCommands::OnOutputSampleRate(int rate) {
    m_app.m_outputSampleRate = rate;
    RestartIfOn(*this, m_app);
}

}  // namespace shell
