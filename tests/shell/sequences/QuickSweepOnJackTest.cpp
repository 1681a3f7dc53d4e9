// Quick Sweep through a plain loopback on the JACK dummy server: the response
// of a wire is flat, and the sequence ends after its ninth buffer with the
// user's window, waveform and warm-up back.

#include "engine/dsp/BandTables.h"
#include "memories/AppDoc.h"
#include "tests/shell/support/AppOnJack.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackXrunWatch.h"
#include "view/AppView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(QuickSweepOnJack, ALoopbackMeasuresFlatAndTheSequenceEndsAfterItsNinthBuffer) {
    const char* server = tests::AppOnJack::Server();
    if (!server) AUDIO_SET_UP_MISSING("no JACK dummy server (JACK_DEFAULT_SERVER unset)");
    tests::AppOnJack jack(appstate::kQuorvixBuild, "qv-qsweep",
                          [server](const std::string& c) { return tests::JackTestClient(server).connectLoopback(c); });
    ASSERT_TRUE(jack.Started()) << jack.messages.lastText();
    CApp* app = jack.app.get();
    app->m_sweepLength = 32768;
    app->m_window = engine::kWindowHann;
    app->m_waveform = engine::kSine;
    const int window = app->m_window, waveform = app->m_waveform;
    const engine::InputCapture& capture = shell::AudioCommandsOf(*app).Engine().Capture();

    // Measured again when the server had an xrun meanwhile (a loaded machine, not the program).
    int endedAt = 0;
    tests::JackXrunWatch(server).RunWithoutXrun([&] {
        ASSERT_TRUE(app->Commands().executeIfEnabled(app->Id(resources::Cmd::QuickSweep)));
        ASSERT_TRUE(jack.Sequences().Runner().Running()) << jack.messages.lastText();
        EXPECT_TRUE(jack.backend->wired);
        endedAt = jack.TickToTheEnd([&] { return capture.DuplexBufferCount(); }, 9);
        EXPECT_EQ(jack.Sequences().Runner().LastEnd(), engine::procedures::SequenceEnd::Completed)
            << jack.messages.lastText();
    });
    if (HasFatalFailure()) return;
    EXPECT_GE(endedAt, 9);
    EXPECT_EQ(app->m_window, window);
    EXPECT_EQ(app->m_waveform, waveform);
    EXPECT_EQ(app->m_pView->m_warmupCount, engine::kNoWarmupPending);
    EXPECT_EQ(app->m_measurementRunning, 0);
    EXPECT_EQ(app->m_inputRunning, 0);

    // The 1/24-octave levels of a wire: flat from 50 Hz to 15 kHz.
    const CAppDoc& doc = *app->m_pDoc;
    std::vector<double> levels;
    std::vector<double> at;
    const engine::BandBlock& block = *engine::BandBlockFor(24);
    for (int slot = block.first; slot < block.first + block.valueCount; ++slot) {
        const double hz = doc.m_bandCentreHz[slot];
        if (hz < 50.0 || hz > 15000.0) continue;
        levels.push_back(doc.m_rta[0].m_level[slot]);
        at.push_back(hz);
    }
    ASSERT_GT(levels.size(), 190u);  // 8.2 octaves of 24 bands
    double mean = 0;
    for (double level : levels) mean += level / double(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], mean, 0.5) << at[i] << " Hz";

    EXPECT_TRUE(jack.messages.messages().empty()) << jack.messages.lastText();
}

}  // namespace
