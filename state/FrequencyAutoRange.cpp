#include "state/FrequencyAutoRange.h"

#include "state/BarLimits.h"

namespace appstate {

ZFrequencyLimits FollowResonance(double fs, ZFrequencyLimits limits) {
    if (!(fs > 0)) return limits;
    if (limits.minFreq < 1) limits.minFreq = 1;

    // The low list's items fall in value as their index grows; with none shown
    // the steps start above the first.
    if (fs < limits.minFreq) {
        const LimitList& list = kZLowFreqList;
        int item = limits.lowItem >= 0 && limits.lowItem < list.Count() ? limits.lowItem : -1;
        while (limits.minFreq > fs && item < list.Count() - 1) limits.minFreq = list.Value(++item);
        if (item >= 0 && limits.minFreq < limits.maxFreq) limits.lowItem = item;
    }
    // The high list steps up towards index 0; with none shown the steps start below the last.
    if (fs > limits.maxFreq) {
        const LimitList& list = kZHighFreqList;
        int item = limits.highItem >= 0 && limits.highItem < list.Count() ? limits.highItem : list.Count();
        while (limits.maxFreq < fs && item > 0) limits.maxFreq = list.Value(--item);
        if (item < list.Count() && limits.maxFreq > limits.minFreq) limits.highItem = item;
    }
    return limits;
}

}  // namespace appstate
