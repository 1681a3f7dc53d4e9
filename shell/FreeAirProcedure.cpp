// "Measure Free-Air Parameters": one impedance sweep of the driver hanging in
// free air, whose curve gives f(s), Z(max), R(e), the Q values, L(e) and S(D)
// in the Workbench driver record. The same run is the measuring step of the
// impedance calibration and of the rub-and-buzz test.

#include "engine/loudspeaker/FreeAirParameters.h"
#include "engine/loudspeaker/RubAndBuzz.h"
#include "memories/AppDoc.h"
#include "memories/DriverResults.h"
#include "resources/Resources.h"
#include "shell/App.h"
#include "shell/LoudspeakerProcedures.h"
#include "shell/MainFrame.h"
#include "state/BarLimits.h"
#include "state/FrequencyAutoRange.h"
#include "view/AppView.h"

#include <optional>

using resources::Bar;
using resources::Ctl;

namespace shell {
namespace {

constexpr const char* kConnectTheDriver = "Connect the driver and click OK.";
constexpr const char* kTestInProgress = "Please Wait...test procedure in progress.";

}  // namespace

bool LoudspeakerProcedures::OnMeasureFreeAirParameters(ImpedanceSweepRequest request) {
    CApp& app = m_app;
    if (m_sequences.Runner().Running() || app.m_measurementRunning || !app.m_pDoc) return false;
    // The calibrations and the rub-and-buzz test have asked already.
    const bool ask = !(app.m_skipInitialConnectDialog || app.m_testLeadsStep || app.m_zCalStep ||
                       app.m_rnbReferenceStep || app.m_rnbTestStep);
    if (ask && !m_sequences.Host().AskOkCancel(kConnectTheDriver)) return false;
    app.m_freeAirStep = 1;
    app.m_vasStep = 0;  // a V(as) procedure never overlaps a free-air run
    m_sequences.Host().SetStatusText(kTestInProgress);
    if (m_sequences.StartImpedanceSweep(std::move(request))) return true;
    app.m_freeAirStep = 0;
    return false;
}

engine::FreeAirParameters LoudspeakerProcedures::ComputeFreeAirQ(bool unitPeaks, bool report) {
    CApp& app = m_app;
    CDocZ& workbench = app.m_pDoc->m_z[0];
    std::optional<double> peaksBelow;
    if (unitPeaks) peaksBelow = engine::kUnitPeakSearchSpan * app.m_pDoc->m_z[1].m_fs;
    engine::FreeAirParameters found = engine::ComputeFreeAirQ(memories::CurveOf(workbench), peaksBelow);
    app.m_resonanceBin = found.m_resonanceBin;
    app.m_estimatedRe = found.m_re;
    engine::FreeAirParameters stored = found;
    // Without a resonance f(s) and Z(max) keep what the record holds (0 after
    // the sweep's reset, the free-air values during a V(as) run); a unit
    // whose search was narrowed has none.
    if (!found.m_resonanceFound && !unitPeaks) {
        stored.m_fs = found.m_re == 0 ? 0 : workbench.m_fs;
        stored.m_zmax = workbench.m_zmax;
    }
    memories::StoreFreeAirParameters(workbench, stored);
    const bool calibrating =
        app.m_testLeadsStep || app.m_zCalStep || app.m_resetAfterCalRerun || app.m_resetAfterLeadsRerun;
    if (!found.m_resonanceFound && !calibrating) {
        if (report) m_sequences.AfterSweep([this] { m_sequences.Host().ShowMessage(engine::kResonanceNotFound); });
        app.m_vasStep = 0;
    }
    return found;
}

void LoudspeakerProcedures::FollowResonance(double fs) {
    CApp& app = m_app;
    if (!app.m_autoRanging) return;
    auto* frame = dynamic_cast<CMainFrame*>(app.MainWindow());
    const int lowId = frame ? frame->ControlId(Ctl::ZLowFreq) : 0;
    const int highId = frame ? frame->ControlId(Ctl::ZHighFreq) : 0;
    appstate::ZFrequencyLimits limits{app.m_zMinFreq, app.m_zMaxFreq, -1, -1};
    if (frame) {
        limits.lowItem = frame->BarOf(Bar::Impedance).selection(lowId);
        limits.highItem = frame->BarOf(Bar::Impedance).selection(highId);
    } else {
        limits.lowItem = appstate::kZLowFreqList.ItemOf(app.m_zMinFreq, -1);
        limits.highItem = appstate::kZHighFreqList.ItemOf(app.m_zMaxFreq, -1);
    }
    const appstate::ZFrequencyLimits followed = appstate::FollowResonance(fs, limits);
    app.m_zMinFreq = followed.minFreq;
    app.m_zMaxFreq = followed.maxFreq;
    if (!frame) return;
    if (followed.lowItem != limits.lowItem) frame->BarOf(Bar::Impedance).select(lowId, followed.lowItem);
    if (followed.highItem != limits.highItem) frame->BarOf(Bar::Impedance).select(highId, followed.highItem);
}

void LoudspeakerProcedures::FinishFreeAirMeasurement() {
    CApp& app = m_app;
    CDocZ& workbench = app.m_pDoc->m_z[0];
    ComputeFreeAirQ(app.m_rnbTestStep != 0, true);
    FollowResonance(workbench.m_fs);
    memories::StorePistonArea(workbench);
    app.m_pDoc->Context().RefreshParametersBar();

    // An impedance calibration's resistor was measured with the factor 1.0.
    const bool calibration = app.m_zCalStep != 0;
    if (calibration) m_sequences.EvaluateImpedanceCalibration();
    app.m_freeAirStep = 0;
    // The run after a calibration shows the corrected curve without parameters.
    for (int CAppState::*reset : {&CAppState::m_resetAfterCalRerun, &CAppState::m_resetAfterLeadsRerun}) {
        if (!(app.*reset)) continue;
        workbench.ResetMeasuredParameters();
        app.*reset = 0;
        app.m_pDoc->Context().RefreshParametersBar();
    }
    // The resistor once more, now with the new factor.
    if (calibration)
        m_sequences.AfterSweep([this, &app] {
            const bool started = OnMeasureFreeAirParameters();
            app.m_zCalStep = 0;
            app.m_resetAfterCalRerun = started ? 1 : 0;
        });
    if (app.m_rnbTestStep || app.m_rnbReferenceStep) EvaluateRubAndBuzz();
    m_sequences.Host().SetStatusText(resources::kIdleMessage);
}

}  // namespace shell
