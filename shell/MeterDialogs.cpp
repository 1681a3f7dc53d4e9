/*
 * Meter dialogs and their launchers. A launcher clears the impedance Workbench, records the open
 * dialog for its meter and runs it modally. Test marks that meter's sweep pending and starts an
 * impedance sweep. When the sweep ends, MeterSweepFinished hands it to the open dialog, whose
 * OnSweepFinished reads the Workbench curve, shows the reading, writes the Workbench notes and
 * calls Complete. MeterRefused combines the pending flags, the other procedures' step flags and
 * the runner's state to decide whether Test and closing act.
 */
#include "shell/MeterDialogs.h"

#include "engine/loudspeaker/ComponentMeters.h"
#include "engine/loudspeaker/MeterText.h"
#include "memories/AppDoc.h"
#include "memories/DriverResults.h"
#include "shell/App.h"
#include "shell/LoudspeakerProcedures.h"
#include "view/AppView.h"

using resources::Ctl;
using resources::ProcedureDialog;

namespace shell {
namespace {

constexpr const char* kMeasuring = "Please wait while the measurement is performed...";
constexpr const char* kComplete = "Measurement Complete.\nPress the Test button to repeat the measurement.";

// Assumes m_pDoc is set, as OnTest and RunMeter check before using it.
CDocZ& Workbench(CApp& app) { return app.m_pDoc->m_z[0]; }

}  // namespace

MeterDialog::MeterDialog(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences, Meter meter,
                         ProcedureDialog dialog, std::vector<Ctl> readings)
    : m_app(app),
      m_sequences(sequences),
      m_dialog(resources::ProcedureDialogTemplate(resources::EditionFromId(app.m_editionId), dialog)),
      m_procedures(procedures),
      m_meter(meter),
      m_readings(std::move(readings)) {
    // The template's starting status text is restored whenever a Test does not lead to a reading.
    m_initialStatus = m_dialog.text(Id(Ctl::MeterStatus));
    m_dialog.onClicked(platform::kIdOk, [this] { OnTest(); });
    // Close, Esc and the close button wait for a pending sweep.
    m_dialog.setCancelGuard([this] { return !m_procedures.MeterRefused(); });
}

// Control ids depend on the edition, so each lookup goes through the edition taken from
// m_editionId.
int MeterDialog::Id(Ctl control) const {
    return resources::ControlId(resources::EditionFromId(m_app.m_editionId), control);
}

void MeterDialog::ShowReading(Ctl control, const std::string& text) { m_dialog.setText(Id(control), text); }

void MeterDialog::OnTest() {
    // Refused while any meter sweep is pending or another procedure or sequence runs, so a second
    // click during a sweep does nothing.
    if (m_procedures.MeterRefused() || !m_app.m_pDoc) return;
    // Set before the start so the sweep's end evaluates this meter; it is cleared again below if
    // the sweep does not start.
    m_app.m_meterSweepPending[m_meter] = 1;
    Workbench(m_app).Clear();
    if (m_app.m_pView) m_app.m_pView->Invalidate();
    m_dialog.setText(Id(Ctl::MeterStatus), kMeasuring);
    // Earlier readings are blanked so no stale value stands during the new sweep.
    for (Ctl reading : m_readings) ShowReading(reading, "");
    ImpedanceSweepRequest request;
    // A sweep that fails or is stopped leaves the meter ready for another Test.
    request.rollBack = [this] { m_dialog.setText(Id(Ctl::MeterStatus), m_initialStatus); };
    // On a failed start the flag and the status are put back at once; rollBack covers only sweeps
    // that start and then do not complete.
    if (!m_sequences.StartImpedanceSweep(std::move(request))) {
        m_app.m_meterSweepPending[m_meter] = 0;
        m_dialog.setText(Id(Ctl::MeterStatus), m_initialStatus);
    }
    // The dialog's own clicks are no commands: the render tick must be woken.
    if (m_app.Host()) m_app.Host()->requestRenderTick();
}

void MeterDialog::Complete() {
    m_dialog.setText(Id(Ctl::MeterStatus), kComplete);
    m_app.m_meterSweepPending[m_meter] = 0;
}

// ---- Resistor ---------------------------------------------------------------------

CMeasure_R::CMeasure_R(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences)
    : MeterDialog(app, procedures, sequences, kResistor, ProcedureDialog::Resistor, {Ctl::MeterResistance}) {}

void CMeasure_R::OnSweepFinished() {
    CDocZ& workbench = Workbench(m_app);
    // The reading replaces the Workbench notes.
    const double ohms = engine::MeasureResistor(memories::CurveOf(workbench));
    ShowReading(Ctl::MeterResistance, engine::ResistanceText(ohms));
    workbench.m_notes = engine::ResistorNotes(ohms);
    Complete();
}

// ---- Inductor -----------------------------------------------------------------------

CMeasure_L::CMeasure_L(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences)
    : MeterDialog(app, procedures, sequences, kInductor, ProcedureDialog::Inductor,
                  {Ctl::MeterInductance, Ctl::MeterInductorRe}) {}

void CMeasure_L::OnSweepFinished() {
    EvaluateSweep();
    Complete();
}

void CMeasure_L::EvaluateSweep() {
    CDocZ& workbench = Workbench(m_app);
    const engine::InductorReading reading = engine::MeasureInductor(memories::CurveOf(workbench));
    if (!reading.m_isInductor)
        m_sequences.AfterSweep([this] { m_sequences.Host().ShowMessage(engine::kNotAnInductor); });
    ShowReading(Ctl::MeterInductorRe, engine::InductorResistanceText(reading.m_re));
    ShowReading(Ctl::MeterInductance, engine::InductanceText(reading.m_mh));
    // Appends to the Workbench notes rather than replacing them.
    workbench.m_notes += engine::InductorNotes(reading.m_mh, reading.m_re);
}

// ---- Capacitor ------------------------------------------------------------------------

CMeasure_C::CMeasure_C(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences)
    : MeterDialog(app, procedures, sequences, kCapacitor, ProcedureDialog::Capacitor, {Ctl::MeterCapacitance}) {}

void CMeasure_C::OnSweepFinished() {
    EvaluateSweep();
    Complete();
}

void CMeasure_C::EvaluateSweep() {
    CDocZ& workbench = Workbench(m_app);
    const engine::CapacitorReading reading = engine::MeasureCapacitor(memories::CurveOf(workbench));
    ShowReading(Ctl::MeterCapacitance, engine::CapacitanceText(reading.m_uf));
    workbench.m_notes = engine::CapacitorNotes(reading.m_uf);
}

// ---- Launchers ------------------------------------------------------------------------

bool LoudspeakerProcedures::MeterRefused() const {
    // True while any of the three meter sweeps is pending, any procedure step flag is set or the
    // runner runs a sequence. The dialog's cancel guard uses its negation, so closing waits as
    // well.
    const CApp& app = m_app;
    for (int pending : app.m_meterSweepPending)
        if (pending) return true;
    return app.m_sysCalPending || app.m_freeAirStep || app.m_vasStep || app.m_testLeadsStep || app.m_zCalStep ||
           app.m_rnbTestStep || app.m_rnbReferenceStep || m_sequences.Runner().Running();
}

void LoudspeakerProcedures::RunMeter(std::unique_ptr<MeterDialog> dialog, int meter) {
    CApp& app = m_app;
    if (!app.m_pDoc) return;
    // The Workbench is cleared before the dialog opens, so the meter starts with an empty curve.
    app.m_pDoc->m_z[0].Clear();
    if (app.m_pView) app.m_pView->Invalidate();
    // The pointer is kept only while DoModal runs, so MeterSweepFinished finds no dialog after it
    // returns. at() throws for a meter outside 0 to 2.
    m_meterDialogs.at(static_cast<size_t>(meter)) = dialog.get();
    dialog->DoModal();
    m_meterDialogs.at(static_cast<size_t>(meter)) = nullptr;
}

void LoudspeakerProcedures::OnMeasureResistor() {
    RunMeter(std::make_unique<CMeasure_R>(m_app, *this, m_sequences), MeterDialog::kResistor);
}

void LoudspeakerProcedures::OnMeasureInductor() {
    RunMeter(std::make_unique<CMeasure_L>(m_app, *this, m_sequences), MeterDialog::kInductor);
}

void LoudspeakerProcedures::OnMeasureCapacitor() {
    RunMeter(std::make_unique<CMeasure_C>(m_app, *this, m_sequences), MeterDialog::kCapacitor);
}

void LoudspeakerProcedures::MeterSweepFinished(int meter) {
    // With no dialog open for the meter, the curve is not evaluated, but the pending flag is still
    // cleared.
    if (MeterDialog* dialog = m_meterDialogs.at(static_cast<size_t>(meter))) dialog->OnSweepFinished();
    m_app.m_meterSweepPending.at(static_cast<size_t>(meter)) = 0;
}

}  // namespace shell
