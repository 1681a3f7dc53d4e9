#pragma once
// The value lists behind the bars' level, frequency and range lists, and the
// rules that keep each upper limit above its lower one. The lists, their spin
// buttons and the view's limit commands all decide through these, so a limit
// is accepted or refused the same way wherever the user sets it.

#include <array>
#include <span>

#include "engine/impedance/ImpedanceRange.h"

namespace appstate {

// Values of the list items, index 0 first.
inline constexpr std::array<double, 19> kDbSteps{20,  10,  0,    -10,  -20,  -30,  -40,  -50,  -60, -70,
                                                 -80, -90, -100, -110, -120, -130, -140, -150, -160};
inline constexpr std::array<double, 12> kRtaFreqSteps{50000, 20000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10};
inline constexpr std::array<double, 14> kZFreqSteps{20000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1};
// The impedance full scales are the engine's, whose auto-range picks among them.
inline constexpr const auto& kZRangeSteps = engine::kZRangeSteps;

// The values of the FFT Length and RTA Resolution lists, index 0 first.
inline constexpr std::array<int, 5> kFftLengths{4096, 8192, 16384, 32768, 65536};
inline constexpr std::array<int, 5> kBarsPerOctaveItems{1, 3, 6, 12, 24};

// The item of `value` among `values`, or -1 (no selection).
template <std::size_t N>
constexpr int ItemOfValue(const std::array<int, N>& values, int value) {
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == value) return static_cast<int>(i);
    return -1;
}

// Whether a list sets the upper or the lower end of a range, or a full scale
// that needs only to be positive.
enum class LimitSide { Upper, Lower, Scale };

// An upper limit must stay above the lower one, a lower limit below the
// upper one, a scale above 0; `other` is the opposite limit in force.
bool LimitAccepted(LimitSide side, double value, double other);

// One list: `count` items whose values start at `first` in a step table.
class LimitList {
public:
    template <std::size_t N>
    constexpr LimitList(LimitSide side, const std::array<double, N>& steps, int first, int count)
        : m_side(side), m_steps(steps.data() + first), m_count(count) {}

    LimitSide Side() const { return m_side; }
    int Count() const { return m_count; }
    double Value(int item) const { return m_steps[item]; }
    // The item whose value equals `value` exactly, else `fallback`.
    int ItemOf(double value, int fallback) const;

private:
    LimitSide m_side;
    const double* m_steps;
    int m_count;
};

// The lists of the analyzer and FFT bars (upper and lower level, high and
// low frequency) and of the impedance bar (range, high and low frequency).
inline constexpr LimitList kUpperDbList{LimitSide::Upper, kDbSteps, 0, 18};
inline constexpr LimitList kLowerDbList{LimitSide::Lower, kDbSteps, 1, 18};
inline constexpr LimitList kHighFreqList{LimitSide::Upper, kRtaFreqSteps, 0, 10};
inline constexpr LimitList kLowFreqList{LimitSide::Lower, kRtaFreqSteps, 1, 11};
inline constexpr LimitList kZRangeList{LimitSide::Scale, kZRangeSteps, 0, 25};
inline constexpr LimitList kZHighFreqList{LimitSide::Upper, kZFreqSteps, 0, 11};
inline constexpr LimitList kZLowFreqList{LimitSide::Lower, kZFreqSteps, 1, 13};

// A step of a list's spin button from item `item` (-1: none selected; the
// spin then starts from the first item, or from the last for a lower limit).
// `delta` of 0 or less is the up arrow (to the larger value, one item
// towards index 0). `item` is what the list shows afterwards; `store` says
// whether the setting takes its value. A step past either end, or one that
// would bring a limit to or across the opposite one, stores nothing.
struct SpinStep {
    int item = -1;
    bool store = false;
};
SpinStep StepLimitList(const LimitList& list, int item, int delta, double other);

}  // namespace appstate
