#pragma once

#include "engine/dsp/BandLevels.h"

#include <span>

namespace engine {

// The band computation run backwards: reshapes a spectrum so that BandLevels
// gives chosen levels at one resolution. The RTA import and the curve files
// use it to turn a curve into bins whose bands read back as the curve.
//
// The spectrum comes in with the shape wanted between the band centres (a
// curve's own level at every bin) and is changed band by band:
// - A band of two bins or more keeps its shape, scaled to the band's power.
// - A band narrower than two bins reads the product of its bin and the next
//   band's first bin (that bin squared when it holds none), so such bands
//   chain. A chain meets its bands in the least squares of their errors in
//   dB: exactly when they agree, as the levels of any spectrum do. What they
//   leave free follows the shape; a chain that runs into a wide band takes
//   that band's first bin as the band's scale gives it.
// Every band comes back exactly, except bands beyond the spectrum, levels
// below what the power floor lets a band read, and bands narrower than a bin
// whose levels no spectrum can give (neighbours that share a bin but ask for
// different levels).
//
// `levels`: one per band value of `block` (dB); `spectrum`: bins 0..N/2-1 of
// the input's N at its bin width and rate. False, changing nothing, when
// those are unusable or the spans too short.
bool FitSpectrumToBandLevels(const BandLevelInput& input, const BandBlock& block, std::span<const double> levels,
                             std::span<double> spectrum);

}  // namespace engine
