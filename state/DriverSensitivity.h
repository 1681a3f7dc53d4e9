#pragma once
// The driver editor's sensitivity group: the reference efficiency n(0) in per
// cent, the SPL at 1 W/1 m and the SPL at 2.83 V, kept in step as one of them
// is typed (engine/loudspeaker/DriverUnits.h gives the relations). n(0) is
// held at 100 % and the SPL at 1 W at the 112.1 dB that efficiency gives.

namespace appstate {

struct Sensitivity {
    double n0 = 0;  // per cent
    double spl1W = 0;
    double spl283V = 0;
};

// After n(0) was typed: the SPLs follow (the 2.83 V one only while R(e) > 0).
// An efficiency at or below 0 has no logarithm: nothing but the limit changes then.
void EfficiencyTyped(Sensitivity& s, double re);
// After the SPL at 1 W/1 m was typed: the SPL at 2.83 V (while R(e) > 0) and n(0).
void Spl1WTyped(Sensitivity& s, double re);
// After the SPL at 2.83 V was typed: the SPL at 1 W and n(0), while R(e) > 0.
void Spl283VTyped(Sensitivity& s, double re);

}  // namespace appstate
