#pragma once
// The impedance display at 800 x 600, 1 Hz to 20 kHz, 50 ohm full scale,
// scheme Black, with the plot arithmetic the tests check against:
//   plot left 34, right 764, top 2, bottom 585; 10 ohm divisions;
//   K = 730 / log10 20000 = 169.73 px/decade, X0 = 34 (1 Hz at the left side);
//   grid columns at trunc(34 + K d + 0.5): 10 Hz 204, 100 Hz 373, 1 kHz 543, 10 kHz 713;
//   y = 585 - 11.66 Z: 20 ohm at 351.8, drawn on row 351;
//   major rows at 2 + i * 583 / 10 (60, 118, ..., 351), minor rows at 2 + i * 583 / 50;
//   the phase band of mode 1 (10 divisions): 0 rad on row 118, -1 rad on row 155.

#include <algorithm>

#include "tests/view/ViewFixture.h"

namespace viewtest {

constexpr int kZFreeColumn = 300;  // between the 30 Hz (285) and 40 Hz (306) columns
constexpr int kZFreeRow = 300;     // between the minor rows 293 and 305
constexpr int kRow20Ohm = 351;
constexpr int kPhaseRowZero = 118, kPhaseRowMinusOne = 155;

struct ImpedanceWorld : ViewWorld {
    ImpedanceWorld() {
        app->m_displayMode = kImpedanceDisplay;
        app->m_zMinFreq = 1;
        app->m_zMaxFreq = 20000;
        app->m_maxZ = 50;
        app->m_showPhase = 0;
        app->m_zPhasePlotMode = 1;
        Fill(Z(0), 20, 0);
    }
    // An impedance record with data, shown, measured at 48 kHz with N = 65536.
    CDocZ& Z(int slot) {
        CDocZ& z = doc->m_z[slot];
        z.m_hasData = z.m_visible = 1;
        z.m_fftSize = 65536;
        z.m_binWidth = 48000.0 / 65536;
        return z;
    }
    // |Z| and phase the same in every bin below N/2.
    static void Fill(CDocZ& z, double ohms, double radians) {
        std::fill_n(z.m_magnitude.begin(), 32768, ohms);
        std::fill_n(z.m_phase.begin(), 32768, radians);
    }
    void Click(int x, int y) { view.OnMouseDown(platform::MouseButton::Left, {x, y}, {}); }
};

}  // namespace viewtest
