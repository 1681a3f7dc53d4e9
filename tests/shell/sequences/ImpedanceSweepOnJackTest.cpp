// The impedance sweep of the test-system edition on the JACK dummy server,
// through the simulated speaker jig: the sequence ends after its 11th buffer,
// an 8 ohm resistor reads 8.00 ohm at 1 kHz and the loudspeaker model shows
// its resonance at 40 Hz; a jig that loses contact in mid-sweep stores
// nothing, and neither does a sweep drowned in noise.

#include "memories/AppDoc.h"
#include "tests/shell/support/AppOnJack.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackSpeakerJig.h"
#include "tests/tools/JackXrunWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using testsupport::JigDevice;

TEST(ImpedanceSweepOnJack, ResistorAndLoudspeakerReadThroughTheJig) {
    const char* server = tests::AppOnJack::Server();
    if (!server) AUDIO_SET_UP_MISSING("no JACK dummy server (JACK_DEFAULT_SERVER unset)");
    // The jig of the device being measured; the sweep's stream is wired through it.
    std::optional<tests::JackSpeakerJig> jig;
    tests::AppOnJack jack(appstate::kKelbBuild, "kb-zsweep",
                          [&jig](const std::string& client) { return jig && jig->connectProgram(client); });
    ASSERT_TRUE(jack.Started()) << jack.messages.lastText();
    jack.messages.clear();  // JACK's card is not the jig's USB interface: the edition says so at start-up
    CApp& app = *jack.app;
    const engine::InputCapture& capture = shell::AudioCommandsOf(app).Engine().Capture();
    const CDocZ& workbench = app.m_pDoc->m_z[0];

    // Measured again when the server had an xrun meanwhile (a loaded machine, not the program).
    tests::JackXrunWatch xruns(server);
    const auto measure = [&](const JigDevice& device, const testsupport::JigOptions& options = {},
                             engine::procedures::SequenceEnd end = engine::procedures::SequenceEnd::Completed) {
        xruns.RunWithoutXrun([&] {
            jig.emplace(server, device, options);
            ASSERT_TRUE(jig->ready());
            ASSERT_TRUE(app.Commands().executeIfEnabled(app.Id(resources::Cmd::ImpedanceSweep)));
            ASSERT_TRUE(jack.Sequences().Runner().Running()) << jack.messages.lastText();
            EXPECT_TRUE(jack.backend->wired);
            EXPECT_GE(jack.TickToTheEnd([&] { return capture.ImpedanceBufferCount(); }, 11), 11);
            EXPECT_EQ(jack.Sequences().Runner().LastEnd(), end) << jack.messages.lastText();
        });
    };
    const auto binOf = [&](double hz) { return static_cast<int>(std::lround(hz / workbench.m_binWidth)); };

    measure(JigDevice::resistor(8));
    if (HasFatalFailure()) return;
    EXPECT_NEAR(workbench.m_magnitude[binOf(1000)], 8.0, 0.008);
    EXPECT_NEAR(workbench.m_phase[binOf(1000)], 0.0, 0.01);
    EXPECT_EQ(app.m_measurementRunning + app.m_inputRunning + app.m_generatorOn, 0);

    measure(JigDevice::loudspeaker(6, 0.5e-3, 40, 4, 0.5));
    if (HasFatalFailure()) return;
    const auto first = workbench.m_magnitude.begin() + binOf(10), last = workbench.m_magnitude.begin() + binOf(200);
    const int peak = static_cast<int>(std::max_element(first, last) - workbench.m_magnitude.begin());
    EXPECT_NEAR(peak, 40 / workbench.m_binWidth, 2.0) << "the peak lies at " << peak * workbench.m_binWidth << " Hz";
    EXPECT_TRUE(jack.messages.messages().empty()) << jack.messages.lastText();

    // The jig loses contact in mid-sweep: the sweep fails, and the loudspeaker's curve stays.
    const std::vector<double> loudspeaker(workbench.m_magnitude.begin(), workbench.m_magnitude.end());
    testsupport::JigOptions lost;
    lost.contactLostAfter = 0.3;
    lost.contactLostFor = 0.2;
    measure(JigDevice::resistor(8), lost, engine::procedures::SequenceEnd::Failed);
    EXPECT_EQ(jack.messages.lastText().rfind("The test jig lost contact during the sweep", 0), 0u)
        << jack.messages.lastText();
    EXPECT_TRUE(std::equal(loudspeaker.begin(), loudspeaker.end(), workbench.m_magnitude.begin()));

    // Noise some 10 dB above the sweep's peaks drowns it: the sweep fails as
    // below the noise, not as a lost contact, and the curve stays.
    testsupport::JigOptions drowned;
    drowned.noiseRms = 3.0;
    measure(JigDevice::resistor(8), drowned, engine::procedures::SequenceEnd::Failed);
    EXPECT_EQ(jack.messages.lastText().rfind("The sweep was below the noise", 0), 0u) << jack.messages.lastText();
    EXPECT_TRUE(std::equal(loudspeaker.begin(), loudspeaker.end(), workbench.m_magnitude.begin()));
}

}  // namespace
