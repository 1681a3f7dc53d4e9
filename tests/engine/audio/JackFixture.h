#pragma once
// Audio tests on a JACK server with the dummy driver (test.sh starts one and
// names it in JACK_DEFAULT_SERVER; without it these tests skip). Each test
// process appears under its own JACK client name, so that tests running side
// by side find their own ports.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/PortAudioBackend.h"
#include "tests/support/WaitFor.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackNames.h"
#include "tests/tools/JackTestClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine {

using tests::uniqueJackName;
using testsupport::waitFor;

class JackTest : public testing::Test {
protected:
    void SetUp() override {
        const char* server = tests::jackTestServer();
        if (!server) AUDIO_SET_UP_MISSING("no JACK dummy server (JACK_DEFAULT_SERVER unset)");
        serverName = server;
        openEngine();
    }

    // Brings the library up on the current JACK_DEFAULT_SERVER.
    void openEngine() {
        clientName = uniqueJackName("engine");
        engine = std::make_unique<AudioEngine>(std::make_unique<PortAudioBackend>(clientName));
        setup = engine->InitializeDevices({"system", "system"});
        ASSERT_TRUE(setup.ready) << setup.init.text;
        ASSERT_TRUE(setup.tables.inputFound);
        ASSERT_TRUE(setup.tables.outputFound);
    }

    // Our client's ports, as jack_lsp would list them.
    std::vector<std::string> ourPorts(const std::string& server) {
        return tests::JackTestClient(server).ports("^" + clientName + ":");
    }

    InputStreamParams inputParams(int sampleRate, int fftSize = 4096, int frames = 1024) {
        InputStreamParams params;
        params.device = setup.tables.inputId;
        params.sampleRate = sampleRate;
        params.framesPerBuffer = frames;
        params.capture.fftSize = fftSize;
        return params;
    }

    GeneratorStreamParams generatorParams(int sampleRate, int waveform, double frequency, float amplitude) {
        GeneratorStreamParams params;
        params.device = setup.tables.outputId;
        params.sampleRate = sampleRate;
        params.framesPerBuffer = 1024;
        params.generator.waveform = waveform;
        params.generator.frequency = frequency;
        params.generator.amplitude = amplitude;
        params.generator.sampleRate = sampleRate;
        return params;
    }

    // Our output into both our inputs: the played signal comes back.
    void connectLoopback() { ASSERT_TRUE(tests::JackTestClient(serverName).connectLoopback(clientName)); }

    std::string serverName, clientName;
    std::unique_ptr<AudioEngine> engine;
    DeviceSetup setup;
};

}  // namespace engine
