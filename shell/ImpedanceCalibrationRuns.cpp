// The two calibrations of the impedance measurement, each one impedance sweep
// whose end evaluates the curve, then one more run that shows the corrected
// curve without loudspeaker parameters:
// - test leads: the shorted leads' resistance and their curve per bin, which
//   every later sweep at the same rate subtracts ("TestLeads.cal");
// - impedance: a known resistor measured with the factor 1.0 gives the factor
//   that scales the channel ratio of every later sweep.
// A new value replaces the old one only once it is valid; a run that does not
// complete leaves the old one.

#include "engine/dsp/DisplayRounding.h"
#include "engine/loudspeaker/FreeAirParameters.h"
#include "memories/AppDoc.h"
#include "resources/Resources.h"
#include "shell/App.h"
#include "shell/MeasurementSequences.h"
#include "state/Calibrations.h"

#include <numeric>

namespace shell {
namespace {

constexpr const char* kShortTheLeads = "Short the test leads and click OK";
constexpr const char* kLeadResistanceInvalid =
    "The measured test lead resistance is not valid because it was greater than 1 Ohm. The old test lead "
    "resistance will be retained. Please check the hardware and try again.";
constexpr const char* kCalibrationOutOfRange =
    "The calibration result was outside the valid range. \nThe old calibration was retained. \nPlease check the "
    "measurement setup and try again.";

constexpr double kRunLeadResistance = 0.25;  // ohm, while the leads are measured
constexpr double kMaxLeadResistance = 1.0;   // ohm
constexpr int kLeadBinFirst = 20, kLeadBinLast = 40;
constexpr double kLeadCurveMargin = 0.005;  // ohm above the measured curve

}  // namespace

// ---- Test leads ---------------------------------------------------------------

void MeasurementSequences::OnTestLeadsCalibration() {
    CApp& app = m_app;
    if (m_runner.Running() || app.m_measurementRunning || !app.m_pDoc) return;
    if (!m_host.AskOkCancel(kShortTheLeads)) return;
    CDocZ& workbench = app.m_pDoc->m_z[0];
    const double leadResistance = app.m_leadResistance, recordLeadResistance = workbench.m_testLeadResistance;
    app.m_testLeadsStep = 1;
    app.m_previousLeadResistance = workbench.m_testLeadResistance;
    app.m_leadResistance = kRunLeadResistance;
    workbench.m_testLeadResistance = kRunLeadResistance;
    ImpedanceSweepRequest request;
    request.rollBack = [&app, leadResistance, recordLeadResistance] {
        app.m_leadResistance = leadResistance;
        app.m_pDoc->m_z[0].m_testLeadResistance = recordLeadResistance;
    };
    StartImpedanceSweep(std::move(request));
}

void MeasurementSequences::FinishTestLeadsCalibration() {
    CApp& app = m_app;
    CDocZ& workbench = app.m_pDoc->m_z[0];
    app.m_leadResistance = 0;
    workbench.m_testLeadResistance = 0;
    const double mean = std::accumulate(workbench.m_magnitude.begin() + kLeadBinFirst,
                                        workbench.m_magnitude.begin() + kLeadBinLast + 1, 0.0) /
                        (kLeadBinLast - kLeadBinFirst + 1);
    if (!(mean <= kMaxLeadResistance)) {
        AfterSweep([this] { m_host.ShowMessage(kLeadResistanceInvalid); });
        if (app.m_previousLeadResistance == 0) app.m_previousLeadResistance = kRunLeadResistance;
        app.m_leadResistance = workbench.m_testLeadResistance = app.m_previousLeadResistance;
    } else {
        app.m_leadResistance = workbench.m_testLeadResistance = engine::RoundTo5Significant(mean);
        const int bins = workbench.m_fftSize / 2;
        for (int i = 0; i < bins; ++i) {
            app.m_leadCalMagnitude[i] = workbench.m_magnitude[i] + kLeadCurveMargin;
            app.m_leadCalPhase[i] = workbench.m_phase[i];
        }
        app.m_leadCalSampleRate = workbench.m_sampleRate;
        app.m_testLeadsCalExists = 1;
        m_host.SaveTestLeadsCalibration();
    }
    if (!app.m_freeAirStep) {
        app.m_pDoc->Context().RefreshParametersBar();
        m_host.SetStatusText(resources::kIdleMessage);
    }
    app.m_resetAfterLeadsRerun = 0;
    // The still shorted leads once more, now with their correction.
    if (app.m_testLeadsStep)
        AfterSweep([this] { StartCalibrationRerun(&CAppState::m_testLeadsStep, &CAppState::m_resetAfterLeadsRerun); });
}

// ---- Impedance calibration -------------------------------------------------------

bool MeasurementSequences::StartImpedanceCalibration() {
    CApp& app = m_app;
    if (m_runner.Running() || app.m_measurementRunning || !app.m_pDoc) return false;
    const double factor = app.m_impedanceCalFactor;
    app.m_zCalStep = 1;
    app.m_previousImpedanceCalFactor = factor;
    app.m_impedanceCalFactor = 1.0;
    ImpedanceSweepRequest request;
    request.rollBack = [&app, factor] { app.m_impedanceCalFactor = factor; };
    bool started = false;
    if (startFreeAirRun) {
        started = startFreeAirRun(std::move(request));
    } else {
        request.completion = [this] {
            EvaluateImpedanceCalibration();
            AfterSweep([this] { StartCalibrationRerun(&CAppState::m_zCalStep, &CAppState::m_resetAfterCalRerun); });
        };
        started = StartImpedanceSweep(std::move(request));
    }
    if (!started) {
        app.m_impedanceCalFactor = factor;
        app.m_zCalStep = 0;
    }
    return started;
}

void MeasurementSequences::EvaluateImpedanceCalibration() {
    CApp& app = m_app;
    const CDocZ& workbench = app.m_pDoc->m_z[0];
    const engine::ImpedanceCurve curve{workbench.m_magnitude, workbench.m_phase, workbench.m_fftSize,
                                       workbench.m_binWidth};
    app.m_estimatedRe = engine::EstimateRe(curve).m_re;
    if (const auto factor = appstate::ImpedanceCalibrationFactor(app.m_calResistor, app.m_estimatedRe)) {
        app.m_impedanceCalFactor = *factor;
        return;
    }
    AfterSweep([this] { m_host.ShowMessage(kCalibrationOutOfRange); });
    app.m_impedanceCalFactor = app.m_previousImpedanceCalFactor;
}

// ---- The run after a calibration ---------------------------------------------------

bool MeasurementSequences::StartCalibrationRerun(int CAppState::*stepFlag, int CAppState::*resetFlag) {
    CApp& app = m_app;
    bool started = false;
    if (startFreeAirRun) {
        started = startFreeAirRun({});
    } else {
        // Without the free-air measurement: a plain sweep, whose start has
        // already cleared the measured parameters.
        ImpedanceSweepRequest request;
        request.completion = [&app, resetFlag] {
            if (!(app.*resetFlag)) return;
            app.m_pDoc->m_z[0].ResetMeasuredParameters();
            app.*resetFlag = 0;
        };
        started = StartImpedanceSweep(std::move(request));
    }
    app.*stepFlag = 0;
    if (started) app.*resetFlag = 1;
    return started;
}

}  // namespace shell
