#pragma once
// The loudspeaker procedures on the impedance sweep: the free-air parameters,
// the four V(as) methods, the rub-and-buzz production test and the resistor,
// inductor and capacitor meters. Each starts its sweep through the
// measurement sequences and takes the curve in its part of the sweep's end
// (MeasurementSequences::SetImpedanceProcedure); its prompts, messages and
// verdicts come after the sweep's end, and a sweep that does not complete
// puts back what the procedure changed.

#include "engine/loudspeaker/FreeAirParameters.h"
#include "shell/MeasurementSequences.h"

#include <array>
#include <memory>

class CApp;

namespace shell {

class MeterDialog;

class LoudspeakerProcedures {
public:
    explicit LoudspeakerProcedures(CApp& app);
    ~LoudspeakerProcedures();
    LoudspeakerProcedures(const LoudspeakerProcedures&) = delete;
    LoudspeakerProcedures& operator=(const LoudspeakerProcedures&) = delete;

    // Binds the commands and the procedures' parts in the sweep's end.
    void Bind();

    // ---- Free air (FreeAirProcedure.cpp) --------------------------------------------
    // "Measure Free-Air Parameters": asks for the driver (unless the user
    // skips the prompt, or a calibration or the rub-and-buzz test runs the
    // measurement), then one impedance sweep whose curve gives f(s), Z(max),
    // R(e), the Q values, L(e) and S(D). False when no sweep started (Cancel
    // changes nothing).
    bool OnMeasureFreeAirParameters(ImpedanceSweepRequest request = {});
    // The free-air run's part in the sweep's end: the parameters of the
    // Workbench curve into its driver record and the parameters bar. An
    // imported impedance curve ends with it too.
    void FinishFreeAirMeasurement();

    // ---- V(as) (VasProcedure.cpp) -------------------------------------------------------
    // "Measure V(as)" by the method chosen on the parameters bar: a second
    // sweep on the test box or with the added mass, or at once from the
    // entered SPL or M(md).
    void OnMeasureVas();
    // The free-air f(s) and Q(es) the methods divide by are there, and nothing runs.
    bool VasAllowed() const;

    // ---- Rub and buzz (RubAndBuzzTest.cpp) --------------------------------------------------
    void OnRubAndBuzzSetup();
    // Measures the reference unit into Memory 1.
    void OnRubAndBuzzInit();
    // Measures the next unit into Memory 2 and judges it against Memory 1.
    void OnRubAndBuzzNext();

    // ---- Meters (MeterDialogs.cpp) --------------------------------------------------------
    void OnMeasureResistor();
    void OnMeasureInductor();
    void OnMeasureCapacitor();
    // Another measurement runs: a meter's Test and Close do nothing.
    bool MeterRefused() const;

private:
    // The resonance search, R(e), the Q values and L(e) of the Workbench
    // curve into the Workbench driver record. `unitPeaks` keeps a rub-and-buzz
    // unit's search below eight times the reference's f(s); `report` tells the
    // user when no resonance was found (never during a calibration).
    engine::FreeAirParameters ComputeFreeAirQ(bool unitPeaks, bool report);
    // The impedance display's frequency limits take in f(s) (auto-ranging).
    void FollowResonance(double fs);

    void ComputeVasFromSecondSweep();

    void EvaluateRubAndBuzz();
    void JudgeUnit();
    void AcceptReference();
    // The PASS or FAIL dialog; true for its OK. `measured`: the unit had a resonance.
    bool ShowVerdict(bool passed, bool measured);
    // The next unit, or the end of the test.
    void ContinueAfter(bool nextUnit);

    void RunMeter(std::unique_ptr<MeterDialog> dialog, int meter);
    // The meter's part in the sweep's end.
    void MeterSweepFinished(int meter);

    CApp& m_app;
    MeasurementSequences& m_sequences;
    // The open meter dialogs (resistor, inductor, capacitor); null when closed.
    std::array<MeterDialog*, 3> m_meterDialogs{};
};

// The application's procedures (made by BindLoudspeakerProcedures).
LoudspeakerProcedures& ProceduresOf(CApp& app);

}  // namespace shell
