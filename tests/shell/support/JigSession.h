#pragma once
// A session of the test-system edition whose sound card is the fake stream
// library wired through the simulated speaker jig (JigWire).

#include "memories/AppDoc.h"
#include "shell/audio/AudioCommands.h"
#include "shell/sequences/MeasurementSequences.h"
#include "tests/shell/support/AppSession.h"
#include "tests/shell/support/FakeSoundCard.h"
#include "tests/shell/support/JigWire.h"
#include "tests/support/FakeAudioBackend.h"
#include "tests/support/JigModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

class JigSession : public testing::Test {
public:
    static constexpr int kFrames = JigWire::kFrames;

    // Runs `body` inside a session of the test-system edition.
    void Session(const std::function<void(CApp&)>& body) {
        testsupport::FakeSoundCard card({{"USB Audio CODEC", 2, 2}});
        // No splash: it would take the first key the user types.
        session.run(appstate::kKelbBuild, {"--no-splash"}, {}, [&](CApp& app) {
            ASSERT_EQ(app.m_audioReady, 1) << session.messages().lastText();
            fake = card.fake;
            body(app);
            EXPECT_EQ(fake->openStreamCount(), 0) << "a stream was left open";
            app.Document()->SetModifiedFlag(false);  // no save prompt at the end
        });
    }

    // The jig loses contact in the middle of the sweep: 0.3 s after it
    // starts, for 0.2 s (the band from about 100 Hz to 1.3 kHz at 44100 Hz).
    static testsupport::JigOptions LosesContactMidSweep() {
        testsupport::JigOptions options;
        options.contactLostAfter = 0.3;
        options.contactLostFor = 0.2;
        return options;
    }

    // The device the next sweep measures (from silence).
    void Connect(const testsupport::JigDevice& device, const testsupport::JigOptions& options = {}) {
        wire.emplace(device, 44100, options);
    }

    // `buffers` full-duplex buffers through the jig, each followed by a render
    // tick; `damage` may spoil a buffer's input before it is delivered.
    void Deliver(CApp& app, int buffers = 1, const std::function<void(int, std::vector<float>&)>& damage = {}) {
        wire->Deliver(app, *fake, buffers, damage);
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
    std::optional<JigWire> wire;
};
