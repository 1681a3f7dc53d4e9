// The library's status flags: each stream counts its faults, and a frame or a
// sweep that took in a buffer reported late or lost says so.

#include "FakeEngineFixture.h"

namespace engine {
namespace {

using StreamFaultTest = FakeEngineTest;

// Two of the four input deliveries carry an overflow and one carries an underflow; priming is not
// counted. The output underflow lands in the generator stream's counters only. The counts survive
// StopInput and reset at the next StartInput.
TEST_F(StreamFaultTest, EachStreamCountsItsOwnFaultsFromItsStart) {
    ASSERT_TRUE(engine->StartInput(inputParams(4, 4)).Ok());
    ASSERT_TRUE(engine->StartGenerator({}).Ok());
    const std::vector<float> in(8, 0.0f);
    std::vector<float> out(4);
    for (unsigned status : {0u, +kInputOverflow, kInputOverflow | kInputUnderflow, +kPrimingOutput})
        ASSERT_TRUE(fake->deliverInput(in.data(), 4, status));
    ASSERT_TRUE(fake->deliverOutput(out.data(), 4, kOutputUnderflow));
    const StreamFaults input = engine->InputStreamFaults();
    EXPECT_EQ(input.inputOverflows, 2u);
    EXPECT_EQ(input.inputUnderflows, 1u);
    EXPECT_EQ(input.Total(), 3u);  // priming output is no fault
    EXPECT_EQ(engine->GeneratorStreamFaults().outputUnderflows, 1u);
    EXPECT_EQ(engine->GeneratorStreamFaults().Total(), 1u);

    engine->StopInput();
    EXPECT_EQ(engine->InputStreamFaults().Total(), 3u);  // still there after the stop
    ASSERT_TRUE(engine->StartInput(inputParams(4, 4)).Ok());
    EXPECT_EQ(engine->InputStreamFaults().Total(), 0u);
}

TEST_F(StreamFaultTest, AFrameIsMarkedWhileALostBufferIsInIt) {
    struct Case {
        const char* what;
        int fftSize;
        std::vector<bool> marked;  // per buffer; the second one is reported lost
    };
    const Case cases[] = {
        {"four sliding blocks hold it for four frames", 8, {false, true, true, true, true, false}},
        {"one block holds it once", 2, {false, true, false}},
        {"three blocks renew only the newest", 6, {false, true, false}},
    };
    // Buffer 1 of each run is reported lost. The table gives, for each FFT size, after which
    // buffers the frame acquired at that point must still carry kLostInput.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(engine->StartInput(inputParams(c.fftSize, 2)).Ok());
        for (size_t b = 0; b < c.marked.size(); ++b) {
            const std::vector<float> in(4, float(b));
            ASSERT_TRUE(fake->deliverInput(in.data(), 2, b == 1 ? kInputOverflow : 0u));
            bool fresh = false;
            engine->Capture().AcquireFrame(&fresh);
            // Every buffer must yield a new frame, so the flaws are read once per buffer.
            ASSERT_TRUE(fresh);
            EXPECT_EQ(engine->Capture().AcquiredFrameFlaws(), c.marked[b] ? kLostInput : 0u) << "buffer " << b;
        }
        // The input is stopped so that the next case starts a fresh stream with zero faults.
        engine->StopInput();
    }
}

TEST_F(StreamFaultTest, ASweepIsMarkedOnlyForFaultsUpToItsEnd) {
    struct Case {
        const char* what;
        int lostBuffer;  // 1-based
        bool marked;
    };
    const Case cases[] = {
        {"an ignored leading buffer", 1, true},
        {"the buffer that completes the sweep", 3, true},
        {"a buffer after the end", 4, false},
    };
    // One ignored leading buffer and three sequence buffers are used. An output underflow in
    // buffer 1 or 3 must mark the sequence, while one in buffer 4 must not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DuplexStreamParams params;
        params.framesPerBuffer = 2;
        params.capture.ignoredLeadingBuffers = 1;
        params.capture.sequenceBuffers = 3;
        ASSERT_TRUE(engine->StartDuplex(params).Ok());
        const std::vector<float> in(4, 0.5f);
        std::vector<float> out(2);
        for (int b = 1; b <= 4; ++b)
            ASSERT_TRUE(fake->deliverDuplex(in.data(), out.data(), 2, b == c.lostBuffer ? kOutputUnderflow : 0u));
        EXPECT_EQ(engine->Capture().SequenceFlaws(), c.marked ? kLostInput : 0u);
        // On a duplex stream the output underflow is counted in the input stream's faults, once in
        // each case.
        EXPECT_EQ(engine->InputStreamFaults().outputUnderflows, 1u);
        engine->StopInput();
    }
}

}  // namespace
}  // namespace engine
