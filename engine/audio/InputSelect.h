#pragma once

namespace engine {

// Channel selections of the oscilloscope and the analyzer. The numbers are what
// the settings and project files hold.
enum InputSelect : int { kInputLeft = 1, kInputRight = 2, kInputBoth = 3, kInputDifference = 4, kInputSum = 5 };

}  // namespace engine
