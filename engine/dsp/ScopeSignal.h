#pragma once
// The oscilloscope's signal arithmetic over the capture ring (interleaved
// samples, left at even and right at odd indices): how much of the ring a
// time base uses, the rising-edge trigger search and the running DC estimate
// of each channel. The functions read the ring as given; callers hand them a
// copy taken from the audio thread's published part.

#include <span>

namespace engine {

// Ring values a time base uses: one screen (`screen`) plus the stretch
// searched for a trigger before it (`margin`).
struct ScopeCapture {
    int screen = 0;
    int margin = 0;
    int Length() const { return screen + margin; }
};
// The test-system edition searches half as far at the fastest time bases.
ScopeCapture ScopeCaptureFor(double msPerDiv, int sampleRate, int channels, bool testSystem);

// Spacing of the samples the trigger test compares: 5 x (ms/div)^(1/4),
// at least 2, even.
int ScopeTriggerStep(double msPerDiv);

struct TriggerSearch {
    double msPerDiv = 1;
    double voltsPerDiv = 1;
    double triggerPos = 0;  // the trigger slider, -100..100
    int step = 2;           // ScopeTriggerStep
    bool onRight = false;   // search the right channel (odd indices)
    int margin = 0;         // the search stays below this index
};
// Ring index of the first rising edge through the trigger level: the
// average after it is above the one before, and the one before lies in the
// level's window of V/50 above it or has crossed the level since the previous
// index of the channel. 0 when the margin holds none.
int FindScopeTrigger(std::span<const double> ring, const TriggerSearch& search);

// Running DC estimates of the two channels, averaged over up to 100 frames.
struct ScopeDc {
    double left = 0, right = 0;
    int count = 0;  // frames averaged so far; 0 restarts the average
};
// Adds the mean of the ring's first n values per channel (n from the time
// base, 4096..131072, and never past a capture index above 0) to the running
// estimates. An estimate that is not a finite number in [-1, 1] starts again
// at 0. False when too little of the ring is captured yet (nothing changes).
bool UpdateScopeDc(std::span<const double> ring, double msPerDiv, int channels, int captureIndex, ScopeDc& dc);

}  // namespace engine
