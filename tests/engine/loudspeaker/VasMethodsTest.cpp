/*
 * Exercises the four V(as) procedures: test box, added mass, known SPL and known M(md). They run
 * both on hand-built fits and on fits of the simulated test driver. Entries supplies inputs that
 * match that driver, Fit runs the free-air fit on its jig curve, and SecondFit fakes the fit of a
 * second sweep. Further tests check that missing entries are refused, that unsuitable second
 * sweeps produce warnings, and that extreme entries still give finite, non-negative results.
 */
#include "engine/loudspeaker/VasMethods.h"

#include "tests/engine/loudspeaker/SimulatedCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace testing_loudspeaker;
using engine::FreeAirDriver;
using engine::FreeAirParameters;
using engine::VasInputs;
using engine::VasOutcome;
using engine::VasParameters;
using engine::VasResult;

constexpr double kLitresPerCuFt = 28.316847;
constexpr double kTrueVasLitres = 26.12;
// These true values follow from the test driver's model, and the simulated methods must recover
// them within the tolerances below.
constexpr double kTrueMmsGrams = 15;

// The defaults suit the test driver: a 15 l box entered in cubic feet, 15 g of added mass, and an
// M(md) that reaches 15 g once the air load is added.
VasInputs Entries() {
    VasInputs in;
    in.m_pistonDiameterMm = kTestPistonMm;
    in.m_boxVolumeCuFt = 15 / kLitresPerCuFt;
    in.m_addedMassGrams = 15;
    in.m_spl1W = 87;
    in.m_mmdGrams = 13.924;
    return in;
}

// Fit runs the free-air fit on the analogue device's curve, smoothed as a sweep would be.
FreeAirParameters Fit(const JigDevice& device) { return engine::ComputeFreeAirQ(MeasureThroughJig(device).View()); }

// What a second sweep's fit hands over when only f(s) and Q(es) matter.
FreeAirParameters SecondFit(double fs, double qes) {
    // Every other field keeps its default, so Q(ms) and R(e) stay unset.
    FreeAirParameters p;
    p.m_resonanceFound = true;
    p.m_fs = fs;
    p.m_qes = qes;
    return p;
}

// Checks every numeric output for being finite and non-negative. A missing procedure SPL counts as
// 0.
void ExpectAllFinite(const VasParameters& p, const std::string& name) {
    for (double v : {p.m_vasLiters, p.m_vasCuFt, p.m_cms, p.m_mmsGrams, p.m_mmsKg, p.m_bl, p.m_n0, p.m_spl1W,
                     p.m_spl283V, p.m_procedureSpl.value_or(0)}) {
        EXPECT_TRUE(std::isfinite(v)) << name;
        EXPECT_GE(v, 0) << name;
    }
}

TEST(VasMethods, TestBoxFromTheRaisedResonanceAndQes) {
    // Free air 30 Hz / 0.40, on a 1 cu ft box 45 Hz / 0.60: V(as) = 1.0 (45 x 0.60 / (30 x 0.40) - 1) cu ft.
    VasInputs in = Entries();
    in.m_boxVolumeCuFt = 1.0;
    const VasResult r = engine::ComputeVasFromTestBox(in, {30, 0.40, 6}, SecondFit(45, 0.60));
    ASSERT_EQ(r.m_outcome, VasOutcome::Done);
    // 45 × 0.60 / (30 × 0.40) = 2.25, so V(as) = 1.25 cu ft. That is 35.40 l, since 1.25 × 28.3168
    // ≈ 35.396.
    EXPECT_DOUBLE_EQ(r.m_parameters.m_vasCuFt, 1.25);
    EXPECT_DOUBLE_EQ(r.m_parameters.m_vasLiters, 35.40);
    EXPECT_DOUBLE_EQ(r.m_parameters.m_n0, 0.2278);
    EXPECT_DOUBLE_EQ(r.m_parameters.m_spl1W, 85.68);
    // The test-box method reports the sensitivity it derived as its procedure SPL.
    EXPECT_EQ(r.m_parameters.m_procedureSpl, 85.68);
    // 2.83 V into the 6 ohm R(e) delivers 8/6 W, so the 2.83 V figure lies 10 log10(8/6) ≈ 1.25 dB
    // above the 1 W figure.
    EXPECT_NEAR(r.m_parameters.m_spl283V, 85.68 + 10 * std::log10(8.0 / 6), 0.001);
}

// Both second curves come from the real fit of a retuned model, not SecondFit, so the check covers
// the entire chain from the second sweep onward.
TEST(VasMethods, SecondSweepMethodsFindTheSimulatedDriversVas) {
    // Both second curves come from the driver model with the box or the mass
    // applied, fitted as the free-air run fits them.
    const FreeAirParameters freeAirFit = Fit(TestDriver());
    const FreeAirDriver freeAir{freeAirFit.m_fs, freeAirFit.m_qes, freeAirFit.m_re};
    const struct {
        const char* name;
        VasResult result;
    } cases[] = {
        {"15 l test box", engine::ComputeVasFromTestBox(Entries(), freeAir, Fit(TestDriverOnClosedBox(15)))},
        {"15 g added mass", engine::ComputeVasFromAddedMass(Entries(), freeAir, Fit(TestDriverWithAddedMass(0.015)))},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.result.m_outcome, VasOutcome::Done) << c.name;
        const VasParameters& p = c.result.m_parameters;
        // V(as) and M(ms) must come within 10 % of the model's values.
        EXPECT_NEAR(p.m_vasLiters, kTrueVasLitres, 0.1 * kTrueVasLitres) << c.name;
        EXPECT_NEAR(p.m_mmsGrams, kTrueMmsGrams, 0.1 * kTrueMmsGrams) << c.name;
        // The cubic-foot and kilogram outputs must agree with the litre and gram outputs.
        EXPECT_NEAR(p.m_vasCuFt * kLitresPerCuFt, p.m_vasLiters, 0.01 * p.m_vasLiters) << c.name;
        EXPECT_NEAR(p.m_mmsKg * 1000, p.m_mmsGrams, 0.01) << c.name;
        // BL^2 = 2 pi f(s) M(ms) R(e) / Q(es) of the model: 6.74 N/A.
        EXPECT_NEAR(p.m_bl, 6.74, 0.1 * 6.74) << c.name;
        EXPECT_GT(p.m_spl1W, 80) << c.name;
    }
}

// The air load is added to M(md): 13.924 g plus 1.076 g gives the model's 15 g.
TEST(VasMethods, KnownMmdAddsTheAirLoadAndAgreesWithKnownSpl) {
    const FreeAirParameters fit = Fit(TestDriver());
    const FreeAirDriver freeAir{fit.m_fs, fit.m_qes, fit.m_re};
    // 13.924 g of cone and coil and 1.076 g of air on a 130 mm piston.
    const VasResult byMass = engine::ComputeVasFromMmd(Entries(), freeAir);
    ASSERT_EQ(byMass.m_outcome, VasOutcome::Done);
    EXPECT_NEAR(byMass.m_parameters.m_mmsGrams, 15.0, 0.01 * 15.0);
    EXPECT_NEAR(byMass.m_parameters.m_vasLiters, kTrueVasLitres, 0.03 * kTrueVasLitres);
    ASSERT_TRUE(byMass.m_parameters.m_procedureSpl);
    // The known-M(md) method derives a sensitivity and reports it as its procedure SPL.
    EXPECT_EQ(*byMass.m_parameters.m_procedureSpl, byMass.m_parameters.m_spl1W);

    // The sensitivity that method found leads the known-SPL method back to the same driver.
    VasInputs in = Entries();
    // The sensitivity derived above is fed back as the known SPL, so both methods should describe
    // the same driver.
    in.m_spl1W = byMass.m_parameters.m_spl1W;
    const VasResult bySpl = engine::ComputeVasFromSpl(in, freeAir);
    ASSERT_EQ(bySpl.m_outcome, VasOutcome::Done);
    EXPECT_NEAR(bySpl.m_parameters.m_vasLiters, byMass.m_parameters.m_vasLiters, 0.01 * kTrueVasLitres);
    EXPECT_NEAR(bySpl.m_parameters.m_mmsGrams, byMass.m_parameters.m_mmsGrams, 0.01 * kTrueMmsGrams);
    EXPECT_NEAR(bySpl.m_parameters.m_bl, byMass.m_parameters.m_bl, 0.01 * byMass.m_parameters.m_bl);
    // The known-SPL method reports no procedure SPL.
    EXPECT_FALSE(bySpl.m_parameters.m_procedureSpl);
}

// At 8 ohm, 2.83 V delivers 1 W, so both figures match. At 4 ohm it delivers 2 W, so the 2.83 V
// figure is 10 log10(2) ≈ 3.01 dB higher, as in 87 and 90.01.
TEST(VasMethods, KnownSplFillsTheOtherSensitivity) {
    const struct {
        double re;
        bool at283V;
        double entered, spl1W, spl283V;
    } cases[] = {
        {8, false, 87, 87, 87},
        {8, true, 87, 87, 87},
        {4, false, 87, 87, 90.01},
        {4, true, 90.01, 87, 90.01},
    };
    for (const auto& c : cases) {
        VasInputs in = Entries();
        in.m_spl283VMode = c.at283V;
        (c.at283V ? in.m_spl283V : in.m_spl1W) = c.entered;
        (c.at283V ? in.m_spl1W : in.m_spl283V) = 0;
        const VasResult r = engine::ComputeVasFromSpl(in, {40, 0.5, c.re});
        ASSERT_EQ(r.m_outcome, VasOutcome::Done);
        EXPECT_NEAR(r.m_parameters.m_spl1W, c.spl1W, 0.001) << c.re << " " << c.at283V;
        EXPECT_NEAR(r.m_parameters.m_spl283V, c.spl283V, 0.001) << c.re << " " << c.at283V;
    }
}

// Each case spoils one entry. CheckVasInputs and the matching compute call must report the same
// outcome, the outcome must have a message, and the parameters must stay finite. A zero f(s) or
// Q(es) in the free-air fit maps to NoFreeAirParameters.
TEST(VasMethods, MissingEntriesAreRefused) {
    const FreeAirDriver measured{40, 0.5, 6};
    const struct {
        const char* name;
        engine::VasMethod method;
        void (*change)(VasInputs&, FreeAirDriver&);
        VasOutcome outcome;
    } cases[] = {
        {"box", engine::VasMethod::TestBox, [](VasInputs& in, FreeAirDriver&) { in.m_boxVolumeCuFt = 0; },
         VasOutcome::BoxVolumeZero},
        {"mass", engine::VasMethod::AddedMass, [](VasInputs& in, FreeAirDriver&) { in.m_addedMassGrams = 0; },
         VasOutcome::AddedMassZero},
        {"SPL", engine::VasMethod::KnownSpl, [](VasInputs& in, FreeAirDriver&) { in.m_spl1W = 0; },
         VasOutcome::SplZero},
        {"M(md)", engine::VasMethod::KnownMmd, [](VasInputs& in, FreeAirDriver&) { in.m_mmdGrams = 0; },
         VasOutcome::MmdZero},
        {"piston", engine::VasMethod::KnownMmd, [](VasInputs& in, FreeAirDriver&) { in.m_pistonDiameterMm = 0; },
         VasOutcome::PistonDiameterZero},
        {"f(s)", engine::VasMethod::KnownMmd, [](VasInputs&, FreeAirDriver& d) { d.m_fs = 0; },
         VasOutcome::NoFreeAirParameters},
        {"Q(es)", engine::VasMethod::KnownSpl, [](VasInputs&, FreeAirDriver& d) { d.m_qes = 0; },
         VasOutcome::NoFreeAirParameters},
        {"Q(es) of the box", engine::VasMethod::TestBox, [](VasInputs&, FreeAirDriver& d) { d.m_qes = 0; },
         VasOutcome::NoFreeAirParameters},
    };
    for (const auto& c : cases) {
        VasInputs in = Entries();
        FreeAirDriver freeAir = measured;
        c.change(in, freeAir);
        EXPECT_EQ(engine::CheckVasInputs(c.method, in, freeAir), c.outcome) << c.name;
        EXPECT_NE(std::string(engine::VasMessage(c.outcome)), "") << c.name;
        const VasResult r = [&] {
            switch (c.method) {
                case engine::VasMethod::TestBox:
                    // These second fits are valid on their own, so only the spoiled entry decides
                    // the outcome.
                    return engine::ComputeVasFromTestBox(in, freeAir, SecondFit(66, 0.8));
                case engine::VasMethod::AddedMass:
                    return engine::ComputeVasFromAddedMass(in, freeAir, SecondFit(28, 0.7));
                case engine::VasMethod::KnownSpl:
                    return engine::ComputeVasFromSpl(in, freeAir);
                case engine::VasMethod::KnownMmd:
                    return engine::ComputeVasFromMmd(in, freeAir);
            }
            // This is reached only if the method matches no case, and it yields a default result.
            return VasResult{};
        }();
        EXPECT_EQ(r.m_outcome, c.outcome) << c.name;
        ExpectAllFinite(r.m_parameters, c.name);
    }
    // Untouched entries pass the check.
    EXPECT_EQ(engine::CheckVasInputs(engine::VasMethod::TestBox, Entries(), measured), VasOutcome::Done);
}

TEST(VasMethods, UnsuitableSecondSweepsWarn) {
    const FreeAirDriver freeAir{40, 0.5, 6};
    FreeAirParameters noResonance;                        // the fit of a curve without a peak
    FreeAirParameters peakWithoutQes = SecondFit(66, 0);  // a peak below R(e): its width gave only Q(ms)
    peakWithoutQes.m_qms = 4;
    const struct {
        const char* name;
        bool addedMass;
        FreeAirParameters second;
        VasOutcome outcome;
    } cases[] = {
        {"box raises f(s) 49 %", false, SecondFit(59.6, 0.75), VasOutcome::TestBoxTooLarge},
        {"box raises f(s) 50 %", false, SecondFit(60, 0.75), VasOutcome::Done},
        {"box curve without a resonance", false, noResonance, VasOutcome::TestBoxTooLarge},
        {"box curve without Q(es)", false, peakWithoutQes, VasOutcome::NoSecondQes},
        {"box curve whose every Q is 0", false, SecondFit(66, 0), VasOutcome::TestBoxTooLarge},
        {"mass lowers f(s) 24 %", true, SecondFit(30.4, 0.4), VasOutcome::AddedMassTooSmall},
        {"mass lowers f(s) 25 %", true, SecondFit(30, 0.4), VasOutcome::Done},
        {"mass curve without a resonance", true, noResonance, VasOutcome::AddedMassTooSmall},
        {"mass curve whose every Q is 0", true, SecondFit(20, 0), VasOutcome::AddedMassTooSmall},
    };
    for (const auto& c : cases) {
        const VasResult r = c.addedMass ? engine::ComputeVasFromAddedMass(Entries(), freeAir, c.second)
                                        : engine::ComputeVasFromTestBox(Entries(), freeAir, c.second);
        EXPECT_EQ(r.m_outcome, c.outcome) << c.name;
        ExpectAllFinite(r.m_parameters, c.name);
    }
    // A resonance of 7 Hz is still accepted; below it the mass is too large.
    EXPECT_EQ(engine::ComputeVasFromAddedMass(Entries(), {10, 0.5, 6}, SecondFit(7, 0.4)).m_outcome, VasOutcome::Done);
    EXPECT_EQ(engine::ComputeVasFromAddedMass(Entries(), {10, 0.5, 6}, SecondFit(6.99, 0.4)).m_outcome,
              VasOutcome::ResonanceTooLow);
}

// Each extreme must still end in Done with finite, non-negative outputs. The extremes are a tiny
// SPL, an enormous M(md), a zero R(e), and a Q(es) close to the largest double.
TEST(VasMethods, ExtremeEntriesGiveFiniteResults) {
    const struct {
        const char* name;
        VasResult result;
    } cases[] = {
        {"SPL so low that V(as) rounds to 0",
         [] {
             VasInputs in = Entries();
             in.m_spl1W = 0.001;
             return engine::ComputeVasFromSpl(in, {40, 0.5, 6});
         }()},
        {"M(md) so large that C(ms) rounds to 0",
         [] {
             VasInputs in = Entries();
             in.m_mmdGrams = 1e12;
             return engine::ComputeVasFromMmd(in, {40, 0.5, 6});
         }()},
        {"no R(e)", engine::ComputeVasFromMmd(Entries(), {40, 0.5, 0})},
        {"box curve with a huge Q(es)", engine::ComputeVasFromTestBox(Entries(), {40, 0.5, 6}, SecondFit(66, 1e308))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.m_outcome, VasOutcome::Done) << c.name;
        ExpectAllFinite(c.result.m_parameters, c.name);
    }
}

}  // namespace
