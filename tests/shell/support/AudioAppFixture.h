/*
 * Builds a CApp for audio-command tests with a fake backend that has three devices, and offers
 * helpers that run and query commands by edition-neutral Cmd. The backend factory is swapped only
 * while the CApp is constructed, so `fake` points at the backend that constructor made, and the
 * previous factory is restored straight away. Message boxes go to `messages` for the fixture's
 * lifetime.
 */
#pragma once
// The application object with the fake stream library in place of PortAudio
// and scripted message boxes; no window, document or view.

#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "tests/support/FakeAudioBackend.h"
#include "tests/support/ScriptedMessageService.h"

#include <gtest/gtest.h>

#include <memory>

class AudioAppTest : public testing::Test {
protected:
    explicit AudioAppTest(const appstate::EditionBuild& build = appstate::kQuorvixBuild) {
        m_previousBackend = shell::makeAudioBackend;
        // The factory is called during the CApp constructor below; it records the fake it hands
        // over, which the application then owns.
        shell::makeAudioBackend = [this](CApp&) {
            auto backend = std::make_unique<engine::FakeAudioBackend>();
            backend->devices = {{"Mic", 2, 0}, {"Card", 2, 2}, {"Phones", 0, 2}};
            // Index 1 is the "Card" entry, so it is the default for both input and output.
            backend->defaultInput = 1;
            backend->defaultOutput = 1;
            fake = backend.get();
            return backend;
        };
        app = std::make_unique<CApp>(build, 1u);
        // Restored right after construction, so later tests and other fixtures see the previous
        // factory again.
        shell::makeAudioBackend = m_previousBackend;
        app->m_displayMode = kRtaDisplay;
        app->m_inputSampleRate = app->m_outputSampleRate = 44100;
        app->m_barsPerOctave = 3;
        app->m_speedTradeoff = 2;
        app->m_cpuSpeed = 2;
        app->m_averages = 1;
        app->m_waveform = engine::kSine;
        app->m_generatorFrequency = 1000.0;
    }
    // The application goes first, while the scripted message service and `fake`'s owner chain are
    // still in place.
    ~AudioAppTest() override { app.reset(); }

    platform::CommandId id(resources::Cmd cmd) const {
        // Command ids differ per edition, so the Cmd is mapped through the edition the application
        // was built as.
        return resources::CommandId(resources::EditionFromId(app->m_editionId), cmd);
    }
    bool run(resources::Cmd cmd) { return app->handleCommand(id(cmd)); }
    platform::CommandStatus status(resources::Cmd cmd) const { return app->Commands().status(id(cmd)); }
    void initAudio() { app->Hooks().initAudioHardware(*app); }
    shell::AudioCommands& audio() { return shell::AudioCommandsOf(*app); }

    platform::ScriptedMessageService messages;
    // Declared after `messages`, so it is built after it and removed before it.
    platform::ScopedMessageService scripted{messages};
    // Not owned; valid only while `app` lives.
    engine::FakeAudioBackend* fake = nullptr;
    std::unique_ptr<CApp> app;

private:
    std::function<std::unique_ptr<engine::AudioBackend>(CApp&)> m_previousBackend;
};
