/*
 * Creates the application's single LoudspeakerProcedures and wires its commands.
 * BindLoudspeakerProcedures stores the object in app.m_procedures before Bind registers handlers
 * that capture `this`, so the object has to stay alive while the app dispatches commands.
 * ProceduresOf dereferences that pointer and therefore needs the binding to have run first.
 */
#include "shell/procedures/LoudspeakerProcedures.h"

#include "shell/app/App.h"

using resources::Cmd;

void BindLoudspeakerProcedures(CApp& app) {
    app.m_procedures = std::make_shared<shell::LoudspeakerProcedures>(app);
    app.m_procedures->Bind();
}

namespace shell {

// The sequences object is fetched once from the app and kept by reference.
LoudspeakerProcedures::LoudspeakerProcedures(CApp& app) : m_app(app), m_sequences(SequencesOf(app)) {}

void LoudspeakerProcedures::Bind() {
    CApp& app = m_app;
    const auto command = [&app](Cmd cmd, std::function<void()> handler) {
        app.onCommand(app.Id(cmd), std::move(handler));
    };
    command(Cmd::MeasureFreeAirParameters, [this] { OnMeasureFreeAirParameters(); });
    // Only this command and V(as) get update handlers here, which enable them according to their
    // own conditions.
    app.onUpdate(app.Id(Cmd::MeasureFreeAirParameters),
                 [this](platform::CmdUI& ui) { ui.enable(m_sequences.ImpedanceSweepAllowed()); });
    command(Cmd::MeasureVas, [this] { OnMeasureVas(); });
    app.onUpdate(app.Id(Cmd::MeasureVas), [this](platform::CmdUI& ui) { ui.enable(VasAllowed()); });
    command(Cmd::TestLeadsCalibration, [this] { OnTestLeadsCalibration(); });
    command(Cmd::RubAndBuzzSetup, [this] { OnRubAndBuzzSetup(); });
    command(Cmd::RubAndBuzzReference, [this] { OnRubAndBuzzInit(); });
    command(Cmd::RubAndBuzzNextUnit, [this] { OnRubAndBuzzNext(); });
    command(Cmd::MeasureResistor, [this] { OnMeasureResistor(); });
    command(Cmd::MeasureInductor, [this] { OnMeasureInductor(); });
    command(Cmd::MeasureCapacitor, [this] { OnMeasureCapacitor(); });
}

LoudspeakerProcedures& ProceduresOf(CApp& app) { return *app.m_procedures; }

}  // namespace shell
