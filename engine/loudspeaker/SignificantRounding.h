#pragma once
// Rounding chains of the loudspeaker procedures: five significant digits
// first, then fewer for each bound the value falls below, so that small
// values do not show more digits than the measurement carries.

#include <initializer_list>

namespace engine {

struct FinerRounding {
    double m_below;             // applies to values below this bound...
    double (*m_round)(double);  // ...as left by the steps before it
};

double RoundStepwise(double value, std::initializer_list<FinerRounding> finer);

// Q values and inductances of a free-air run: 4 digits below 10, 3 below 1, 2 below 0.1.
double RoundQ(double value);

// R(e) and the capacitor meter: 4 digits below 1, 3 below 0.1, 2 below 0.01.
double RoundSmallReading(double value);

// The V(as) methods' small values: 3 digits below 0.1, else 4 (no 5-digit step first).
double RoundSmallTo3(double value);

}  // namespace engine
