#pragma once
// Relative Mode: the spectrum shown relative to the averaged spectrum of the
// moment it was switched on.

class CApp;

namespace shell {

// Switching on takes the view's averaged spectrum, normalised by its mean
// between rate/512 and rate/128 Hz worth of bins, as the reference and
// divides the averaged spectrum by it; a reference of mean 0 (nothing
// measured) leaves the mode off. Switching off multiplies it back. Nothing
// happens while a measurement sequence runs.
void ToggleRelativeMode(CApp& app);

}  // namespace shell
