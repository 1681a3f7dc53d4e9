#pragma once
// The unit switches of the loudspeaker-parameters bar: volumes in litres or
// cubic feet, the piston diameter in millimetres or inches, and the SPL at
// 1 W/1 m or at 2.83 V. Records keep both volumes and the diameter in mm.

namespace appstate {

// The other unit of a volume, rounded to 5 significant digits.
double LitersToCuFt(double liters);
double CuFtToLiters(double cuFt);

// A diameter in mm as the bar shows it: mm, or inches to 4 digits.
double DiameterShown(double mm, bool metricUnits);
// A typed diameter (mm, or inches) as the record keeps it in mm.
double DiameterStored(double typed, bool metricUnits);

// The driver's SPL at 1 W/1 m and at 2.83 V, and the switch between them.
struct SplValues {
    double spl1W = 0;
    double spl283V = 0;
};
// Toggles the shown SPL between 2.83 V and 1 W. The one switched to is
// filled from the other (through the power 2.83 V drives into R(e)) only
// when it is still 0, the other is above 0 and R(e) is above 0.
void ToggleSplMode(int& spl283VMode, SplValues& spl, double re);

}  // namespace appstate
