#pragma once

#include <span>

namespace engine {

// Whether channel B carried the whole sweep, above its noise.
//
// Channel B is the generator itself, taken before the reference resistor:
// whatever the device under test, its spectrum is the played sweep's up to
// one gain (the levels of the output and of the input) and the interface's
// own response. A contact of the jig that opens during the sweep silences B
// while it is open, and the log sweep plays each frequency at its own moment,
// so the sweep goes missing from B over the band swept meanwhile; there both
// channels carry only noise, and their ratio is no impedance.
//
// B's energy is compared with the sweep's known spectrum (the sweep reference
// of BuildSweepReference, which is that spectrum tilted by +3 dB per octave:
// known_i^2 = ref_i^2 / i) in bands of 1/6 octave, at least 8 bins each, over
// the measured band: from 20 Hz and the first bin where the reference has
// risen to half its level (the sweep's fade-in lies below) up to 20 kHz, the
// top of the impedance display, and no higher than 0.45 R, where the
// converters' own filters begin. B's noise is taken from the quietest
// quarter of the capture (ReferenceNoisePerBin: the sweep sounds in less than
// half of it), taken as white, and subtracted from each band: what is left is
// the sweep's part.
//
// A band is lost where its sweep lies more than kLostContactMarginDb below
// the strongest band's (it has lost 99 % of its energy), beyond what an
// interface's coupling capacitors take from both channels alike: two
// first-order high-passes with their corner at up to kSharedRollOffCornerHz
// (about 28 dB at 20 Hz, 11 dB at 60 Hz, 2 dB at 200 Hz). A band where even
// that lowest level would not stand clear of the noise is not judged.
//
// Where the contact was open for a tenth of a second or more, the bands swept
// meanwhile lie 20 to 45 dB below the rest (what is left there is noise and
// the spread of the clicks as the contact opens and closes). From some 100 Hz
// up that is caught; lower down a loss shallower than the margin and the
// roll-off's allowance together passes (there the sweep passes an octave
// within a period or two, and a loss smears over the bands about it), and so
// do interruptions of a few milliseconds, which spread over several bands and
// dip them by a few dB, which the curve bears.
//
// A band whose sweep lies below its noise tells nothing of the contact. Where
// that is so over more than half of the measured band's bands (about half
// its octaves), the sweep is drowned: its curve would be the noise's, and
// the check says so instead of calling it a lost contact.
inline constexpr double kLostContactMarginDb = 20.0;
inline constexpr double kSharedRollOffCornerHz = 100.0;

struct ReferenceContact {
    bool lost = false;        // the sweep went missing over part of the band
    bool belowNoise = false;  // not lost, but the sweep lay below B's noise over most of the band
    // From the lowest band told to the highest's upper edge: the bands lost,
    // or (belowNoise) the bands where the sweep lay below the noise.
    double fromHz = 0, toHz = 0;
};

// B's noise as the energy it puts into each bin of a transform by RealFft
// over all of `samples`: the power at the top of the quietest quarter of the
// capture's blocks (each about its own mean, so a DC offset is no noise)
// over the length. 0 for fewer than 64 samples.
double ReferenceNoisePerBin(std::span<const double> samples);

// transformB: channel B transformed by RealFft over N points (half-complex,
// N values). reference: the sweep reference at this N (N/2 values).
// noisePerBin: ReferenceNoisePerBin of B (0: no noise). Nothing is lost when
// the reference is shorter, N is below 64 or the rate is not positive.
ReferenceContact CheckReferenceContact(std::span<const double> transformB, std::span<const double> reference,
                                       int fftSize, double sampleRate, double noisePerBin = 0);

}  // namespace engine
