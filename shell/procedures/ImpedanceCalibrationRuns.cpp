// The two calibrations of the impedance measurement, each one sweep whose
// curve is evaluated, then one more free-air run that shows the corrected
// curve without loudspeaker parameters:
// - test leads: the shorted leads' resistance and their curve per bin, which
//   every later sweep at the same rate subtracts ("TestLeads.cal");
// - impedance: a known resistor measured with the factor 1.0 gives the factor
//   that scales the channel ratio of every later sweep.
// A new value replaces the old one only once it is valid; a calibration that
// does not complete, its second run included, leaves the old one.

#include "engine/dsp/DisplayRounding.h"
#include "engine/loudspeaker/FreeAirParameters.h"
#include "memories/AppDoc.h"
#include "shell/app/App.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "shell/sequences/ImpedanceRun.h"
#include "state/Calibrations.h"
#include "state/SettingsTable.h"

#include <algorithm>
#include <numeric>

namespace procedures = engine::procedures;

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

// What a test-leads calibration changes besides its runs: the lead resistance and the lead curve.
struct LeadsCalibrationStart final : KeptImpedanceRun<LeadsCalibrationStart> {
    double leadResistance = 0, previousLeadResistance = 0, curveRate = 0;
    int curveExists = 0;
    std::array<double, CAppState::kMaxFftSize> curveMagnitude{}, curvePhase{};
    bool leadsValid = false;  // the leads read 1 ohm or less: their curve is the new one

    template <class F>
    void Fields(CApp& app, F f) {
        RunFields(app, f);
        f(app.m_leadResistance, leadResistance), f(app.m_previousLeadResistance, previousLeadResistance);
        f(app.m_leadCalSampleRate, curveRate), f(app.m_testLeadsCalExists, curveExists);
        f(app.m_leadCalMagnitude, curveMagnitude), f(app.m_leadCalPhase, curvePhase);
    }
};

// What an impedance calibration changes besides its runs: the factor.
struct ImpedanceCalibrationStart final : KeptImpedanceRun<ImpedanceCalibrationStart> {
    double factor = 0, previousFactor = 0;

    template <class F>
    void Fields(CApp& app, F f) {
        RunFields(app, f);
        f(app.m_impedanceCalFactor, factor), f(app.m_previousImpedanceCalFactor, previousFactor);
    }
};

// The smallest lead resistance the settings file gives back. A lead measured below it is
// kept as that step: written as 0, the next start would take it for unmeasured (0.25 ohm).
double SmallestKeptLeadResistance(const CApp& app) {
    const appstate::settings::Key* key = appstate::settings::KeyOf(app, &CAppState::m_leadResistance);
    return key ? appstate::settings::KeptRange(*key).first : 0.0;
}

}  // namespace

// ---- Test leads ---------------------------------------------------------------

void LoudspeakerProcedures::OnTestLeadsCalibration() {
    CApp& app = m_app;
    auto start = std::make_shared<LeadsCalibrationStart>();
    if (!m_sequences.BeginImpedanceRun(*start)) return;
    ImpedanceSweepOptions raw;
    raw.level = SweepLevel::Fixed;
    raw.corrected = false;
    m_sequences.StartImpedanceSequence(
        "Test Leads Calibration", start,
        {
            procedures::Prompt(kShortTheLeads),
            procedures::Compute([&app] {
                CDocZ& workbench = app.m_pDoc->m_z[0];
                app.m_previousLeadResistance = workbench.m_testLeadResistance;
                app.m_leadResistance = workbench.m_testLeadResistance = kRunLeadResistance;
            }),
            m_sequences.ImpedanceSweep(start, raw),
            procedures::Compute([this, start] { start->leadsValid = TakeLeadResistance(); }),
            procedures::Store([this, start] {
                if (start->leadsValid) KeepLeadCurve();
            }),
            // The still shorted leads once more, now with their correction.
            FreeAirSweep(start, FreeAirSubject::Calibration),
            FreeAirFit(FreeAirSubject::Calibration),
            procedures::Store([this, start] {
                ClearRunParameters(CDocZ::MeasuredRe::Cleared);
                // Written only now: a calibration stopped before this point leaves file and memory as they were.
                if (start->leadsValid) m_sequences.Host().SaveTestLeadsCalibration();
            }),
        });
}

bool LoudspeakerProcedures::TakeLeadResistance() {
    CApp& app = m_app;
    CDocZ& workbench = app.m_pDoc->m_z[0];
    const double mean = std::accumulate(workbench.m_magnitude.begin() + kLeadBinFirst,
                                        workbench.m_magnitude.begin() + kLeadBinLast + 1, 0.0) /
                        (kLeadBinLast - kLeadBinFirst + 1);
    const bool valid = mean <= kMaxLeadResistance;
    if (valid) {
        app.m_leadResistance = workbench.m_testLeadResistance =
            std::max(engine::RoundTo5Significant(mean), SmallestKeptLeadResistance(app));
    } else {
        m_sequences.Runner().Tell(kLeadResistanceInvalid);
        if (app.m_previousLeadResistance == 0) app.m_previousLeadResistance = kRunLeadResistance;
        app.m_leadResistance = workbench.m_testLeadResistance = app.m_previousLeadResistance;
    }
    app.m_pDoc->Context().RefreshParametersBar();
    return valid;
}

void LoudspeakerProcedures::KeepLeadCurve() {
    CApp& app = m_app;
    const CDocZ& workbench = app.m_pDoc->m_z[0];
    const int bins = workbench.m_fftSize / 2;
    for (int i = 0; i < bins; ++i) {
        app.m_leadCalMagnitude[i] = workbench.m_magnitude[i] + kLeadCurveMargin;
        app.m_leadCalPhase[i] = workbench.m_phase[i];
    }
    app.m_leadCalSampleRate = workbench.m_sampleRate;
    app.m_testLeadsCalExists = 1;
}

// ---- Impedance calibration -------------------------------------------------------

bool LoudspeakerProcedures::StartImpedanceCalibration() {
    CApp& app = m_app;
    auto start = std::make_shared<ImpedanceCalibrationStart>();
    if (!m_sequences.BeginImpedanceRun(*start)) return false;
    return m_sequences.StartImpedanceSequence(
        "Impedance Calibration", start,
        {
            // The resistor is measured without a factor.
            procedures::Compute([&app] {
                app.m_previousImpedanceCalFactor = app.m_impedanceCalFactor;
                app.m_impedanceCalFactor = 1.0;
            }),
            FreeAirSweep(start, FreeAirSubject::Calibration),
            FreeAirFit(FreeAirSubject::Calibration),
            procedures::Compute([this] { EvaluateImpedanceCalibration(); }),
            // The resistor once more, now with the new factor.
            FreeAirSweep(start, FreeAirSubject::Calibration),
            FreeAirFit(FreeAirSubject::Calibration),
            procedures::Store([this] { ClearRunParameters(CDocZ::MeasuredRe::Kept); }),
        });
}

void LoudspeakerProcedures::EvaluateImpedanceCalibration() {
    CApp& app = m_app;
    const CDocZ& workbench = app.m_pDoc->m_z[0];
    const engine::ImpedanceCurve curve{workbench.m_magnitude, workbench.m_phase, workbench.m_fftSize,
                                       workbench.m_binWidth};
    app.m_estimatedRe = engine::EstimateRe(curve).m_re;
    if (const auto factor = appstate::ImpedanceCalibrationFactor(app.m_calResistor, app.m_estimatedRe)) {
        app.m_impedanceCalFactor = *factor;
        return;
    }
    m_sequences.Runner().Tell(kCalibrationOutOfRange);
    app.m_impedanceCalFactor = app.m_previousImpedanceCalFactor;
}

// ---- The run after a calibration ---------------------------------------------------

void LoudspeakerProcedures::ClearRunParameters(CDocZ::MeasuredRe re) {
    m_app.m_pDoc->m_z[0].ResetMeasuredParameters(re);
    m_app.m_pDoc->Context().RefreshParametersBar();
}

}  // namespace shell
