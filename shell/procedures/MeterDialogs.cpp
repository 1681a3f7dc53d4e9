/*
 * Runs one fixed-level impedance sweep per Test click and shows component readings in a modal
 * dialog. MeterDialog owns the dialog, the list of text controls and the sequence. Each subclass's
 * OnSweepFinished evaluates the Workbench curve, fills its readings and calls Complete. OnTest
 * snapshots the shown texts and starts a clear, sweep and store sequence, handing over a restorer
 * for runs that do not finish. RunMeter empties the Workbench before the dialog opens, and
 * MeterRefused gates both Test and closing.
 */
#include "shell/procedures/MeterDialogs.h"

#include "engine/loudspeaker/ComponentMeters.h"
#include "engine/loudspeaker/MeterText.h"
#include "memories/AppDoc.h"
#include "memories/DriverResults.h"
#include "shell/app/App.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "shell/sequences/ImpedanceRun.h"
#include "view/AppView.h"

using resources::Ctl;
using resources::ProcedureDialog;
namespace procedures = engine::procedures;

namespace shell {
namespace {

constexpr const char* kMeasuring = "Please wait while the measurement is performed...";
constexpr const char* kComplete = "Measurement Complete.\nPress the Test button to repeat the measurement.";

CDocZ& Workbench(CApp& app) { return app.m_pDoc->m_z[0]; }

}  // namespace

MeterDialog::MeterDialog(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences,
                         ProcedureDialog dialog, std::vector<Ctl> readings)
    : m_app(app),
      m_sequences(sequences),
      m_dialog(resources::ProcedureDialogTemplate(resources::EditionFromId(app.m_editionId), dialog)),
      m_procedures(procedures) {
    // Index 0 is always the status text and the readings follow, which is why the blanking loop
    // starts at 1.
    m_texts.push_back(Ctl::MeterStatus);
    m_texts.insert(m_texts.end(), readings.begin(), readings.end());
    // The dialog's OK button acts as Test.
    m_dialog.onClicked(platform::kIdOk, [this] { OnTest(); });
    // Close, Esc and the close button wait for a running sweep.
    m_dialog.setCancelGuard([this] { return !m_procedures.MeterRefused(); });
}

int MeterDialog::Id(Ctl control) const {
    return resources::ControlId(resources::EditionFromId(m_app.m_editionId), control);
}

void MeterDialog::ShowReading(Ctl control, const std::string& text) { m_dialog.setText(Id(control), text); }

void MeterDialog::OnTest() {
    auto start = std::make_shared<ImpedanceRunOnly>();
    // While refused, or if the run cannot begin, a click does nothing.
    if (m_procedures.MeterRefused() || !m_sequences.BeginImpedanceRun(*start)) return;
    // A sweep that fails or is stopped leaves the dialog as it was, ready for another Test.
    std::vector<std::string> shown;
    for (Ctl control : m_texts) shown.push_back(m_dialog.text(Id(control)));
    // `shown` is captured by value, so the restorer keeps the texts from before this Test.
    const auto showAgain = [this, shown] {
        for (size_t i = 0; i < m_texts.size(); ++i) m_dialog.setText(Id(m_texts[i]), shown[i]);
    };
    ImpedanceSweepOptions fixedLevel;
    fixedLevel.level = SweepLevel::Fixed;
    m_sequences.StartImpedanceSequence("Meter", start,
                                       {
                                           procedures::Compute([this] {
                                               // Clears the Workbench and repaints before the sweep
                                               // so that an old curve is not displayed during the
                                               // run.
                                               Workbench(m_app).Clear();
                                               if (m_app.m_pView) m_app.m_pView->Invalidate();
                                               m_dialog.setText(Id(Ctl::MeterStatus), kMeasuring);
                                               for (size_t i = 1; i < m_texts.size(); ++i) ShowReading(m_texts[i], "");
                                           }),
                                           m_sequences.ImpedanceSweep(start, fixedLevel),
                                           procedures::Store([this] { OnSweepFinished(); }),
                                       },
                                       showAgain);
    // The dialog's own clicks are no commands: the render tick must be woken.
    if (m_app.Host()) m_app.Host()->requestRenderTick();
}

void MeterDialog::Complete() { m_dialog.setText(Id(Ctl::MeterStatus), kComplete); }

// ---- Resistor ---------------------------------------------------------------------

CMeasure_R::CMeasure_R(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences)
    : MeterDialog(app, procedures, sequences, ProcedureDialog::Resistor, {Ctl::MeterResistance}) {}

void CMeasure_R::OnSweepFinished() {
    CDocZ& workbench = Workbench(m_app);
    // The resistor's notes replace the Workbench notes, while the inductor appends to them and the
    // capacitor also replaces them.
    const double ohms = engine::MeasureResistor(memories::CurveOf(workbench));
    ShowReading(Ctl::MeterResistance, engine::ResistanceText(ohms));
    workbench.m_notes = engine::ResistorNotes(ohms);
    Complete();
}

// ---- Inductor -----------------------------------------------------------------------

CMeasure_L::CMeasure_L(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences)
    : MeterDialog(app, procedures, sequences, ProcedureDialog::Inductor, {Ctl::MeterInductance, Ctl::MeterInductorRe}) {
}

void CMeasure_L::OnSweepFinished() {
    EvaluateSweep();
    Complete();
}

void CMeasure_L::EvaluateSweep() {
    CDocZ& workbench = Workbench(m_app);
    const engine::InductorReading reading = engine::MeasureInductor(memories::CurveOf(workbench));
    // A curve that is not an inductor is still shown with its readings after the user has been
    // told.
    if (!reading.m_isInductor) m_sequences.Runner().Tell(engine::kNotAnInductor);
    ShowReading(Ctl::MeterInductorRe, engine::InductorResistanceText(reading.m_re));
    ShowReading(Ctl::MeterInductance, engine::InductanceText(reading.m_mh));
    workbench.m_notes += engine::InductorNotes(reading.m_mh, reading.m_re);
}

// ---- Capacitor ------------------------------------------------------------------------

CMeasure_C::CMeasure_C(CApp& app, LoudspeakerProcedures& procedures, MeasurementSequences& sequences)
    : MeterDialog(app, procedures, sequences, ProcedureDialog::Capacitor, {Ctl::MeterCapacitance}) {}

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
    // A pending sound-system calibration belongs to the next Quick Sweep.
    return m_app.m_sysCalPending || m_sequences.Runner().Running();
}

namespace {

void RunMeter(CApp& app, MeterDialog&& dialog) {
    // Without a document, no dialog opens.
    if (!app.m_pDoc) return;
    // The Workbench is emptied through RunEdit on the Workbench part before the dialog opens.
    app.m_pDoc->RunEdit(memories::ProjectParts::Workbench(), [&app] { app.m_pDoc->m_z[0].Clear(); });
    if (app.m_pView) app.m_pView->Invalidate();
    // Blocks until the dialog closes; the temporary dialog lives until RunMeter returns, which
    // covers its `this`-capturing handlers.
    dialog.DoModal();
}

}  // namespace

// Each command builds a fresh dialog, so no readings carry over between openings.
void LoudspeakerProcedures::OnMeasureResistor() { RunMeter(m_app, CMeasure_R(m_app, *this, m_sequences)); }
void LoudspeakerProcedures::OnMeasureInductor() { RunMeter(m_app, CMeasure_L(m_app, *this, m_sequences)); }
void LoudspeakerProcedures::OnMeasureCapacitor() { RunMeter(m_app, CMeasure_C(m_app, *this, m_sequences)); }

}  // namespace shell
