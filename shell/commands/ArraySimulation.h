#pragma once
// The array-simulation bar's values and the simulation it runs: a line of
// identical drivers computed into the Workbench's 1/24-octave curve, which the
// spectrum plot of the array-simulation display draws.

#include "resources/Commands.h"

class CAppDoc;
class CAppState;

namespace platform {
class DataExchange;
class DialogBar;
}  // namespace platform

class CArraySimDlg {
public:
    // Above this many drivers the simulation runs off the UI thread with a
    // progress window (about 50 ms of work at 500 drivers).
    static constexpr int kDriversComputedInPlace = 500;

    CArraySimDlg(CAppState& app, CAppDoc* doc, platform::DialogBar& bar, resources::Edition edition);

    void DoDataExchange(platform::DataExchange& dx);
    // Shows the values in the bar, or takes them from it; a value that is no
    // number or out of its range is refused with a message and then no value
    // changes.
    bool UpdateData(bool save);
    // Computes the curve into the Workbench's 1/24-octave block; false when
    // the user cancelled a long run (the curve then stays as it was).
    bool SimulateArray();

    CAppState* m_pApp;
    CAppDoc* m_pDoc;
    double m_spl = 80.0;                                 // dB at 1 W/1 m, one driver
    double m_radius = 0.0325;                            // m, the piston radius
    double m_spacing = 0.0225;                           // m, between neighbouring drivers
    double m_xOffset = 0, m_yOffset = 0, m_zOffset = 0;  // m, the first driver
    int m_driverCount = 1;
    double m_distance = 1.0;       // m, listening position z
    double m_height = 0;           // m, listening position y
    double m_horizontalShift = 0;  // m, listening position x

private:
    platform::DialogBar* m_bar;
    resources::Edition m_edition;
};
