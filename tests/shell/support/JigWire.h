#pragma once
// The fake sound card wired through the simulated speaker jig: every
// full-duplex buffer delivered carries the jig's answer to what the program
// played in the buffer before (the card's latency), channel A left and
// channel B right.

#include "shell/app/App.h"
#include "tests/support/FakeAudioBackend.h"
#include "tests/support/JigModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class JigWire {
public:
    static constexpr int kFrames = 8192;

    // The device measured from silence at `sampleRate`.
    JigWire(const testsupport::JigDevice& device, double sampleRate, const testsupport::JigOptions& options = {})
        : m_jig(device, sampleRate, options), m_played(kFrames, 0.0f) {}

    // `buffers` full-duplex buffers through the jig, each followed by a render
    // tick; `damage` may spoil a buffer's input before it is delivered.
    void Deliver(CApp& app, engine::FakeAudioBackend& fake, int buffers,
                 const std::function<void(int, std::vector<float>&)>& damage = {}) {
        std::vector<float> input(2 * kFrames), output(kFrames);
        for (int b = 0; b < buffers; ++b) {
            for (int n = 0; n < kFrames; ++n) {
                const auto frame = m_jig.process(m_played[n]);
                input[2 * n] = static_cast<float>(frame.a);
                input[2 * n + 1] = static_cast<float>(frame.b);
            }
            if (damage) damage(b, input);
            ASSERT_TRUE(fake.deliverDuplex(input.data(), output.data(), kFrames));
            m_played = output;
            app.Hooks().renderTick(app);
        }
    }

private:
    testsupport::JigChannels m_jig;
    std::vector<float> m_played;
};
