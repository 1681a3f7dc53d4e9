/*
 * Computes the oscilloscope's capture length, trigger index and per-channel DC offset from the
 * interleaved ring. ScopeCaptureFor gives the margin that FindScopeTrigger searches within, and
 * ScopeTriggerStep gives its sample spacing. UpdateScopeDc folds each frame's channel means into a
 * ScopeDc that the caller keeps between calls.
 */
#include "engine/dsp/ScopeSignal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int kMostDcFrames = 100;
constexpr int kFewestDcValues = 4096;
constexpr int kMostDcValues = 131072;

// A running estimate that went wrong (a damaged setting, a clipped input)
// starts again rather than pulling the trace off the screen.
double Sane(double estimate) { return std::isfinite(estimate) && std::abs(estimate) <= 1.0 ? estimate : 0.0; }

}  // namespace

ScopeCapture ScopeCaptureFor(double msPerDiv, int sampleRate, int channels, bool testSystem) {
    if (!(msPerDiv > 0) || sampleRate <= 0 || channels <= 0) return {};
    // Never more than the ring can hold, whatever a settings file says.
    constexpr double kMostScreen = 1 << 19;
    const int raw = static_cast<int>(std::min(msPerDiv / 100 * sampleRate * channels, kMostScreen));
    // msPerDiv / 100 is ten divisions in seconds. The result is then forced to an even count of
    // whole left/right pairs: 1 ms/div at 48000 Hz stereo gives raw 960 and c 960, and raw 961
    // also gives 960.
    const int c = 2 * static_cast<int>((raw + 0.5) * 0.5);
    // Above 100 ms/div the margin stays a twentieth of the screen. Faster time bases search more
    // screens, up to 32 at 0.5 ms/div or less.
    int margin = c / 20;
    if (msPerDiv <= 0.5)
        margin = (testSystem ? 16 : 32) * c;
    else if (msPerDiv <= 1)
        margin = (testSystem ? 8 : 16) * c;
    else if (msPerDiv <= 2)
        margin = (testSystem ? 4 : 8) * c;
    else if (msPerDiv <= 5)
        margin = 2 * c;
    else if (msPerDiv <= 20)
        margin = c;
    else if (msPerDiv <= 50)
        margin = c / 4;
    else if (msPerDiv <= 100)
        margin = c / 10;
    return {c, margin};
}

int ScopeTriggerStep(double msPerDiv) {
    const int step = msPerDiv > 0 ? static_cast<int>(5 * std::pow(msPerDiv, 0.25)) : 0;
    // At 1 ms/div, 5 x 1 = 5 rounds down to 4; at 16 ms/div, 5 x 2 = 10 stays 10.
    return std::max(2, step) / 2 * 2;
}

int FindScopeTrigger(std::span<const double> ring, const TriggerSearch& search) {
    const double volts = search.voltsPerDiv;
    // With the slider at 0 the level is 0.02 x volts/div.
    const double level = (search.triggerPos + 4) / 200 * volts;
    const long s = std::max(search.step, 1);
    // end keeps the furthest read, a[7 * s], inside the ring. When end is at or below the start,
    // nothing is tested and 0 is returned.
    const long end = std::min<long>(search.margin, static_cast<long>(ring.size()) - 7 * s);
    // A steep edge may rise past the whole window between two tests: crossing
    // the level since the previous test counts as well.
    double previous = std::numeric_limits<double>::infinity();
    // Steps of 2 stay on one channel. Starting at 2 or 3 means a found edge is never 0, the
    // not-found value.
    for (long i = search.onRight ? 3 : 2; i < end; i += 2) {
        const double* a = ring.data() + i;
        double before, after;
        // The before and after averages overlap in a[3 * s], and also in a[4 * s] at the slowest
        // bases.
        if (search.msPerDiv < 0.2) {
            before = a[0];
            after = a[s];
        } else if (search.msPerDiv <= 2) {
            before = (a[0] + a[s] + a[2 * s] + a[3 * s]) / 4;
            after = (a[3 * s] + a[4 * s] + a[5 * s] + a[6 * s]) / 4;
        } else {
            before = (a[0] + a[s] + a[2 * s] + a[3 * s] + a[4 * s]) / 5;
            after = (a[3 * s] + a[4 * s] + a[5 * s] + a[6 * s] + a[7 * s]) / 5;
        }
        const bool inWindow = before >= level && before <= level + volts / 50;
        const bool crossed = previous < level && before >= level;
        if (after - before > 0 && (inWindow || crossed)) return static_cast<int>(i);
        previous = before;
    }
    return 0;
}

bool UpdateScopeDc(std::span<const double> ring, double msPerDiv, int channels, int captureIndex, ScopeDc& dc) {
    dc.left = Sane(dc.left);
    dc.right = Sane(dc.right);
    // At 1 ms/div this is 1 / 0.05 x 2048 = 40960 values.
    int n = std::clamp(static_cast<int>(std::min(msPerDiv / 0.05 * 2048, double(kMostDcValues))), kFewestDcValues,
                       kMostDcValues);
    if (captureIndex > 0 && captureIndex < n) n = captureIndex - 2;
    n = std::min<long>(n, static_cast<long>(ring.size()) - 1);
    if (n < kFewestDcValues || channels <= 0) return false;

    double sumLeft = 0, sumRight = 0;
    int count = 0;
    // n <= ring.size() - 1 keeps ring[k + 1] inside the ring.
    for (int k = 0; k < n; k += channels, ++count) {
        sumLeft += ring[k];
        sumRight += ring[k + 1];
    }
    // The first frame after a start takes its own mean.
    const int frames = std::max(dc.count, 1);
    // With count 3 the new estimate is (mean + 2 x old) / 3. Once count reaches 100, each frame
    // weighs 1/100.
    dc.left = Sane((sumLeft / count + (frames - 1) * dc.left) / frames);
    dc.right = Sane((sumRight / count + (frames - 1) * dc.right) / frames);
    dc.count = std::min(dc.count + 1, kMostDcFrames);
    return true;
}

}  // namespace engine
