// Samples that are not numbers (a faulty driver or plug-in upstream): the
// capture takes each as silence wherever it goes - ring, sliding frame, sweep
// frames - counts it, and marks the results that took it in.

#include "FakeEngineFixture.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using DamagedInputTest = FakeEngineTest;

bool AllFinite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

TEST_F(DamagedInputTest, EverySelectionTakesThemAsSilenceAndTheyAreCounted) {
    struct Case {
        int analyzerInput;
        std::vector<double> frame;  // frames (NaN, 0.25), (1, inf), (-inf, NaN), (0.5, -0.5)
    };
    const Case cases[] = {
        {kInputLeft, {0, 1, 0, 0.5}},
        {kInputRight, {0.25, 0, 0, -0.5}},
        {kInputDifference, {-0.25, 1, 0, 1}},
        {kInputSum, {0.25, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.analyzerInput);
        LiveCaptureSettings live;
        live.analyzerInput = c.analyzerInput;
        live.captureLength = 16;
        engine->Capture().SetLive(live);
        ASSERT_TRUE(engine->StartInput(inputParams(4, 4)).Ok());
        deliver(stereo({{kNaN, 0.25f}, {1, kInf}, {-kInf, kNaN}, {0.5f, -0.5f}}));
        EXPECT_EQ(engine->Capture().DamagedSamples(), 4u);
        const auto frame = engine->Capture().AcquireFrame();
        EXPECT_EQ(std::vector<double>(frame.begin(), frame.begin() + 4), c.frame);
        EXPECT_EQ(engine->Capture().AcquiredFrameFlaws(), kDamagedInput);
        engine->StopInput();
        const auto ring = engine->Capture().Ring().Elements();
        EXPECT_EQ(std::vector<double>(ring.begin() + 2, ring.begin() + 10),
                  (std::vector<double>{0, 0.25, 1, 0, 0, 0, 0.5, -0.5}));
    }
    ASSERT_TRUE(engine->StartInput(inputParams(4, 4)).Ok());
    EXPECT_EQ(engine->Capture().DamagedSamples(), 0u) << "counted from the stream's start";
}

TEST_F(DamagedInputTest, AFrameIsMarkedWhileADamagedBufferIsInIt) {
    // Four sliding blocks: the second buffer is damaged, the fourth also lost.
    ASSERT_TRUE(engine->StartInput(inputParams(8, 2)).Ok());
    const std::vector<unsigned> expected = {
        0, kDamagedInput, kDamagedInput, kDamagedInput | kLostInput, kDamagedInput | kLostInput, kLostInput, kLostInput,
        0};
    for (size_t b = 0; b < expected.size(); ++b) {
        const float first = b == 1 ? kNaN : 0.5f;
        const std::vector<float> in = stereo({{first, 0.5f}, {0.5f, 0.5f}});
        ASSERT_TRUE(fake->deliverInput(in.data(), 2, b == 3 ? kInputOverflow : 0u));
        bool fresh = false;
        const auto frame = engine->Capture().AcquireFrame(&fresh);
        ASSERT_TRUE(fresh);
        EXPECT_TRUE(AllFinite(frame.first(8)));
        EXPECT_EQ(engine->Capture().AcquiredFrameFlaws(), expected[b]) << "buffer " << b;
    }
    EXPECT_EQ(engine->Capture().DamagedSamples(), 1u);

    // A new stream's frames carry no mark of the last stream's flawed buffers.
    const std::vector<float> flawed = stereo({{kNaN, 0.5f}, {0.5f, 0.5f}}),
                             clean = stereo({{0.5f, 0.5f}, {0.5f, 0.5f}});
    ASSERT_TRUE(fake->deliverInput(flawed.data(), 2, kInputOverflow));
    engine->StopInput();
    ASSERT_TRUE(engine->StartInput(inputParams(8, 2)).Ok());
    ASSERT_TRUE(fake->deliverInput(clean.data(), 2));
    bool fresh = false;
    engine->Capture().AcquireFrame(&fresh);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(engine->Capture().AcquiredFrameFlaws(), 0u);
}

// The impedance sweep takes channels A and B apart, a quick sweep its input
// selection; the scope's ring takes both channels of every buffer taken in.
TEST_F(DamagedInputTest, ASweepTakesThemAsSilenceAndIsMarked) {
    const struct {
        CaptureTarget target;
        std::vector<double> a, b;  // the first four frames; b empty: not written
    } cases[] = {
        {CaptureTarget::kImpedance, {0, 0.25, 1, 1}, {0.5, 0, 1, 1}},
        {CaptureTarget::kAnalyzer, {0, 0.25, 0, 0}, {}},  // left minus the next frame's right in the buffer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << int(c.target));
        LiveCaptureSettings live;
        live.target = c.target;
        live.analyzerInput = kInputDifference;
        engine->Capture().SetLive(live);
        DuplexStreamParams params;
        params.framesPerBuffer = 2;
        params.capture.ignoredLeadingBuffers = 1;
        params.capture.sequenceBuffers = 3;
        ASSERT_TRUE(engine->StartDuplex(params).Ok());
        std::vector<float> out(2);
        // The ignored first buffer's damage goes nowhere; the second's is taken in.
        for (const std::vector<float>& in :
             {stereo({{kNaN, kNaN}, {1, 1}}), stereo({{kInf, 0.5f}, {0.25f, -kInf}}), stereo({{1, 1}, {1, 1}})})
            ASSERT_TRUE(fake->deliverDuplex(in.data(), out.data(), 2));
        EXPECT_EQ(engine->Capture().DamagedSamples(), 2u);
        EXPECT_EQ(engine->Capture().SequenceFlaws(), kDamagedInput);
        const auto a = engine->Capture().DuplexFrameA(), b = engine->Capture().DuplexFrameB();
        EXPECT_EQ(std::vector<double>(a.begin(), a.begin() + 4), c.a);
        if (!c.b.empty()) EXPECT_EQ(std::vector<double>(b.begin(), b.begin() + 4), c.b);
        engine->StopInput();
        const auto ring = engine->Capture().Ring().Elements();
        EXPECT_EQ(std::vector<double>(ring.begin(), ring.begin() + 8),
                  (std::vector<double>{0, 0.5, 0.25, 0, 1, 1, 1, 1}));
    }

    // Damage after the sweep's end: counted from the stream's start, not marked on the sweep.
    DuplexStreamParams params;
    params.framesPerBuffer = 2;
    params.capture.sequenceBuffers = 1;
    ASSERT_TRUE(engine->StartDuplex(params).Ok());
    std::vector<float> out(2);
    for (const std::vector<float>& in : {stereo({{1, 1}, {1, 1}}), stereo({{kNaN, 1}, {1, 1}})})
        ASSERT_TRUE(fake->deliverDuplex(in.data(), out.data(), 2));
    EXPECT_EQ(engine->Capture().DamagedSamples(), 1u);
    EXPECT_EQ(engine->Capture().SequenceFlaws(), 0u);
    engine->StopInput();
}

}  // namespace
}  // namespace engine
