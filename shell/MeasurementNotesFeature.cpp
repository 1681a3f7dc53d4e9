// The automatic measurement notes of the application: written when the
// analyzer stops, when a measurement sequence ends and after an array
// simulation.

#include "memories/AppDoc.h"
#include "memories/MeasurementNotes.h"
#include "platform/core/NumberText.h"
#include "shell/App.h"
#include "shell/MainFrame.h"

namespace {

// The simulator's inputs as its bar holds them (the frame pulls them into the
// simulator before it calculates); a field that does not read counts as 0.
memories::ArraySimulationInputs ArraySimulationBarValues(const CMainFrame& frame) {
    using resources::Ctl;
    const platform::DialogBar& bar = frame.BarOf(resources::Bar::ArraySim);
    const auto number = [&](Ctl control) {
        return platform::parseDouble(bar.text(frame.ControlId(control))).value_or(0);
    };
    memories::ArraySimulationInputs in;
    in.driverSpl = number(Ctl::ArraySpl);
    in.driverRadius = number(Ctl::ArrayRadius);
    in.driverSpacing = number(Ctl::ArraySpacing);
    in.driverCount = platform::parseInt(bar.text(frame.ControlId(Ctl::ArrayDriverCount))).value_or(0);
    in.xOffset = number(Ctl::ArrayXOffset);
    in.yOffset = number(Ctl::ArrayYOffset);
    in.zOffset = number(Ctl::ArrayZOffset);
    in.horizontalShift = number(Ctl::ArrayHorizontalShift);
    in.height = number(Ctl::ArrayHeight);
    in.distance = number(Ctl::ArrayDistance);
    return in;
}

}  // namespace

void CApp::BuildMeasurementNotes() {
    auto* doc = dynamic_cast<CAppDoc*>(Document());
    if (!doc) return;
    memories::ArraySimulationInputs simulation;
    if (m_displayMode == kArraySimDisplay && m_pFrame) simulation = ArraySimulationBarValues(*m_pFrame);
    memories::BuildMeasurementNotes(*doc, m_notesClock, simulation);
}

void BindMeasurementNotes(CApp& app) {
    app.Hooks().buildMeasurementNotes = [](CApp& app) { app.BuildMeasurementNotes(); };
}
