// Start Audio Input in the oscilloscope display of the running program.

#include "memories/AppDoc.h"
#include "resources/Commands.h"
#include "shell/audio/AudioCommands.h"
#include "tests/shell/support/AppSession.h"
#include "tests/shell/support/FakeSoundCard.h"

#include <gtest/gtest.h>

#include <vector>

using appstate::kQuorvixBuild;

TEST(ScopeStart, TheFirstBufferAlreadyFillsTheScopesRingLeftAtEvenIndices) {
    testsupport::FakeSoundCard audio;
    engine::FakeAudioBackend*& fake = audio.fake;
    AppSession session;
    const bool ran = session.run(kQuorvixBuild, {}, {}, [&fake](CApp& app) {
        auto* doc = dynamic_cast<CAppDoc*>(app.Document());
        ASSERT_TRUE(doc && fake);
        app.m_displayMode = kScopeDisplay;
        app.m_msPerDiv = 0.2;
        app.m_inputSampleRate = 48000;
        app.m_cpuSpeed = 2;
        doc->m_captureLength = 0;  // the display has not drawn yet
        ASSERT_TRUE(app.Commands().execute(app.Id(resources::Cmd::StartAudioInput)));
        ASSERT_EQ(app.m_inputRunning, 1);
        EXPECT_EQ(doc->m_captureLength, 192 + 32 * 192);

        const unsigned long frames = 2400;
        std::vector<float> buffer(2 * frames);
        for (size_t k = 0; k < buffer.size(); ++k) buffer[k] = k % 2 ? -0.5f : 0.5f;
        // One 2400-frame stereo buffer is 4800 interleaved floats, indices 0 to 4799. Element 4800
        // lies past them, so its check shows the ring was filled beyond one buffer's length.
        ASSERT_TRUE(fake->deliverInput(buffer.data(), frames));
        for (size_t element : {2u, 2400u, 4800u}) {
            EXPECT_EQ(doc->m_captureBuffer[element], 0.5) << element;
            EXPECT_EQ(doc->m_captureBuffer[element + 1], -0.5) << element + 1;
        }
    });
    EXPECT_TRUE(ran);
}
