// The rub-and-buzz production test: a known good unit measured at full level
// is the reference (Memory 1); every unit after it is measured at the test
// level (Memory 2) and passes when its f(s) and Z(max) lie within the
// tolerances of the reference's. Each verdict shows large in its own dialog
// and goes into the Workbench notes; with continuous testing the verdict's OK
// measures the next unit.

#include "engine/impedance/FractionalOctaveSmoothing.h"
#include "engine/loudspeaker/RubAndBuzz.h"
#include "memories/AppDoc.h"
#include "platform/core/MessageService.h"
#include "platform/core/NumberText.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/ModalDialog.h"
#include "resources/Resources.h"
#include "shell/app/App.h"
#include "shell/commands/MemoryCommands.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "shell/sequences/ImpedanceRun.h"
#include "view/AppView.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using resources::Ctl;
using resources::ProcedureDialog;
namespace procedures = engine::procedures;

namespace shell {
namespace {

constexpr const char* kConnectReference =
    "Connect a known good unit to initialize the Rub and Buzz Test.\n\nThen Press OK.";
constexpr const char* kConnectUnit = "Connect a unit for the Rub and Buzz Test.\n\nThen Press OK.";
constexpr const char* kConnectDriver = "Connect a driver for the Rub and Buzz Test\nand Press OK.";
constexpr const char* kReferenceDoneContinuous =
    "\nRub and Buzz Initialization Complete.\n\nConnect the First Test Unit\nand Press OK.\n";
constexpr const char* kReferenceDone =
    "\nRub and Buzz Initialization Complete.\n\nPress OK to proceed with the test.\n";
constexpr const char* kReferenceUnusable =
    "The reference unit gave no resonance to test against, so it was not kept.\n\nConnect a known good unit "
    "and initialize the Rub and Buzz Test again.";
constexpr const char* kNoReference =
    "There is no reference unit in Memory 1 to test against.\n\nConnect a known good unit and initialize the Rub "
    "and Buzz Test first.";

constexpr const char* kNoResonance = "No resonance was found.";

constexpr double kSmoothingOctaves = 0.05;
constexpr int kReferenceMemory = 1, kUnitMemory = 2;

// The verdict as it shows: the word, its size and colour, the error lines.
struct VerdictLook {
    ProcedureDialog dialog;
    const char* word;  // "PASS", "FAIL"
    int pixelHeight;
    platform::Rgb color;
};
constexpr VerdictLook kPassLook{ProcedureDialog::RubAndBuzzPass, "PASSED", 120, {0, 175, 0}};
constexpr VerdictLook kFailLook{ProcedureDialog::RubAndBuzzFail, "FAILED", 140, {255, 0, 0}};

std::string Percent(const char* lead, double value) { return lead + platform::formatNumber("%3.3g", value) + " %"; }

int Id(const CApp& app, Ctl control) {
    return resources::ControlId(resources::EditionFromId(app.m_editionId), control);
}

// The curve of a run, smoothed finer than the sweep's 0.1 octave, before it is judged.
void SmoothForJudging(CDocZ& workbench) {
    const int count = workbench.m_fftSize / 2;
    std::vector<double> work(engine::SmoothingWorkSize(count));
    for (CDocZ::Curve* curve : {&workbench.m_magnitude, &workbench.m_phase})
        engine::SmoothFractionalOctave(*curve, count, kSmoothingOctaves, workbench.m_binWidth, work);
}

void Redraw(CApp& app) {
    if (app.m_pView) app.m_pView->Invalidate();
}

// A message or dialog opened from the render tick holds the tick up: the
// picture under it is composed at once, with the curve just measured.
void RedrawAtOnce(CApp& app) {
    if (app.m_pView) app.m_pView->ComposeNow();
}

bool HasReference(const CAppDoc& doc) {
    const CDocZ& reference = doc.m_z[kReferenceMemory];
    return reference.m_hasData && engine::HasResonance({reference.m_fs, reference.m_zmax});
}

// The reference run changes every record: it hides the memories and keeps the reference in Memory 1.
struct ReferenceRunStart final : KeptImpedanceRun<ReferenceRunStart> {
    bool accepted = false;  // the reference went into Memory 1

    ReferenceRunStart() { parts = memories::ProjectParts::AllRecords().WithCapture(); }

    template <class F>
    void Fields(CApp& app, F f) {
        RunFields(app, f);
    }
};

// What a unit's run changes besides its run: Memory 2 and the unit's errors.
struct UnitRunStart final : KeptImpedanceRun<UnitRunStart> {
    double fsError = 0, zmaxError = 0;
    std::string unmeasured;                                 // why the unit gave no curve; empty: it gave one
    std::optional<LoudspeakerProcedures::Verdict> verdict;  // none: no verdict to show

    UnitRunStart() { parts = memories::ProjectParts::Records({0, kUnitMemory}).WithCapture(); }

    template <class F>
    void Fields(CApp& app, F f) {
        RunFields(app, f);
        f(app.m_rnbFsError, fsError), f(app.m_rnbZmaxError, zmaxError);
    }
};

}  // namespace

void LoudspeakerProcedures::OnRubAndBuzzSetup() {
    CApp& app = m_app;
    platform::ModalDialog dialog(resources::ProcedureDialogTemplate(resources::EditionFromId(app.m_editionId),
                                                                    ProcedureDialog::RubAndBuzzSetup));
    dialog.setExchange([&app](platform::DataExchange& dx) {
        dx.text(Id(app, Ctl::RnbTestLevel), app.m_rnbTestLevelDb, "%g");
        dx.text(Id(app, Ctl::RnbFsTolerance), app.m_rnbFsTolerance, "%g");
        dx.text(Id(app, Ctl::RnbZmaxTolerance), app.m_rnbZmaxTolerance, "%g");
        dx.check(Id(app, Ctl::RnbContinuous), app.m_rnbContinuousTesting);
        dx.check(Id(app, Ctl::RnbSkipConnect), app.m_rnbSkipConnectDialog);
        // Out-of-range settings are brought into range rather than refused.
        app.m_rnbTestLevelDb = std::clamp(app.m_rnbTestLevelDb, -50.0, 0.0);
        app.m_rnbFsTolerance = std::clamp(app.m_rnbFsTolerance, 0.0, 500.0);
        app.m_rnbZmaxTolerance = std::clamp(app.m_rnbZmaxTolerance, 0.0, 500.0);
    });
    // Initialize and Resume close the dialog as OK does, then start their part.
    std::function<void()> then;
    const auto closeThen = [&dialog, &then](std::function<void()> command) {
        return [&dialog, &then, command = std::move(command)] {
            if (dialog.OnOK()) then = command;
        };
    };
    dialog.onClicked(Id(app, Ctl::RnbInitialize), closeThen([this] { OnRubAndBuzzInit(); }));
    dialog.onClicked(Id(app, Ctl::RnbResume), closeThen([this] { OnRubAndBuzzNext(); }));
    dialog.DoModal();
    if (then) then();
}

void LoudspeakerProcedures::OnRubAndBuzzInit() {
    CApp& app = m_app;
    auto start = std::make_shared<ReferenceRunStart>();
    if (!m_sequences.BeginImpedanceRun(*start)) return;
    std::vector<procedures::Step> steps;
    if (!app.m_rnbSkipConnectDialog)
        steps.push_back(procedures::Prompt(app.m_rnbContinuousTesting ? kConnectReference : kConnectUnit));
    steps.push_back(procedures::Compute([&app] {
        HideAllMemories(*app.m_pDoc);
        // The reference's notes are its own: another measurement's (a meter's reading) go.
        app.m_pDoc->m_z[0].m_notes = DriverRecord().m_notes;
    }));
    steps.push_back(FreeAirSweep(start, FreeAirSubject::RubAndBuzzReference));
    steps.push_back(FreeAirFit(FreeAirSubject::RubAndBuzzReference));
    steps.push_back(procedures::Store([this, start] { start->accepted = AcceptReference(); }));
    steps.push_back(procedures::Next([this, start] {
        if (!start->accepted) return;
        RedrawAtOnce(m_app);
        const platform::MsgAnswer answer =
            platform::showMessage(m_app.m_rnbContinuousTesting ? kReferenceDoneContinuous : kReferenceDone,
                                  platform::MsgButtons::OkCancel, platform::MsgIcon::Information);
        if (answer == platform::MsgAnswer::Ok) OnRubAndBuzzNext();
    }));
    if (!m_sequences.StartImpedanceSequence("Rub and Buzz Reference", start, std::move(steps))) return;
    app.m_rnbAwaitingReference = 1;
    Redraw(app);
}

void LoudspeakerProcedures::OnRubAndBuzzNext() {
    CApp& app = m_app;
    auto start = std::make_shared<UnitRunStart>();
    if (!m_sequences.BeginImpedanceRun(*start)) return;
    if (!HasReference(*app.m_pDoc)) return m_sequences.Host().ShowMessage(kNoReference);
    std::vector<procedures::Step> steps;
    // Cancel here ends the test: the unit is not measured and the Workbench stays.
    if (!app.m_rnbSkipConnectDialog && app.m_rnbAwaitingReference) steps.push_back(procedures::Prompt(kConnectDriver));
    steps.push_back(procedures::Compute([&app] {
        app.m_pDoc->m_z[0].Clear();
        Redraw(app);
    }));
    // A unit that gives no curve (an open coil, no unit on the jig, a lost
    // contact) is no failed measurement but a failed unit: the run goes on to
    // its verdict, with nothing to fit.
    steps.push_back(FreeAirSweep(start, FreeAirSubject::RubAndBuzzUnit,
                                 [start](const std::string& reason) { start->unmeasured = reason; }));
    steps.push_back(procedures::Compute([start, fit = FreeAirFit(FreeAirSubject::RubAndBuzzUnit)] {
        if (start->unmeasured.empty()) fit.work();
    }));
    steps.push_back(procedures::Store([this, start] { start->verdict = JudgeUnit(start->unmeasured); }));
    // Without continuous testing each unit is started by hand ("Resume Testing").
    steps.push_back(procedures::Next([this, start] {
        if (start->verdict && ShowVerdict(*start->verdict) && m_app.m_rnbContinuousTesting) OnRubAndBuzzNext();
    }));
    m_sequences.StartImpedanceSequence("Rub and Buzz Unit", start, std::move(steps));
}

std::optional<LoudspeakerProcedures::Verdict> LoudspeakerProcedures::JudgeUnit(const std::string& unmeasured) {
    CApp& app = m_app;
    CAppDoc& doc = *app.m_pDoc;
    // Without a curve the unit keeps the f(s) and Z(max) of 0 that its sweep's start gave it.
    if (unmeasured.empty()) {
        SmoothForJudging(doc.m_z[0]);
        ComputeFreeAirQ(true);
    }
    doc.Context().RefreshParametersBar();  // the bar beside the verdict shows what it was judged from
    SaveToMemory(doc, kUnitMemory);
    const CDocZ& reference = doc.m_z[kReferenceMemory];
    const CDocZ& unit = doc.m_z[kUnitMemory];
    const engine::RubAndBuzzVerdict verdict = engine::JudgeRubAndBuzz(
        {reference.m_fs, reference.m_zmax}, {unit.m_fs, unit.m_zmax}, {app.m_rnbFsTolerance, app.m_rnbZmaxTolerance});
    // Memory 1 lost its reference while the unit was measured.
    if (verdict.m_outcome == engine::RubAndBuzzOutcome::ReferenceWithoutResonance) {
        m_sequences.Runner().Tell(kNoReference);
        return std::nullopt;
    }
    app.m_rnbFsError = verdict.m_fsErrorPercent;
    app.m_rnbZmaxError = verdict.m_zmaxErrorPercent;
    if (app.m_rnbContinuousTesting) app.m_rnbAwaitingReference = 0;
    if (!unmeasured.empty()) return Verdict{false, unmeasured};
    if (verdict.m_outcome == engine::RubAndBuzzOutcome::UnitWithoutResonance) return Verdict{false, kNoResonance};
    return Verdict{verdict.m_outcome == engine::RubAndBuzzOutcome::Pass, ""};
}

bool LoudspeakerProcedures::AcceptReference() {
    CApp& app = m_app;
    CAppDoc& doc = *app.m_pDoc;
    SmoothForJudging(doc.m_z[0]);
    ComputeFreeAirQ(false);
    doc.Context().RefreshParametersBar();
    app.m_rnbAwaitingReference = 0;
    const CDocZ& workbench = doc.m_z[0];
    // A reference without a resonance would make every unit's error infinite:
    // the one in Memory 1 stays.
    if (!engine::HasResonance({workbench.m_fs, workbench.m_zmax})) {
        m_sequences.Runner().Tell(kReferenceUnusable);
        return false;
    }
    SaveToMemory(doc, kReferenceMemory);
    return true;
}

bool LoudspeakerProcedures::ShowVerdict(const Verdict& verdict) {
    CApp& app = m_app;
    const VerdictLook& look = verdict.passed ? kPassLook : kFailLook;
    platform::ModalDialog dialog(
        resources::ProcedureDialogTemplate(resources::EditionFromId(app.m_editionId), look.dialog));
    std::string fsLine = Percent("F(s) error = ", app.m_rnbFsError);
    std::string zmaxLine = Percent("Z(max) error = ", app.m_rnbZmaxError);
    std::string notes = std::string("The Driver ") + look.word + " the rub and buzz test.\r\n";
    if (verdict.failure.empty()) {
        notes += Percent("The error in F(s) was ", app.m_rnbFsError) + "\r\n";
        notes += Percent("The error in Z(max) was ", app.m_rnbZmaxError) + "\r\n";
    } else {
        // Without a resonance there is no error to give: why the unit failed stands in its place.
        fsLine = verdict.failure;
        zmaxLine.clear();
        notes += verdict.failure + "\r\n";
    }
    dialog.setInit([&] {
        dialog.setTextStyle(Id(app, Ctl::RnbVerdict), {"Arial", look.pixelHeight, true, look.color});
        dialog.setText(Id(app, Ctl::RnbFsError), fsLine);
        dialog.setText(Id(app, Ctl::RnbZmaxError), zmaxLine);
        if (!app.m_rnbContinuousTesting) dialog.setText(Id(app, Ctl::RnbNextUnit), "");
        CDocZ& workbench = app.m_pDoc->m_z[0];
        workbench.m_notes += notes;
        RedrawAtOnce(app);
    });
    return dialog.DoModal() == platform::ModalDialog::Result::Ok;
}

}  // namespace shell
