#pragma once
// Relative Mode: the spectrum shown relative to the averaged spectrum of the
// moment it was switched on.

class CApp;

namespace shell {

// Switches relative mode over the view's averaged spectrum and reference
// (engine/dsp/RelativeSpectrum.h); a spectrum of mean 0 (nothing measured)
// leaves it off. Nothing happens while a measurement sequence runs.
void ToggleRelativeMode(CApp& app);

}  // namespace shell
