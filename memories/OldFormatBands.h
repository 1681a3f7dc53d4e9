#pragma once
// Band levels of a record stored in the old format, which carried the
// averaged magnitude spectrum per FFT bin instead of band levels.

#include "memories/RtaRecord.h"

namespace memories {

// Computes the band levels of all five resolutions from `spectrum` (one
// magnitude per FFT bin, `count` values) measured with `fftSize` points at
// `sampleRate` Hz and `binWidth` Hz per bin, as the analyzer does without
// peak hold. Bands that start beyond the spectrum get no value.
void BandLevelsFromSpectrum(const double* spectrum, int count, int fftSize, int sampleRate, double binWidth,
                            CDocRTA::BandArray& level, CDocRTA::BandArray& liveLevel);

}  // namespace memories
