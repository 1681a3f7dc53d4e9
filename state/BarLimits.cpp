/*
 * Decides whether a limit value may stand against the opposite limit, and steps a list's spin
 * button by that rule.
 */
#include "state/BarLimits.h"

namespace appstate {

bool LimitAccepted(LimitSide side, double value, double other) {
    switch (side) {
        case LimitSide::Upper:
            return value > other;
        case LimitSide::Lower:
            return value < other;
        case LimitSide::Scale:
            return value > 0;
    }
    // Each of the three sides returns above; this return only gives the function a value on every
    // path.
    return false;
}

int LimitList::ItemOf(double value, int fallback) const {
    for (int i = 0; i < m_count; ++i)
        if (Value(i) == value) return i;
    return fallback;
}

SpinStep StepLimitList(const LimitList& list, int item, int delta, double other) {
    const bool up = delta <= 0;
    // No valid selection starts from item 0, or from the last item of a lower list: the
    // low-frequency list of 11 items starts at item 10.
    if (item < 0 || item >= list.Count()) item = list.Side() == LimitSide::Lower ? list.Count() - 1 : 0;
    const int next = up ? item - 1 : item + 1;
    if (next < 0 || next >= list.Count()) return {item, false};
    // Moving away from the opposite limit needs no check: it stays where it was.
    const bool away = (list.Side() == LimitSide::Upper && up) || (list.Side() == LimitSide::Lower && !up);
    // E.g. the lower level list at -20 dB with the upper at 0: the down arrow stores -30
    // unchecked; the up arrow stores -10 only because -10 < 0.
    if (away || list.Side() == LimitSide::Scale || LimitAccepted(list.Side(), list.Value(next), other))
        return {next, true};
    return {item, false};
}

}  // namespace appstate
