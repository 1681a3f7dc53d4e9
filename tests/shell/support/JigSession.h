#pragma once
// A session of the test-system edition whose sound card is the fake stream
// library wired through the simulated speaker jig: every full-duplex buffer
// delivered carries the jig's answer to what the program played in the
// buffer before (the card's latency), channel A left and channel B right.

#include "memories/AppDoc.h"
#include "shell/audio/AudioCommands.h"
#include "shell/sequences/MeasurementSequences.h"
#include "tests/shell/support/AppSession.h"
#include "tests/shell/support/FakeSoundCard.h"
#include "tests/support/FakeAudioBackend.h"
#include "tests/support/JigModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

class JigSession : public testing::Test {
public:
    static constexpr int kFrames = 8192;

    // Runs `body` inside a session of the test-system edition.
    void Session(const std::function<void(CApp&)>& body) {
        testsupport::FakeSoundCard card({{"USB Audio CODEC", 2, 2}});
        session.run(appstate::kKelbBuild, {}, {}, [&](CApp& app) {
            ASSERT_EQ(app.m_audioReady, 1) << session.messages().lastText();
            fake = card.fake;
            body(app);
            EXPECT_EQ(fake->openStreamCount(), 0) << "a stream was left open";
            app.Document()->SetModifiedFlag(false);  // no save prompt at the end
        });
    }

    // The device the next sweep measures (from silence).
    void Connect(const testsupport::JigDevice& device, const testsupport::JigOptions& options = {}) {
        jig.emplace(device, 44100, options);
        played.assign(kFrames, 0.0f);
    }

    // `buffers` full-duplex buffers through the jig, each followed by a render
    // tick; `damage` may spoil a buffer's input before it is delivered.
    void Deliver(CApp& app, int buffers = 1, const std::function<void(int, std::vector<float>&)>& damage = {}) {
        std::vector<float> input(2 * kFrames), output(kFrames);
        for (int b = 0; b < buffers; ++b) {
            for (int n = 0; n < kFrames; ++n) {
                const auto frame = jig->process(played[n]);
                input[2 * n] = static_cast<float>(frame.a);
                input[2 * n + 1] = static_cast<float>(frame.b);
            }
            if (damage) damage(b, input);
            ASSERT_TRUE(fake->deliverDuplex(input.data(), output.data(), kFrames));
            played = output;
            app.Hooks().renderTick(app);
        }
    }

    // Delivers until the running sequence ends (at most `limit` buffers).
    void DeliverToTheEnd(CApp& app, int limit = 11) {
        for (int b = 0; b < limit && Sequences(app).Runner().Running(); ++b) Deliver(app);
    }

    static shell::MeasurementSequences& Sequences(CApp& app) { return shell::SequencesOf(app); }
    static CDocZ& Workbench(CApp& app) { return app.m_pDoc->m_z[0]; }
    // The Workbench reading at `hz`.
    static double ReadingAt(CApp& app, double hz) {
        const CDocZ& workbench = Workbench(app);
        return workbench.m_magnitude[static_cast<size_t>(std::lround(hz / workbench.m_binWidth))];
    }

    AppSession session;
    engine::FakeAudioBackend* fake = nullptr;
    std::optional<testsupport::JigChannels> jig;
    std::vector<float> played;
};
