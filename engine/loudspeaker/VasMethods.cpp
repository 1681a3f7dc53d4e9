#include "engine/loudspeaker/VasMethods.h"

#include "engine/dsp/DisplayRounding.h"
#include "engine/loudspeaker/DriverUnits.h"
#include "engine/loudspeaker/SignificantRounding.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAirStiffness = 140449.5;               // rho c^2 = 1.18 x 345^2, Pa
constexpr double kEfficiencyPerCuFt = 2.7e-6;            // n(0) in percent = this x f(s)^3 V(as) [cu ft] / Q(es)
constexpr double kAirLoadPerCubicRadius = 0.767 + 3.15;  // kg/m^3: the air moving on both sides of the cone

bool Positive(double x) { return std::isfinite(x) && x > 0; }

// Results are never negative, infinite or NaN: anything else reads 0.
double Usable(double x) { return Positive(x) ? x : 0; }

// The 2.83 V sensitivity of a driver with the given 1 W sensitivity; 0 when
// either is unknown.
double Spl283V(double spl1W, double re, double (*round)(double)) {
    return spl1W > 0 && re > 0 ? Usable(round(Spl283VOffsetDb(re) + spl1W)) : 0;
}

// Stores C(ms) [m/N], M(ms) [kg] and BL [N/A] the way every method rounds them.
void StoreMechanics(VasParameters& p, double cms, double mms, double bl) {
    cms = Usable(cms);
    mms = Usable(mms);
    bl = Usable(bl);
    if (cms < 0.1) cms = RoundTo3Significant(cms);
    if (mms < 0.0001) mms = RoundTo3Significant(mms);
    if (bl < 0.1) bl = RoundTo3Significant(bl);
    p.m_cms = RoundTo4Significant(1000 * cms);
    p.m_mmsKg = RoundTo4Significant(mms);
    p.m_mmsGrams = RoundTo4Significant(1000 * mms);
    p.m_bl = RoundTo4Significant(bl);
}

// M(ms) from the compliance and f(s); 0 without a compliance.
double MassFromCompliance(double cms, double fs) { return cms > 0 ? 1 / (4 * kPi * kPi * fs * fs * cms) : 0; }

// BL from the electrical damping: Q(es) = 2 pi f(s) M(ms) R(e) / BL^2.
double ForceFactor(double mms, double fs, double re, double qes) {
    return std::sqrt(Usable(2 * kPi * fs * re * mms / qes));
}

// n(0) and the 1 W sensitivity from V(as); the sensitivity is the one the procedure found.
void StoreEfficiency(VasParameters& p, const FreeAirDriver& d, double vasCuFt) {
    double n0 = Usable(kEfficiencyPerCuFt * d.m_fs * d.m_fs * d.m_fs * vasCuFt / d.m_qes);
    const double spl = kReferenceSpl + 10 * std::log10(n0 / 100);  // -inf for n(0) 0
    if (n0 < 0.1) n0 = RoundTo3Significant(n0);
    p.m_n0 = RoundTo4Significant(n0);
    p.m_spl1W = std::isfinite(spl) && spl >= 10 ? RoundTo4Significant(spl) : 0;
    p.m_procedureSpl = p.m_spl1W;
}

// The sensitivities of the known-SPL method: the one not entered is filled
// from the one entered when both it and R(e) are known.
struct Sensitivities {
    double m_spl1W, m_spl283V;
};
Sensitivities FillOtherSpl(const VasInputs& in, double re) {
    Sensitivities s{in.m_spl1W, in.m_spl283V};
    if (!in.m_spl283VMode && s.m_spl1W > 0 && re > 0)
        s.m_spl283V = RoundTo5Significant(Spl283VOffsetDb(re) + s.m_spl1W);
    if (in.m_spl283VMode && s.m_spl283V > 0 && re > 0)
        s.m_spl1W = RoundTo5Significant(s.m_spl283V - Spl283VOffsetDb(re));
    return s;
}

VasResult Refused(VasOutcome outcome) { return {outcome, {}}; }

// A value the user entered: refused as negative, or as zero when it is not above zero otherwise.
VasOutcome CheckEntered(double value, VasOutcome negative, VasOutcome zero) {
    if (value < 0) return negative;
    return Positive(value) ? VasOutcome::Done : zero;
}

}  // namespace

const char* VasMessage(VasOutcome outcome) {
    switch (outcome) {
        case VasOutcome::Done:
            return "";
        case VasOutcome::BoxVolumeZero:
            return "The test box volume is zero. Please enter a volume and try again.";
        case VasOutcome::AddedMassZero:
            return "The added mass is set to zero. Please enter an added mass value and try again.";
        case VasOutcome::SplZero:
            return "The specified SPL is set to zero. Please enter an SPL value and try again.";
        case VasOutcome::MmdZero:
            return "The specified M(MD) is set to zero. Please enter a M(MD) value and try again.";
        case VasOutcome::BoxVolumeNegative:
            return "The test box volume is negative. Please enter a positive volume and try again.";
        case VasOutcome::AddedMassNegative:
            return "The added mass is negative. Please enter a positive added mass value and try again.";
        case VasOutcome::SplNegative:
            return "The specified SPL is negative. Please enter a positive SPL value and try again.";
        case VasOutcome::MmdNegative:
            return "The specified M(MD) is negative. Please enter a positive M(MD) value and try again.";
        case VasOutcome::PistonDiameterZero:
            return "The piston diameter is zero. Please enter a piston diameter value! \n\n(Remember to measure piston "
                   "diameter across the cone from surround center to surround center)";
        case VasOutcome::NoFreeAirParameters:
            return "The V(as) methods need the free-air F(s) and Q(es). Please measure the free-air parameters and "
                   "try again.";
        case VasOutcome::TestBoxTooLarge:
            return "The test box is larger than recommended for this driver as the F(s) was increased by less than "
                   "50%. Try using a smaller test box.";
        case VasOutcome::AddedMassTooSmall:
            return "The added mass is less than recommended for this driver as the F(s) was decreased by less than "
                   "25%. Try using a larger added mass";
        case VasOutcome::ResonanceTooLow:
            return "The new resonance is lower than recommended. Try using a smaller added mass";
        case VasOutcome::NoSecondQes:
            return "The Q(es) of the driver on the test box could not be measured. Please check the measurement and "
                   "try again.";
    }
    return "";
}

VasOutcome CheckVasInputs(VasMethod method, const VasInputs& in, const FreeAirDriver& freeAir) {
    const VasOutcome refusal = [&] {
        switch (method) {
            case VasMethod::TestBox:
                return CheckEntered(in.m_boxVolumeCuFt, VasOutcome::BoxVolumeNegative, VasOutcome::BoxVolumeZero);
            case VasMethod::AddedMass:
                return CheckEntered(in.m_addedMassGrams, VasOutcome::AddedMassNegative, VasOutcome::AddedMassZero);
            case VasMethod::KnownSpl:
                // The 1 W sensitivity may come from the 2.83 V one the user entered.
                if ((in.m_spl283VMode ? in.m_spl283V : in.m_spl1W) < 0) return VasOutcome::SplNegative;
                return Positive(FillOtherSpl(in, freeAir.m_re).m_spl1W) ? VasOutcome::Done : VasOutcome::SplZero;
            case VasMethod::KnownMmd:
                return CheckEntered(in.m_mmdGrams, VasOutcome::MmdNegative, VasOutcome::MmdZero);
        }
        return VasOutcome::Done;
    }();
    if (refusal != VasOutcome::Done) return refusal;
    if (!Positive(ComputePistonArea(in.m_pistonDiameterMm).m_sd)) return VasOutcome::PistonDiameterZero;
    if (!Positive(freeAir.m_fs) || !Positive(freeAir.m_qes)) return VasOutcome::NoFreeAirParameters;
    return VasOutcome::Done;
}

VasResult ComputeVasFromTestBox(const VasInputs& in, const FreeAirDriver& d, const FreeAirParameters& onBox) {
    if (const VasOutcome refusal = CheckVasInputs(VasMethod::TestBox, in, d); refusal != VasOutcome::Done)
        return Refused(refusal);
    const double fsBox = ResonanceFitted(onBox) ? onBox.m_fs : d.m_fs;
    if (fsBox / d.m_fs < 1.5) return Refused(VasOutcome::TestBoxTooLarge);
    if (!Positive(onBox.m_qes)) return Refused(VasOutcome::NoSecondQes);

    // The box's air stiffens the suspension: V(as) / V(B) = (f(sb) Q(esb)) / (f(s) Q(es)) - 1.
    const double cuFt = Usable(in.m_boxVolumeCuFt * (fsBox * onBox.m_qes / (d.m_fs * d.m_qes) - 1));
    const double litres = Usable(RoundTo5Significant(kLitresPerCuFt * cuFt));
    VasParameters p;
    p.m_vasCuFt = RoundTo4Significant(cuFt);
    if (p.m_vasCuFt < 0.1) p.m_vasCuFt = RoundTo3Significant(p.m_vasCuFt);
    p.m_vasLiters = RoundTo4Significant(litres);
    StoreEfficiency(p, d, cuFt);
    const double sd = ComputePistonArea(in.m_pistonDiameterMm).m_sd;
    const double cms = litres / 1000 / (kAirStiffness * sd * sd);
    const double mms = MassFromCompliance(cms, d.m_fs);
    StoreMechanics(p, cms, mms, ForceFactor(mms, d.m_fs, d.m_re, d.m_qes));
    p.m_spl283V = Spl283V(p.m_spl1W, d.m_re, RoundTo5Significant);
    return {VasOutcome::Done, p};
}

VasResult ComputeVasFromAddedMass(const VasInputs& in, const FreeAirDriver& d, const FreeAirParameters& withMass) {
    if (const VasOutcome refusal = CheckVasInputs(VasMethod::AddedMass, in, d); refusal != VasOutcome::Done)
        return Refused(refusal);
    const double fsMass = ResonanceFitted(withMass) ? withMass.m_fs : d.m_fs;
    if (fsMass / d.m_fs > 0.75) return Refused(VasOutcome::AddedMassTooSmall);
    if (fsMass < 7) return Refused(VasOutcome::ResonanceTooLow);

    // The added mass m lowers f(s) to f(sm): M(ms) = m / ((f(s) / f(sm))^2 - 1).
    const double mms = in.m_addedMassGrams / 1000 / (d.m_fs * d.m_fs / (fsMass * fsMass) - 1);
    const double cms = 1 / (4 * kPi * kPi * d.m_fs * d.m_fs * mms);
    const double sd = ComputePistonArea(in.m_pistonDiameterMm).m_sd;
    const double litres = Usable(1000 * kAirStiffness * cms * sd * sd);
    const double cuFt = Usable(RoundTo5Significant(litres / kLitresPerCuFt));
    VasParameters p;
    p.m_vasCuFt = RoundTo4Significant(cuFt);
    p.m_vasLiters = RoundTo4Significant(litres);
    StoreMechanics(p, cms, mms, ForceFactor(mms, d.m_fs, d.m_re, d.m_qes));
    StoreEfficiency(p, d, cuFt);
    if (p.m_vasCuFt < 0.1) p.m_vasCuFt = RoundTo3Significant(p.m_vasCuFt);
    p.m_spl283V = Spl283V(p.m_spl1W, d.m_re, RoundTo5Significant);
    return {VasOutcome::Done, p};
}

VasResult ComputeVasFromSpl(const VasInputs& in, const FreeAirDriver& d) {
    if (const VasOutcome refusal = CheckVasInputs(VasMethod::KnownSpl, in, d); refusal != VasOutcome::Done)
        return Refused(refusal);
    const Sensitivities spl = FillOtherSpl(in, d.m_re);
    VasParameters p;
    p.m_spl1W = spl.m_spl1W;
    p.m_spl283V = spl.m_spl283V;

    // The sensitivity gives n(0), and n(0) = 2.7e-8 f(s)^3 V(as) [cu ft] / Q(es) as a fraction.
    double efficiency = std::pow(10.0, (spl.m_spl1W - kReferenceSpl) / 10);
    efficiency = efficiency < 0.001 ? RoundTo3Significant(efficiency) : RoundTo4Significant(efficiency);
    p.m_n0 = Usable(100 * efficiency);
    const double fs3 = d.m_fs * d.m_fs * d.m_fs;
    p.m_vasCuFt = Usable(RoundSmallTo3(p.m_n0 * d.m_qes / (kEfficiencyPerCuFt * fs3)));
    p.m_vasLiters = RoundSmallTo3(p.m_vasCuFt * kLitresPerCuFtShort);
    const double sd = ComputePistonArea(in.m_pistonDiameterMm).m_sd;
    const double cms = p.m_vasLiters / 1000 / (kAirStiffness * sd * sd);
    const double mms = MassFromCompliance(cms, d.m_fs);
    StoreMechanics(p, cms, mms, ForceFactor(mms, d.m_fs, d.m_re, d.m_qes));
    return {VasOutcome::Done, p};
}

VasResult ComputeVasFromMmd(const VasInputs& in, const FreeAirDriver& d) {
    if (const VasOutcome refusal = CheckVasInputs(VasMethod::KnownMmd, in, d); refusal != VasOutcome::Done)
        return Refused(refusal);
    const double radius = in.m_pistonDiameterMm / 2000;
    const double mmd = in.m_mmdGrams / 1000 + kAirLoadPerCubicRadius * radius * radius * radius;
    const double sd = ComputePistonArea(in.m_pistonDiameterMm).m_sd;
    const double stiffnessPerVolume = kAirStiffness * sd * sd;
    const double w2 = 4 * kPi * kPi * d.m_fs * d.m_fs;

    // f(s) and the moving mass give the compliance; M(ms) is then taken back
    // from the compliance as shown, so the two agree on screen.
    const double litres = 1000 * stiffnessPerVolume / (w2 * mmd);
    const double cms = RoundSmallTo3(litres / 1000 / stiffnessPerVolume);
    const double mms = cms > 0 ? 1 / (cms * w2) : 0;
    VasParameters p;
    p.m_vasLiters = Usable(RoundSmallTo3(litres));
    StoreMechanics(p, cms, mms, ForceFactor(mms, d.m_fs, d.m_re, d.m_qes));
    const double cuFt = litres / kLitresPerCuFtShort;
    StoreEfficiency(p, d, cuFt);
    p.m_spl283V = Spl283V(p.m_spl1W, d.m_re, RoundTo4Significant);
    p.m_vasCuFt = Usable(RoundSmallTo3(cuFt));
    return {VasOutcome::Done, p};
}

}  // namespace engine
