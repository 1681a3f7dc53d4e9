#pragma once
// V(as), C(ms), M(ms), BL, n(0) and the sensitivity of a driver whose free-air
// parameters are known, by one of four methods: a second impedance sweep on a
// closed test box or with a mass added to the cone, or an entered sensitivity
// or moving mass. The procedure checks the inputs before its sweep
// (CheckVasInputs), runs it, fits the second curve with ComputeFreeAirQ and
// hands the fit here; the result is either parameters to store or a message
// to show, and never holds an infinity or a NaN.

#include "engine/loudspeaker/FreeAirParameters.h"

#include <optional>

namespace engine {

enum class VasMethod { TestBox = 1, AddedMass = 2, KnownSpl = 3, KnownMmd = 4 };

// The free-air measurement the methods complete.
struct FreeAirDriver {
    double m_fs = 0;  // Hz
    double m_qes = 0;
    double m_re = 0;  // ohms
};

// The user's entries on the parameters bar.
struct VasInputs {
    double m_pistonDiameterMm = 0;
    double m_boxVolumeCuFt = 0;   // test box
    double m_addedMassGrams = 0;  // added mass
    double m_spl1W = 0;           // known SPL, dB at 1 W / 1 m...
    double m_spl283V = 0;         // ...or at 2.83 V
    bool m_spl283VMode = false;   // the entered SPL is the one at 2.83 V
    double m_mmdGrams = 0;        // known M(md)
};

enum class VasOutcome {
    Done,
    // Refusals: nothing is measured or computed.
    BoxVolumeZero,
    AddedMassZero,
    SplZero,
    MmdZero,
    BoxVolumeNegative,
    AddedMassNegative,
    SplNegative,
    MmdNegative,
    PistonDiameterZero,
    NoFreeAirParameters,  // f(s) or Q(es) not above 0: every method divides by them
    // Warnings on the second sweep: the V(as) results stay as they were.
    TestBoxTooLarge,
    AddedMassTooSmall,
    ResonanceTooLow,
    NoSecondQes,  // the test-box curve gave no Q(es)
};

// The message box text of an outcome; empty for Done.
const char* VasMessage(VasOutcome outcome);

struct VasParameters {
    double m_vasLiters = 0;
    double m_vasCuFt = 0;
    double m_cms = 0;  // mm/N
    double m_mmsGrams = 0;
    double m_mmsKg = 0;
    double m_bl = 0;       // N/A
    double m_n0 = 0;       // percent
    double m_spl1W = 0;    // dB SPL at 1 W / 1 m
    double m_spl283V = 0;  // dB SPL at 2.83 V; 0 without R(e)
    // The sensitivity the procedure found, kept with the record; the known-SPL
    // method was given it and leaves the kept value alone.
    std::optional<double> m_procedureSpl;
};

struct VasResult {
    VasOutcome m_outcome = VasOutcome::Done;
    VasParameters m_parameters;  // only with Done
};

// The checks before a method runs, in the order the user is told about them.
VasOutcome CheckVasInputs(VasMethod method, const VasInputs& inputs, const FreeAirDriver& freeAir);

// Methods 1 and 2 from the fit of the second sweep. A second curve without a
// resonance that could be fitted (ResonanceFitted) leaves the free-air f(s),
// so it ends in the method's first warning.
VasResult ComputeVasFromTestBox(const VasInputs& inputs, const FreeAirDriver& freeAir, const FreeAirParameters& onBox);
VasResult ComputeVasFromAddedMass(const VasInputs& inputs, const FreeAirDriver& freeAir,
                                  const FreeAirParameters& withMass);

// Methods 3 and 4, without a sweep. The known-SPL method first fills the SPL
// that was not entered from the one that was (they differ by 10 log10(8/R(e))).
VasResult ComputeVasFromSpl(const VasInputs& inputs, const FreeAirDriver& freeAir);
VasResult ComputeVasFromMmd(const VasInputs& inputs, const FreeAirDriver& freeAir);

}  // namespace engine
