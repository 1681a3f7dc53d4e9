#pragma once
// The impedance display's frequency limits follow a measured resonance: with
// auto-ranging on, a resonance below the low limit steps the low-frequency
// list down, and one above the high limit steps the high-frequency list up,
// item by item, until the resonance is in view. Stepping stops at the end of
// its list.

namespace appstate {

struct ZFrequencyLimits {
    double minFreq = 0, maxFreq = 0;  // Hz: m_zMinFreq and m_zMaxFreq
    int lowItem = -1, highItem = -1;  // the items the two lists show; -1 (or past the end): none
};

// The limits after a resonance at `fs` Hz; unchanged when `fs` is not above 0.
// A low limit below 1 Hz becomes 1 Hz first. Each limit stepped takes the
// value of the item it reached, and its list shows that item only when the
// limit stays on its side of the other one.
ZFrequencyLimits FollowResonance(double fs, ZFrequencyLimits limits);

}  // namespace appstate
