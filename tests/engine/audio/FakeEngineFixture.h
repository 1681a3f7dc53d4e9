/*
 * Each test gets a fresh engine whose device set-up is checked in the constructor. The fixture
 * keeps a raw pointer to the backend the engine owns, so tests can push interleaved stereo buffers
 * straight into the engine's input callback and then look at what the capture made of them.
 */
#pragma once
// An engine over the fake stream library with one two-in, two-out device.

#include "engine/audio/AudioEngine.h"
#include "tests/support/FakeAudioBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {

class FakeEngineTest : public testing::Test {
protected:
    FakeEngineTest() {
        auto backend = std::make_unique<FakeAudioBackend>();
        backend->devices = {{"Fake Card", 2, 2}};
        // Taken before the move, which empties backend; the engine owns the object from here on.
        fake = backend.get();
        engine = std::make_unique<AudioEngine>(std::move(backend));
        EXPECT_TRUE(engine->InitializeDevices({}).ready);
    }

    InputStreamParams inputParams(int fftSize, int frames) {
        InputStreamParams params;
        params.framesPerBuffer = frames;
        params.capture.fftSize = fftSize;
        return params;
    }

    // Interleaved stereo frames (left, right).
    static std::vector<float> stereo(std::initializer_list<std::pair<float, float>> frames) {
        std::vector<float> samples;
        for (const auto& [left, right] : frames) {
            samples.push_back(left);
            samples.push_back(right);
        }
        return samples;
    }

    void deliver(const std::vector<float>& samples) {
        // Two floats per frame, so the frame count is half the sample count; ASSERT_TRUE here
        // leaves only this helper, not the calling test.
        ASSERT_TRUE(fake->deliverInput(samples.data(), static_cast<unsigned long>(samples.size() / 2)));
    }

    FakeAudioBackend* fake = nullptr;
    std::unique_ptr<AudioEngine> engine;
};

}  // namespace engine
