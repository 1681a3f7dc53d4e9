// "Measure Free-Air Parameters": one impedance sweep of the driver hanging in
// free air, whose curve gives f(s), Z(max), R(e), the Q values, L(e) and S(D)
// in the Workbench driver record. The same run (FreeAirSweep, FreeAirFit) is
// a step of the calibrations and of the rub-and-buzz test.

#include "engine/loudspeaker/FreeAirParameters.h"
#include "engine/loudspeaker/RubAndBuzz.h"
#include "memories/AppDoc.h"
#include "memories/DriverResults.h"
#include "resources/Resources.h"
#include "shell/app/App.h"
#include "shell/frame/MainFrame.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "shell/sequences/ImpedanceRun.h"
#include "state/BarLimits.h"
#include "state/FrequencyAutoRange.h"
#include "view/AppView.h"

#include <optional>

using resources::Bar;
using resources::Ctl;
namespace procedures = engine::procedures;

namespace shell {
namespace {

// Prompt shown before the sweep, and the status text shown during the sweep.
constexpr const char* kConnectTheDriver = "Connect the driver and click OK.";
constexpr const char* kTestInProgress = "Please Wait...test procedure in progress.";

}  // namespace

bool LoudspeakerProcedures::OnMeasureFreeAirParameters() {
    auto start = std::make_shared<ImpedanceRunOnly>();
    // When the run cannot begin, no steps are built and nothing changes.
    if (!m_sequences.BeginImpedanceRun(*start)) return false;
    std::vector<procedures::Step> steps;
    // The connect prompt is left out when the app is set to skip it.
    if (!m_app.m_skipInitialConnectDialog) steps.push_back(procedures::Prompt(kConnectTheDriver));
    steps.push_back(FreeAirSweep(start, FreeAirSubject::Driver));
    steps.push_back(FreeAirFit(FreeAirSubject::Driver));
    // Steps run in list order: the optional prompt, then the sweep, then the fit.
    return m_sequences.StartImpedanceSequence("Free-Air Parameters", start, std::move(steps));
}

void LoudspeakerProcedures::FinishFreeAirMeasurement() {
    // The status returns to idle before any message is shown; a null message means there is
    // nothing to tell.
    const char* told = engine::ResonanceMessage(FitFreeAirParameters(false));
    m_sequences.Host().SetStatusText(resources::kIdleMessage);
    if (told) m_sequences.Host().ShowMessage(told);
}

procedures::Step LoudspeakerProcedures::FreeAirSweep(std::shared_ptr<ImpedanceRunStart> run, FreeAirSubject subject,
                                                     std::function<void(const std::string&)> unmeasured) {
    ImpedanceSweepOptions options;
    options.unmeasured = std::move(unmeasured);
    options.status = kTestInProgress;
    options.showsResult = false;  // the fit shows it
    // Driver keeps the default level and ohms range; each other subject overrides one or both.
    switch (subject) {
        case FreeAirSubject::Driver:
            break;
        case FreeAirSubject::RubAndBuzzReference:
            options.level = SweepLevel::Fixed;
            options.ohmsRange = OhmsRange::AutoCoarser;
            break;
        case FreeAirSubject::RubAndBuzzUnit:
            options.level = SweepLevel::RubAndBuzzTest;
            options.ohmsRange = OhmsRange::Kept;
            break;
        case FreeAirSubject::Calibration:
            options.level = SweepLevel::Fixed;
            break;
    }
    return m_sequences.ImpedanceSweep(std::move(run), options);
}

procedures::Step LoudspeakerProcedures::FreeAirFit(FreeAirSubject subject) {
    return procedures::Compute([this, subject] {
        const char* told = engine::ResonanceMessage(FitFreeAirParameters(subject == FreeAirSubject::RubAndBuzzUnit));
        m_sequences.ShowSweepEndStatus(resources::kIdleMessage);
        // Calibration runs never tell the user; every other subject reports the message through
        // the runner.
        if (told && subject != FreeAirSubject::Calibration) m_sequences.Runner().Tell(told);
    });
}

engine::FreeAirParameters LoudspeakerProcedures::FitFreeAirParameters(bool unitPeaks) {
    CApp& app = m_app;
    CDocZ& workbench = app.m_pDoc->m_z[0];
    // Order matters: ComputeFreeAirQ stores f(s) first, so FollowResonance reads the stored value
    // (possibly kept or 0), then S(D) is stored and the bar refreshed.
    const engine::FreeAirParameters fit = ComputeFreeAirQ(unitPeaks);
    FollowResonance(workbench.m_fs);
    memories::StorePistonArea(workbench);
    app.m_pDoc->Context().RefreshParametersBar();
    return fit;
}

engine::FreeAirParameters LoudspeakerProcedures::ComputeFreeAirQ(bool unitPeaks) {
    CApp& app = m_app;
    CDocZ& workbench = app.m_pDoc->m_z[0];
    std::optional<double> peaksBelow;
    // A unit's peak search is capped at kUnitPeakSearchSpan times the f(s) held in m_z[1].
    if (unitPeaks) peaksBelow = engine::kUnitPeakSearchSpan * app.m_pDoc->m_z[1].m_fs;
    engine::FreeAirParameters found = engine::ComputeFreeAirQ(memories::CurveOf(workbench), peaksBelow);
    // Bin and R(e) go to the app even when no resonance was fitted.
    app.m_resonanceBin = found.m_resonanceBin;
    app.m_estimatedRe = found.m_re;
    engine::FreeAirParameters stored = found;
    // Without a resonance that could be fitted f(s) and Z(max) keep what the
    // record holds (0 after the sweep's reset, the free-air values during a
    // V(as) run); a unit whose search was narrowed has none.
    if (!engine::ResonanceFitted(found)) {
        // With no fit, a unit or a zero R(e) gives f(s) 0; otherwise the record's earlier f(s)
        // stays. Example: driver, R(e) 6.2, record f(s) 35 gives 35.
        stored.m_fs = unitPeaks || found.m_re == 0 ? 0 : workbench.m_fs;
        stored.m_zmax = unitPeaks ? 0 : workbench.m_zmax;
    }
    memories::StoreFreeAirParameters(workbench, stored);
    // Returns the raw fit, not the stored copy, so the caller's message reflects the fit itself.
    return found;
}

void LoudspeakerProcedures::FollowResonance(double fs) {
    CApp& app = m_app;
    // Without auto-ranging the limits stay as they are.
    if (!app.m_autoRanging) return;
    auto* frame = MainFrameOf(app);
    const int lowId = frame ? frame->ControlId(Ctl::ZLowFreq) : 0;
    const int highId = frame ? frame->ControlId(Ctl::ZHighFreq) : 0;
    // Items start at -1 and are filled from the bar, or from the lists when there is no main
    // frame.
    appstate::ZFrequencyLimits limits{app.m_zMinFreq, app.m_zMaxFreq, -1, -1};
    if (frame) {
        limits.lowItem = frame->BarOf(Bar::Impedance).selection(lowId);
        limits.highItem = frame->BarOf(Bar::Impedance).selection(highId);
    } else {
        limits.lowItem = appstate::kZLowFreqList.ItemOf(app.m_zMinFreq, -1);
        limits.highItem = appstate::kZHighFreqList.ItemOf(app.m_zMaxFreq, -1);
    }
    const appstate::ZFrequencyLimits followed = appstate::FollowResonance(fs, limits);
    // The app's limits are always updated, while bar selections change only with a frame and only
    // for items that moved.
    app.m_zMinFreq = followed.minFreq;
    app.m_zMaxFreq = followed.maxFreq;
    if (!frame) return;
    if (followed.lowItem != limits.lowItem) frame->BarOf(Bar::Impedance).select(lowId, followed.lowItem);
    if (followed.highItem != limits.highItem) frame->BarOf(Bar::Impedance).select(highId, followed.highItem);
}

}  // namespace shell
