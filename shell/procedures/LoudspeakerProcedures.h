#pragma once
// The procedures on the impedance sweep: the free-air parameters, the four
// V(as) methods, the test-leads and impedance calibrations, the rub-and-buzz
// production test and the resistor, inductor and capacitor meters. Each
// measuring procedure is one sequence on the runner, its steps read top to
// bottom in one function: prompts, sweeps, the fits that read the curve and
// the results they store. Its start keeps what it may change, and any end
// other than completed puts that back; its messages and verdicts come after
// its sweeps.

#include "engine/loudspeaker/FreeAirParameters.h"
#include "engine/procedures/SequenceRunner.h"
#include "memories/ImpedanceRecord.h"
#include "memories/ProjectEdit.h"
#include "shell/sequences/MeasurementSequences.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CApp;

namespace shell {

// What a free-air run measures: it sets the sweep's level and ohms range,
// the resonance search, and whether a missing resonance is told.
enum class FreeAirSubject {
    Driver,               // the user's driver (told)
    RubAndBuzzReference,  // at the fixed level, the ohms axis a step coarser (told)
    RubAndBuzzUnit,       // at the test level, searched below 8 x the reference's f(s) (told)
    Calibration,          // a calibration's resistor or shorted leads (silent)
};

class LoudspeakerProcedures {
public:
    explicit LoudspeakerProcedures(CApp& app);
    LoudspeakerProcedures(const LoudspeakerProcedures&) = delete;
    LoudspeakerProcedures& operator=(const LoudspeakerProcedures&) = delete;

    void Bind();

    // ---- Free air (FreeAirProcedure.cpp) --------------------------------------------
    // "Measure Free-Air Parameters": asks for the driver (unless the user
    // skips the prompt), then one impedance sweep whose curve gives f(s),
    // Z(max), R(e), the Q values, L(e) and S(D). False when no sweep started
    // (Cancel changes nothing).
    bool OnMeasureFreeAirParameters();
    // An imported impedance curve gets the parameters a measured one gets (the
    // user is told when it has no resonance).
    void FinishFreeAirMeasurement();

    // ---- V(as) (VasProcedure.cpp) -------------------------------------------------------
    // "Measure V(as)" by the method chosen on the parameters bar: a second
    // sweep on the test box or with the added mass, or at once from the
    // entered SPL or M(md).
    void OnMeasureVas();
    // The free-air f(s) and Q(es) the methods divide by are there, and nothing runs.
    bool VasAllowed() const;

    // ---- Calibration runs (ImpedanceCalibrationRuns.cpp) --------------------------------
    // "Test Leads Calibration...": asks for the leads to be shorted, measures
    // them and keeps their curve (with the rate it was measured at) for every
    // later sweep to subtract, then measures the shorted leads once more with
    // the new correction; the curve is written to "TestLeads.cal" once that
    // run is through.
    void OnTestLeadsCalibration();
    // The impedance calibration the Impedance Calibration dialog's OK starts
    // (m_calResistor holds the resistor's value in k ohm): the resistor is
    // measured with the factor 1.0, the factor that makes it read right is
    // kept when it lies within 0.75 .. 1.4 (else the old one stays), and the
    // resistor is measured once more with it. False when it did not start.
    bool StartImpedanceCalibration();

    // ---- Rub and buzz (RubAndBuzzProcedure.cpp) ---------------------------------------------
    // A unit's verdict as its dialog shows it.
    struct Verdict {
        bool passed = false;
        // Why the unit has no errors to show (no curve, no resonance); empty when it has them.
        std::string failure;
    };
    void OnRubAndBuzzSetup();
    // Measures the reference unit into Memory 1.
    void OnRubAndBuzzInit();
    // Measures the next unit into Memory 2 and judges it against Memory 1.
    void OnRubAndBuzzNext();

    // ---- Meters (MeterDialogs.cpp) --------------------------------------------------------
    void OnMeasureResistor();
    void OnMeasureInductor();
    void OnMeasureCapacitor();
    // Another measurement runs, or one is pending: a meter's Test and Close do nothing.
    bool MeterRefused() const;

private:
    // ---- A free-air run's steps --------------------------------------------------------------
    // `unmeasured`: the run goes on without a curve and gets the reason (ImpedanceSweepOptions).
    engine::procedures::Step FreeAirSweep(std::shared_ptr<ImpedanceRunStart> run, FreeAirSubject subject,
                                          std::function<void(const std::string&)> unmeasured = {});
    engine::procedures::Step FreeAirFit(FreeAirSubject subject);
    // The parameters of the Workbench curve into its driver record and the
    // parameters bar, the frequency limits following f(s); returns the fit
    // (ResonanceMessage tells what to say of it). `unitPeaks` keeps a
    // rub-and-buzz unit's search below eight times the reference's f(s).
    engine::FreeAirParameters FitFreeAirParameters(bool unitPeaks);
    // The resonance search, R(e), the Q values and L(e) of the Workbench
    // curve into the Workbench driver record (a resonance only when it was
    // fitted); returns the fit.
    engine::FreeAirParameters ComputeFreeAirQ(bool unitPeaks);
    // The impedance display's frequency limits take in f(s) (auto-ranging).
    void FollowResonance(double fs);

    // ---- V(as) ------------------------------------------------------------------------------
    void StartVasSecondSweep(int method);
    // S(D) and the method's number go with the record once a method goes ahead.
    void GoAheadWithVas(int method);
    // A warning leaves the V(as) results as they were, and the free-air
    // measurement's capture comes back from `start`.
    void StoreVasFromSecondSweep(const engine::FreeAirParameters& second, const memories::ProjectSnapshot& start);

    // ---- Calibrations -----------------------------------------------------------------------
    // The shorted leads' resistance from the Workbench curve into the
    // application and the Workbench; false (the user told, the old resistance
    // back) when it is above 1 ohm.
    bool TakeLeadResistance();
    void KeepLeadCurve();
    // The factor from the Workbench curve of the calibration resistor; the old
    // factor stays (and the user is told) when the curve gives none in range.
    void EvaluateImpedanceCalibration();
    // The run after a calibration shows the corrected curve without parameters.
    void ClearRunParameters(CDocZ::MeasuredRe re);

    // ---- Rub and buzz ------------------------------------------------------------------------
    // The reference's curve judged usable and kept in Memory 1; false (the user told) otherwise.
    bool AcceptReference();
    // The unit's curve into Memory 2 and judged; none (the user told) when the
    // reference has no resonance. `unmeasured`: why the unit gave no curve
    // (empty: it gave one); such a unit fails for that reason.
    std::optional<Verdict> JudgeUnit(const std::string& unmeasured);
    // The PASS or FAIL dialog; true for its OK.
    bool ShowVerdict(const Verdict& verdict);

    CApp& m_app;
    MeasurementSequences& m_sequences;
};

// The application's procedures (made by BindLoudspeakerProcedures).
LoudspeakerProcedures& ProceduresOf(CApp& app);

}  // namespace shell
