#pragma once
// The display modes. The numbers are what the settings and project files hold.

enum DisplayMode : int {
    kScopeDisplay = 1,
    kFftDisplay = 2,
    kRtaDisplay = 3,
    kImpedanceDisplay = 4,
    kArraySimDisplay = 7,
};
