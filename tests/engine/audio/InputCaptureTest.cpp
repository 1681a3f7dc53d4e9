/*
 * Drives the input capture through the fake backend's callbacks and checks, case by case, several
 * things: where samples land in the capture ring, how the sliding analysis frame is built from
 * buffer-sized blocks, and which channel combination feeds the frame. It also checks when counting
 * and averaging follow the settings, and how full-duplex buffers are appended to the duplex
 * frames. Most cases call SetLive, start the stream, deliver whole buffers and stop the input
 * again, so the next case begins on a stopped engine.
 */
#include "FakeEngineFixture.h"

#include <numeric>

namespace engine {
namespace {

using InputCaptureTest = FakeEngineTest;

// Buffer b of `frames` frames: left 100 b + n + 1, right -(100 b + n + 1).
std::vector<float> numbered(int b, int frames) {
    // For example, buffer 2 gives left 201, 202, … and right -201, -202, …, so every captured
    // value names its buffer and frame.
    std::vector<float> samples;
    for (int n = 0; n < frames; ++n) {
        samples.push_back(float(100 * b + n + 1));
        samples.push_back(-float(100 * b + n + 1));
    }
    return samples;
}

TEST_F(InputCaptureTest, RingIndices) {
    struct Case {
        const char* what;
        int captureLength, frames, buffers;
        double msPerDiv;
        std::vector<double> ring;  // elements 0..captureLength
        int captureIndex;
    };
    // Traced for the wrap case, element 0 is never written and positions run 2 to 8, then 1 to 8
    // again. Buffer 0 fills 2..7 with 1, -1, 2, -2, 3, -3. Buffer 1 puts 101 at 8, wraps to put
    // -101 at 1, then 102 to -103 at 2..5. Buffer 2 writes 201, -201, 202 at 6..8, then -202, 203,
    // -203 at 1..3.
    const Case cases[] = {
        {"the second buffer continues at the next frame",
         16,
         2,
         2,
         1.0,
         {0, 0, 1, -1, 2, -2, 101, -101, 102, -102, 0, 0, 0, 0, 0, 0, 0},
         9},
        {"a wrap starts again at element 1, left samples staying at even elements",
         8,
         3,
         3,
         1.0,
         {0, -202, 203, -203, 103, -103, 201, -201, 202},
         3},
        {"roll mode clears from the wrap to the end of the ring in use",
         8,
         3,
         3,
         2.0,
         {0, -202, 203, -203, 0, 0, 0, 0, 0},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveCaptureSettings live;
        live.captureLength = c.captureLength;
        live.msPerDiv = c.msPerDiv;
        engine->Capture().SetLive(live);
        const auto ring = engine->Capture().Ring().Elements();
        // The ring outlives each case, so it is zeroed first; elements a case never writes then
        // read 0.
        std::fill(ring.begin(), ring.end(), 0.0);
        ASSERT_TRUE(engine->StartInput(inputParams(4096, c.frames)).Ok());
        for (int b = 0; b < c.buffers; ++b) deliver(numbered(b, c.frames));
        engine->StopInput();
        // Only elements 0..captureLength are compared; in the roll-mode case elements 4..8 read 0
        // even though buffer 1 had written them.
        EXPECT_EQ(std::vector<double>(ring.begin(), ring.begin() + c.captureLength + 1), c.ring);
        // captureIndex is the last element written: 9 after the first case's -102, and 3 after the
        // wrap cases' -203.
        EXPECT_EQ(engine->Capture().Ring().Position().captureIndex, c.captureIndex);
    }
}

TEST_F(InputCaptureTest, SlidingFrameBlocks) {
    struct Case {
        const char* what;
        int fftSize, frames, buffers;
        std::vector<double> frame;
    };
    // The frame holds fftSize / frames blocks of left samples, newest at the end. With fftSize 8
    // and 2 frames there are four blocks, so after buffers 0..4 the frame is buffers 1..4 in
    // order.
    const Case cases[] = {
        {"four blocks slide by one buffer, the oldest going", 8, 2, 5, {101, 102, 201, 202, 301, 302, 401, 402}},
        {"before the frame is full its start stays clear", 8, 2, 2, {0, 0, 0, 0, 1, 2, 101, 102}},
        {"three blocks do not slide: only the newest is renewed", 6, 2, 2, {0, 0, 0, 0, 101, 102}},
        {"one block is the newest buffer", 4, 4, 2, {101, 102, 103, 104}},
        {"a buffer longer than the FFT fills the frame from its start", 2, 4, 1, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(engine->StartInput(inputParams(c.fftSize, c.frames)).Ok());
        for (int b = 0; b < c.buffers; ++b) deliver(numbered(b, c.frames));
        bool fresh = false;
        const auto frame = engine->Capture().AcquireFrame(&fresh);
        EXPECT_TRUE(fresh);
        // Only the first c.frame.size() elements are checked, so the last case's four values run
        // past its fftSize of 2.
        EXPECT_EQ(std::vector<double>(frame.begin(), frame.begin() + static_cast<long>(c.frame.size())), c.frame);
        // Without a new buffer a second acquire is not fresh: each published frame counts as fresh
        // once.
        engine->Capture().AcquireFrame(&fresh);
        EXPECT_FALSE(fresh);
        engine->StopInput();
    }
}

TEST_F(InputCaptureTest, ChannelSelections) {
    constexpr auto kScope = CaptureTarget::kScope, kAnalyzer = CaptureTarget::kAnalyzer;
    struct Case {
        CaptureTarget target;
        int scopeInput, analyzerInput;
        bool gain;
        std::vector<double> frame;  // empty: the frame is not renewed
    };
    // The input is (0.5, 0.25), (1.0, -1.0). Analyzer input 1 gives left, 2 gives right, 4 gives
    // left minus right (0.25, 2.0) and 5 their sum (0.75, 0.0); inputs 3 and 7 renew nothing. Gain
    // 2 doubles the difference to (0.5, 4.0). Under the scope target the scope input decides,
    // whatever the analyzer input: 3 gives left and 2 gives right.
    const Case cases[] = {
        {kAnalyzer, 0, 1, false, {0.5, 1.0}},  {kAnalyzer, 0, 2, false, {0.25, -1.0}},
        {kAnalyzer, 0, 4, false, {0.25, 2.0}}, {kAnalyzer, 0, 5, false, {0.75, 0.0}},
        {kAnalyzer, 0, 3, false, {}},          {kScope, 3, 2, false, {0.5, 1.0}},
        {kScope, 2, 1, false, {0.25, -1.0}},   {kAnalyzer, 0, 4, true, {0.5, 4.0}},
        {kAnalyzer, 0, 7, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.target == kScope ? "scope " : "analyzer ") << c.scopeInput << ", "
                                        << c.analyzerInput << (c.gain ? ", gain 2" : ""));
        LiveCaptureSettings live;
        live.target = c.target;
        live.scopeInput = c.scopeInput;
        live.analyzerInput = c.analyzerInput;
        live.inputGainOn = c.gain;
        live.inputGain = 2.0f;
        engine->Capture().SetLive(live);
        // fftSize 2 with 2-frame buffers makes one block, so the single delivered buffer is the
        // whole frame.
        ASSERT_TRUE(engine->StartInput(inputParams(2, 2)).Ok());
        deliver(stereo({{0.5f, 0.25f}, {1.0f, -1.0f}}));
        bool fresh = false;
        const auto frame = engine->Capture().AcquireFrame(&fresh);
        EXPECT_EQ(fresh, !c.frame.empty());
        if (fresh) {
            EXPECT_EQ(std::vector<double>(frame.begin(), frame.begin() + 2), c.frame);
        }
        engine->StopInput();
    }
}

TEST_F(InputCaptureTest, TestSystemEditionCapturesOnlyWhileTheGeneratorIsOn) {
    InputStreamParams params = inputParams(4, 4);
    // With this flag set, BuffersCaptured stays put both before StartGenerator and after
    // StopGenerator.
    params.capture.onlyWhileGeneratorOn = true;
    ASSERT_TRUE(engine->StartInput(params).Ok());
    deliver(numbered(0, 4));
    EXPECT_EQ(engine->Capture().BuffersCaptured(), 0u);

    GeneratorStreamParams generator;
    ASSERT_TRUE(engine->StartGenerator(generator).Ok());
    deliver(numbered(0, 4));
    EXPECT_EQ(engine->Capture().BuffersCaptured(), 1u);

    engine->StopGenerator();
    deliver(numbered(1, 4));
    EXPECT_EQ(engine->Capture().BuffersCaptured(), 1u);
}

TEST_F(InputCaptureTest, AveragesTakenFromTheParsedText) {
    InputStreamParams params = inputParams(4, 4);
    params.capture.averages = 10;
    ASSERT_TRUE(engine->StartInput(params).Ok());
    LiveCaptureSettings live;
    // Requests of 0, 200000000 or the unchanged 10 keep 10 and raise no restart. Changing to 50
    // takes hold after the next buffer and raises the restart flag, which TakeAveragingRestart
    // reports once and then clears.
    for (int request : {0, 200000000, 10}) {
        live.averagesRequest = request;
        engine->Capture().SetLive(live);
        deliver(numbered(0, 4));
        EXPECT_EQ(engine->Capture().Averages(), 10);
        EXPECT_FALSE(engine->Capture().TakeAveragingRestart()) << request;
    }
    live.averagesRequest = 50;
    engine->Capture().SetLive(live);
    deliver(numbered(0, 4));
    EXPECT_EQ(engine->Capture().Averages(), 50);
    EXPECT_TRUE(engine->Capture().TakeAveragingRestart());
    EXPECT_FALSE(engine->Capture().TakeAveragingRestart());
}

// ignoredLeadingBuffers are dropped before appending; SequenceComplete turns true once
// sequenceBuffers buffers, the dropped ones included, have arrived.
DuplexStreamParams duplexParams(int frames, int ignored, int sequenceBuffers) {
    DuplexStreamParams params;
    params.framesPerBuffer = frames;
    params.capture.fftSize = 65536;
    params.capture.ignoredLeadingBuffers = ignored;
    params.capture.sequenceBuffers = sequenceBuffers;
    return params;
}

TEST_F(InputCaptureTest, DuplexAppendEndsWithItsSequence) {
    ASSERT_TRUE(engine->StartDuplex(duplexParams(4, 1, 9)).Ok());
    std::vector<float> out(4);
    for (int b = 0; b < 12; ++b) {
        const std::vector<float> in = numbered(b, 4);
        ASSERT_TRUE(fake->deliverDuplex(in.data(), out.data(), 4));
        // True from the ninth buffer (b = 8) through b = 11.
        EXPECT_EQ(engine->SequenceComplete(), b + 1 >= 9) << b;
    }
    EXPECT_EQ(engine->Capture().DuplexBufferCount(), 12);
    // The first buffer is dropped; buffers 2 to 9 make the frame; later ones
    // only count, whether or not anyone has looked at the frame meanwhile.
    ASSERT_EQ(engine->Capture().DuplexFramesPublished(), 32u);
    // Frame A holds left samples only: a[0] = 101 is buffer 1's first, a[31] = 804 is buffer 8's
    // fourth (100 × 8 + 4), and a[32] was never written.
    const auto a = engine->Capture().DuplexFrameA();
    EXPECT_EQ(a[0], 101);
    EXPECT_EQ(a[31], 804);
    EXPECT_EQ(a[32], 0);
    engine->StopInput();
    // Stopping the input clears the sequence-complete flag.
    EXPECT_FALSE(engine->SequenceComplete());
}

TEST_F(InputCaptureTest, DuplexSelections) {
    constexpr auto kImpedance = CaptureTarget::kImpedance, kAnalyzer = CaptureTarget::kAnalyzer;
    struct Case {
        CaptureTarget target;
        int analyzerInput;
        std::vector<double> a, b;
    };
    // Frames (1, -1), (2, -2), (3, -3) with the right channel taken one frame
    // later for the difference and sum, and the frame's own at the buffer end.
    const Case cases[] = {
        {kAnalyzer, 1, {1, 2, 3}, {0, 0, 0}}, {kAnalyzer, 2, {-1, -2, -3}, {0, 0, 0}},
        {kAnalyzer, 4, {3, 5, 6}, {0, 0, 0}}, {kAnalyzer, 5, {-1, -1, 0}, {0, 0, 0}},
        {kAnalyzer, 3, {0, 0, 0}, {0, 0, 0}}, {kImpedance, 1, {1, 2, 3}, {-1, -2, -3}},
    };
    // Worked for input 4: 1 - (-2) = 3, 2 - (-3) = 5, and at the buffer end 3 - (-3) = 6. Input 5
    // gives 1 + (-2) = -1, then -1, then 0.
    for (const Case& c : cases) {
        const bool impedance = c.target == kImpedance;
        SCOPED_TRACE(testing::Message() << (impedance ? "impedance" : "analyzer") << ", input " << c.analyzerInput);
        LiveCaptureSettings live;
        live.target = c.target;
        live.analyzerInput = c.analyzerInput;
        engine->Capture().SetLive(live);
        DuplexStreamParams params = duplexParams(3, 0, 11);
        // Only with the impedance sequence on are frame B and ImpedanceBufferCount written; A then
        // takes the left samples and B the right.
        params.capture.impedanceSequence = impedance;
        ASSERT_TRUE(engine->StartDuplex(params).Ok());
        const std::vector<float> in = stereo({{1, -1}, {2, -2}, {3, -3}});
        std::vector<float> out(3);
        ASSERT_TRUE(fake->deliverDuplex(in.data(), out.data(), 3));
        // Three frames are published even for input 3, which fills them with zeros instead of
        // skipping the buffer as the input-only capture does.
        EXPECT_EQ(engine->Capture().DuplexFramesPublished(), 3u);
        const auto a = engine->Capture().DuplexFrameA();
        const auto b = engine->Capture().DuplexFrameB();
        EXPECT_EQ(std::vector<double>(a.begin(), a.begin() + 3), c.a);
        EXPECT_EQ(std::vector<double>(b.begin(), b.begin() + 3), c.b);
        EXPECT_EQ(engine->Capture().ImpedanceBufferCount(), impedance ? 1 : 0);
        engine->StopInput();
    }
}

TEST_F(InputCaptureTest, StopClearsTheRingTailOnRequest) {
    const auto ring = engine->Capture().Ring().Elements();
    std::fill(ring.begin(), ring.end(), 1.0);
    // Zeroes elements 2000 up to kAnalysisFrameSize - 1, leaving element 1999 and everything from
    // kAnalysisFrameSize on untouched.
    engine->Capture().ClearRingTail(2000);
    EXPECT_EQ(ring[1999], 1.0);
    EXPECT_EQ(std::accumulate(ring.begin() + 2000, ring.begin() + kAnalysisFrameSize, 0.0), 0.0);
    EXPECT_EQ(ring[kAnalysisFrameSize], 1.0);
}

}  // namespace
}  // namespace engine
