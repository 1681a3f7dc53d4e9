/*
 * Creates the application's single LoudspeakerProcedures object and wires it in. Menu commands go
 * to the procedures' entry points, and update handlers enable the free-air and V(as) commands only
 * when those may run. Each procedure's finishing part is registered with the measurement
 * sequences, which call it at the end of a completed impedance sweep whenever that procedure's
 * flag is set.
 */
#include "shell/LoudspeakerProcedures.h"

#include "shell/App.h"
#include "shell/MeterDialogs.h"

using resources::Cmd;

// The object lives in app.m_procedures, which is the pointer ProceduresOf dereferences, so this
// must run before anything calls ProceduresOf.
void BindLoudspeakerProcedures(CApp& app) {
    app.m_procedures = std::make_shared<shell::LoudspeakerProcedures>(app);
    app.m_procedures->Bind();
}

namespace shell {

LoudspeakerProcedures::LoudspeakerProcedures(CApp& app) : m_app(app), m_sequences(SequencesOf(app)) {}

LoudspeakerProcedures::~LoudspeakerProcedures() = default;

void LoudspeakerProcedures::Bind() {
    CApp& app = m_app;
    const auto command = [&app](Cmd cmd, std::function<void()> handler) {
        app.onCommand(app.Id(cmd), std::move(handler));
    };
    command(Cmd::MeasureFreeAirParameters, [this] { OnMeasureFreeAirParameters(); });
    // Enabled only while audio input is stopped and the audio device is ready
    // (ImpedanceSweepAllowed).
    app.onUpdate(app.Id(Cmd::MeasureFreeAirParameters),
                 [this](platform::CmdUI& ui) { ui.enable(m_sequences.ImpedanceSweepAllowed()); });
    command(Cmd::MeasureVas, [this] { OnMeasureVas(); });
    app.onUpdate(app.Id(Cmd::MeasureVas), [this](platform::CmdUI& ui) { ui.enable(VasAllowed()); });
    command(Cmd::RubAndBuzzSetup, [this] { OnRubAndBuzzSetup(); });
    command(Cmd::RubAndBuzzReference, [this] { OnRubAndBuzzInit(); });
    command(Cmd::RubAndBuzzNextUnit, [this] { OnRubAndBuzzNext(); });
    command(Cmd::MeasureResistor, [this] { OnMeasureResistor(); });
    command(Cmd::MeasureInductor, [this] { OnMeasureInductor(); });
    command(Cmd::MeasureCapacitor, [this] { OnMeasureCapacitor(); });

    // Lets the measurement sequences start a free-air run with a request of their own; the result
    // tells whether a sweep started.
    m_sequences.startFreeAirRun = [this](ImpedanceSweepRequest request) {
        return OnMeasureFreeAirParameters(std::move(request));
    };
    // One slot per ImpedanceProcedure. SetImpedanceProcedure uses at(), so an out-of-range value
    // throws, and registering a slot again replaces it. Slots left empty are skipped when the
    // sweep ends.
    m_sequences.SetImpedanceProcedure(ImpedanceProcedure::Vas, [this] { ComputeVasFromSecondSweep(); });
    m_sequences.SetImpedanceProcedure(ImpedanceProcedure::FreeAir, [this] { FinishFreeAirMeasurement(); });
    const std::pair<ImpedanceProcedure, int> meters[] = {{ImpedanceProcedure::ResistorMeter, MeterDialog::kResistor},
                                                         {ImpedanceProcedure::InductorMeter, MeterDialog::kInductor},
                                                         {ImpedanceProcedure::CapacitorMeter, MeterDialog::kCapacitor}};
    // The capture copies the structured binding into a plain variable, because C++17 lambdas
    // cannot capture structured bindings directly. Each meter slot is run only when its own entry
    // in m_meterSweepPending is set.
    for (const auto& [procedure, meter] : meters)
        m_sequences.SetImpedanceProcedure(procedure, [this, meter = meter] { MeterSweepFinished(meter); });
}

// The returned reference stays valid only while app.m_procedures holds the object.
LoudspeakerProcedures& ProceduresOf(CApp& app) { return *app.m_procedures; }

}  // namespace shell
