#pragma once

#include <span>

namespace engine {

// Whether channel B carried the whole sweep.
//
// Channel B is the generator itself, taken before the reference resistor:
// whatever the device under test, its spectrum is the played sweep's up to
// one gain (the levels of the output and of the input). A contact of the jig
// that opens during the sweep silences B while it is open, and the log sweep
// plays each frequency at its own moment, so B falls away over the band swept
// meanwhile; there both channels carry only noise, and their ratio is no
// impedance.
//
// B's energy is compared with the sweep's known spectrum (the sweep reference
// of BuildSweepReference, which is that spectrum tilted by +3 dB per octave:
// known_i^2 = ref_i^2 / i) in bands of 1/6 octave, at least 8 bins each, over
// the measured band: from 20 Hz (below, the interface's coupling capacitors
// may roll B off by tens of dB, as they do A) and the first bin where the
// reference has risen to half its level (the sweep's fade-in lies below) up to
// 20 kHz, the top of the impedance display, and no higher than 0.45 R, where
// the converters' own filters begin. A band whose ratio lies more than
// kLostContactMarginDb below the strongest band's is lost.
//
// The margin: on a sound jig B follows the sweep to within a dB or two over
// the band whatever the device, an interface's response included, and noise
// only adds energy (it lifts the weak top bands, and with them the strongest:
// noise 10 dB below the sweep's peak leaves the others 9 dB below it). Where
// the contact was open for a tenth of a second or more, from some 60 Hz up,
// the bands swept meanwhile lie 20 to 45 dB below (lower down the sweep
// passes an octave within a period or two, and a loss there smears over the
// bands about it). 20 dB sits between: a band that low has lost 99 % of its
// sweep's energy, so its reading stands on a hundredth of the signal the rest
// of the curve has. Shorter interruptions spread over several bands and dip
// them by a few dB, which the curve bears.
inline constexpr double kLostContactMarginDb = 20.0;

struct ReferenceContact {
    bool lost = false;
    double fromHz = 0, toHz = 0;  // when lost: from the lowest lost band's lower edge to the highest's upper edge
};

// transformB: channel B transformed by RealFft over N points (half-complex,
// N values). reference: the sweep reference at this N (N/2 values). Nothing
// is lost when the reference is shorter, N is below 64 or the rate is not
// positive.
ReferenceContact CheckReferenceContact(std::span<const double> transformB, std::span<const double> reference,
                                       int fftSize, double sampleRate);

}  // namespace engine
