// The automatic measurement notes of the application: written when the
// analyzer stops, when a measurement sequence ends and after an array
// simulation.

#include "memories/AppDoc.h"
#include "memories/MeasurementNotes.h"
#include "shell/app/App.h"
#include "shell/frame/MainFrame.h"
#include "shell/sequences/MeasurementSequences.h"

namespace {

// The simulator's inputs (the frame takes them from its bar before it calculates).
memories::ArraySimulationInputs ArraySimulationInputsOf(const CArraySimDlg& simulator) {
    memories::ArraySimulationInputs in;
    in.driverSpl = simulator.m_spl;
    in.driverRadius = simulator.m_radius;
    in.driverSpacing = simulator.m_spacing;
    in.driverCount = simulator.m_driverCount;
    in.xOffset = simulator.m_xOffset;
    in.yOffset = simulator.m_yOffset;
    in.zOffset = simulator.m_zOffset;
    in.horizontalShift = simulator.m_horizontalShift;
    in.height = simulator.m_height;
    in.distance = simulator.m_distance;
    return in;
}

}  // namespace

void CApp::BuildMeasurementNotes() {
    auto* doc = dynamic_cast<CAppDoc*>(Document());
    if (!doc) return;
    memories::ArraySimulationInputs simulation;
    if (m_displayMode == kArraySimDisplay && m_pFrame) simulation = ArraySimulationInputsOf(m_pFrame->ArraySim());
    // In the RTA display the only measurement sequence is the Quick Sweep.
    const bool sequence = m_measurementRunning || shell::SequencesOf(*this).Runner().Running();
    memories::BuildMeasurementNotes(
        *doc, m_notesClock, sequence ? memories::Acquisition::QuickSweep : memories::Acquisition::Manual, simulation);
}

void BindMeasurementNotes(CApp& app) {
    app.Hooks().buildMeasurementNotes = [](CApp& app) { app.BuildMeasurementNotes(); };
}
