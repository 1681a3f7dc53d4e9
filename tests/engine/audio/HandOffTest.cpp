// The two lock-free hand-offs between the UI thread and the audio thread, each
// driven by a writer thread while the test thread reads: every value the
// writer publishes encodes its publish number, so a reader that got a mix of
// two publishes (a torn frame or settings set) sees values that disagree.

#include "engine/audio/FrameExchange.h"
#include "engine/audio/InputCapture.h"
#include "engine/audio/SnapshotExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace engine {
namespace {

TEST(HandOff, ReaderNeverSeesAHalfWrittenFrame) {
    constexpr int kPublishes = 20000;
    FrameExchange frames(4096);
    std::thread writer([&] {
        for (int k = 1; k <= kPublishes; ++k) {
            const auto back = frames.Back();
            std::fill(back.begin(), back.end(), double(k));
            frames.Publish(unsigned(k % 4));  // every combination of flaws
        }
    });
    int seen = 0, mixed = 0, backwards = 0, wrongTags = 0;
    while (seen < kPublishes) {
        bool fresh = false;
        const auto frame = frames.Acquire(&fresh);
        if (!fresh) continue;
        const double k = frame.front();
        mixed += std::any_of(frame.begin(), frame.end(), [k](double v) { return v != k; });
        wrongTags += frames.AcquiredFlaws() != unsigned(int(k) % 4);
        backwards += k <= seen;
        seen = int(k);
    }
    writer.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(wrongTags, 0);
}

LiveCaptureSettings SettingsNumbered(int k) {
    LiveCaptureSettings live;
    live.target = static_cast<CaptureTarget>(k % 3);
    live.scopeInput = k;
    live.analyzerInput = k;
    live.msPerDiv = k;
    live.captureLength = k;
    live.inputGainOn = k % 2 != 0;
    live.inputGain = float(k);
    live.averagesRequest = k;
    live.interchannelOffset = k;
    return live;
}

bool SameSettings(const LiveCaptureSettings& a, const LiveCaptureSettings& b) {
    return a.target == b.target && a.scopeInput == b.scopeInput && a.analyzerInput == b.analyzerInput &&
           a.msPerDiv == b.msPerDiv && a.captureLength == b.captureLength && a.inputGainOn == b.inputGainOn &&
           a.inputGain == b.inputGain && a.averagesRequest == b.averagesRequest &&
           a.interchannelOffset == b.interchannelOffset;
}

TEST(HandOff, LiveSettingsArriveAsOneWholeSet) {
    constexpr int kPublishes = 500000;
    SnapshotExchange<LiveCaptureSettings> exchange(SettingsNumbered(0));
    std::thread writer([&] {
        for (int k = 1; k <= kPublishes; ++k) exchange.Publish(SettingsNumbered(k));
    });
    int seen = 0, mixed = 0, backwards = 0;
    while (seen < kPublishes) {
        const LiveCaptureSettings& live = exchange.Read();
        const int k = live.captureLength;
        mixed += !SameSettings(live, SettingsNumbered(k));
        backwards += k < seen;
        seen = k;
    }
    writer.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(backwards, 0);
}

}  // namespace
}  // namespace engine
