// "Measure V(as)": the free-air measurement completed by the method chosen on
// the parameters bar. The test-box and added-mass methods measure once more
// (the free-air record waits in the first V(as) work record meanwhile, the
// second sweep's record lands in the second); the known-SPL and known-M(md)
// methods compute at once.

#include "engine/loudspeaker/VasMethods.h"
#include "memories/AppDoc.h"
#include "memories/DriverResults.h"
#include "shell/app/App.h"
#include "shell/frame/MainFrame.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "shell/sequences/ImpedanceRun.h"

#include <memory>

namespace procedures = engine::procedures;

namespace shell {
namespace {

using engine::VasMethod;
using engine::VasOutcome;

constexpr const char* kPlaceOnTheBox = "Place the driver on the test box and click OK";
constexpr const char* kAddTheMass = "Add the mass to the driver and click OK";

CDocZ& FirstWorkRecord(CAppDoc& doc) { return doc.m_z[CAppDoc::kProjectRecords]; }
CDocZ& SecondWorkRecord(CAppDoc& doc) { return doc.m_z[CAppDoc::kProjectRecords + 1]; }

// What a V(as) second sweep changes besides its run: the two work records.
struct VasRunStart final : KeptImpedanceRun<VasRunStart> {
    std::unique_ptr<CDocZ> first = std::make_unique<CDocZ>(), second = std::make_unique<CDocZ>();
    engine::FreeAirParameters secondFit;  // the second curve's fit, for the store after it

    template <class F>
    void Fields(CApp& app, F f) {
        RunFields(app, f);
        if (CAppDoc* doc = app.m_pDoc) f(FirstWorkRecord(*doc), *first), f(SecondWorkRecord(*doc), *second);
    }
    // The free-air record waiting in the first work record comes back onto the Workbench at the end.
    void KeepUserEdit(CApp& app, const std::function<void(CDocZ&)>& edit) override {
        ImpedanceRunStart::KeepUserEdit(app, edit);
        if (app.m_pDoc) edit(FirstWorkRecord(*app.m_pDoc));
    }
};

}  // namespace

bool LoudspeakerProcedures::VasAllowed() const {
    const CApp& app = m_app;
    if (!app.m_pDoc || app.m_inputRunning || !app.m_audioReady || m_sequences.Runner().Running()) return false;
    const CDocZ& workbench = app.m_pDoc->m_z[0];
    // Every method divides by the free-air f(s) and Q(es).
    return workbench.m_fs > 0 && workbench.m_qes > 0;
}

void LoudspeakerProcedures::OnMeasureVas() {
    CApp& app = m_app;
    if (!app.m_pDoc || m_sequences.Runner().Running() || app.m_measurementRunning) return;
    // No method computes from a number the user did not type: an input that
    // shows no number holds the last one that was.
    if (CMainFrame* frame = MainFrameOf(app); frame && !frame->ParametersBarHoldsNumbers()) return;
    CAppDoc& doc = *app.m_pDoc;
    CDocZ& workbench = doc.m_z[0];
    const int method = app.m_parametersTestMethod;
    const auto vasMethod = static_cast<VasMethod>(method);
    const engine::VasInputs inputs = memories::VasInputsOf(workbench, app.m_spl283VMode != 0);
    const engine::FreeAirDriver freeAir = memories::FreeAirDriverOf(workbench);
    const auto tell = [this](VasOutcome outcome) { m_sequences.Host().ShowMessage(engine::VasMessage(outcome)); };
    // A refusal changes nothing.
    if (vasMethod == VasMethod::TestBox || vasMethod == VasMethod::AddedMass) {
        if (const VasOutcome refusal = engine::CheckVasInputs(vasMethod, inputs, freeAir); refusal != VasOutcome::Done)
            return tell(refusal);
        return StartVasSecondSweep(method);
    }

    engine::VasResult result;
    if (vasMethod == VasMethod::KnownSpl)
        result = engine::ComputeVasFromSpl(inputs, freeAir);
    else if (vasMethod == VasMethod::KnownMmd)
        result = engine::ComputeVasFromMmd(inputs, freeAir);
    else
        return;  // no method chosen
    if (result.m_outcome != VasOutcome::Done) return tell(result.m_outcome);
    doc.RunEdit(memories::ProjectParts::Workbench(), [&] {
        GoAheadWithVas(method);
        memories::StoreVasParameters(workbench, result.m_parameters);
    });
    if (vasMethod == VasMethod::KnownSpl) SecondWorkRecord(doc).Clear();
    doc.Context().RefreshParametersBar();
    doc.Context().InvalidateView();
}

void LoudspeakerProcedures::GoAheadWithVas(int method) {
    CDocZ& workbench = m_app.m_pDoc->m_z[0];
    memories::StorePistonArea(workbench);
    // The known M(md) leaves the method as it was.
    if (static_cast<VasMethod>(method) != VasMethod::KnownMmd) workbench.m_vasMethod = method;
}

// The test box and the added mass: the driver measured once more, its second
// fit against the free-air one.
void LoudspeakerProcedures::StartVasSecondSweep(int method) {
    auto start = std::make_shared<VasRunStart>();
    if (!m_sequences.BeginImpedanceRun(*start)) return;
    const bool testBox = static_cast<VasMethod>(method) == VasMethod::TestBox;
    ImpedanceSweepOptions second;
    second.resetsParameters = false;  // the free-air values stay for the fit's fallback
    second.ohmsRange = OhmsRange::Kept;
    m_sequences.StartImpedanceSequence(
        "V(as)", start,
        {
            procedures::Prompt(testBox ? kPlaceOnTheBox : kAddTheMass),
            procedures::Compute([this, method] {
                GoAheadWithVas(method);
                CAppDoc& doc = *m_app.m_pDoc;
                FirstWorkRecord(doc).CopyContentFrom(doc.m_z[0]);
                doc.Context().RefreshParametersBar();
            }),
            m_sequences.ImpedanceSweep(start, second),
            procedures::Compute([this, start] {
                start->secondFit = ComputeFreeAirQ(false);
                if (const char* told = engine::ResonanceMessage(start->secondFit)) m_sequences.Runner().Tell(told);
                CAppDoc& doc = *m_app.m_pDoc;
                SecondWorkRecord(doc).CopyContentFrom(doc.m_z[0]);
                // The Workbench shows the free-air measurement again.
                doc.m_z[0].CopyContentFrom(FirstWorkRecord(doc));
            }),
            procedures::Store([this, start] { StoreVasFromSecondSweep(start->secondFit, start->project); }),
        });
}

void LoudspeakerProcedures::StoreVasFromSecondSweep(const engine::FreeAirParameters& second,
                                                    const memories::ProjectSnapshot& start) {
    CApp& app = m_app;
    CDocZ& workbench = app.m_pDoc->m_z[0];
    const engine::VasInputs inputs = memories::VasInputsOf(workbench, app.m_spl283VMode != 0);
    const engine::FreeAirDriver freeAir = memories::FreeAirDriverOf(workbench);
    const engine::VasResult result = workbench.m_vasMethod == static_cast<int>(VasMethod::TestBox)
                                         ? engine::ComputeVasFromTestBox(inputs, freeAir, second)
                                         : engine::ComputeVasFromAddedMass(inputs, freeAir, second);
    if (result.m_outcome == VasOutcome::Done) {
        memories::StoreVasParameters(workbench, result.m_parameters);
    } else {
        m_sequences.Runner().Tell(engine::VasMessage(result.m_outcome));
        app.m_pDoc->PutBackCapture(start);
    }
    app.m_pDoc->Context().RefreshParametersBar();
}

}  // namespace shell
