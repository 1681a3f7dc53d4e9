// "Measure V(as)": the free-air measurement completed by the method chosen on
// the parameters bar. The test-box and added-mass methods measure once more
// (the free-air record waits in the first V(as) work record meanwhile, the
// second sweep's record lands in the second); the known-SPL and known-M(md)
// methods compute at once.

#include "engine/loudspeaker/VasMethods.h"
#include "memories/AppDoc.h"
#include "memories/DriverResults.h"
#include "shell/App.h"
#include "shell/LoudspeakerProcedures.h"

namespace shell {
namespace {

using engine::VasMethod;
using engine::VasOutcome;

constexpr const char* kPlaceOnTheBox = "Place the driver on the test box and click OK";
constexpr const char* kAddTheMass = "Add the mass to the driver and click OK";

CDocZ& FirstWorkRecord(CAppDoc& doc) { return doc.m_z[CAppDoc::kProjectRecords]; }
CDocZ& SecondWorkRecord(CAppDoc& doc) { return doc.m_z[CAppDoc::kProjectRecords + 1]; }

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
    CAppDoc& doc = *app.m_pDoc;
    CDocZ& workbench = doc.m_z[0];
    const int method = app.m_parametersTestMethod;
    const auto vasMethod = static_cast<VasMethod>(method);
    const engine::VasInputs inputs = memories::VasInputsOf(workbench, app.m_spl283VMode != 0);
    const engine::FreeAirDriver freeAir = memories::FreeAirDriverOf(workbench);
    const auto tell = [this](VasOutcome outcome) { m_sequences.Host().ShowMessage(engine::VasMessage(outcome)); };
    // A method that goes ahead keeps S(D) and its number with the record; a
    // refusal or Cancel changes nothing. The known M(md) leaves the method as it was.
    const auto goAhead = [&] {
        memories::StorePistonArea(workbench);
        if (vasMethod != VasMethod::KnownMmd) workbench.m_vasMethod = method;
    };

    if (vasMethod == VasMethod::TestBox || vasMethod == VasMethod::AddedMass) {
        if (const VasOutcome refusal = engine::CheckVasInputs(vasMethod, inputs, freeAir); refusal != VasOutcome::Done)
            return tell(refusal);
        if (!m_sequences.Host().AskOkCancel(vasMethod == VasMethod::TestBox ? kPlaceOnTheBox : kAddTheMass)) return;
        goAhead();
        FirstWorkRecord(doc).CopyContentFrom(workbench);
        app.m_vasStep = 1;
        if (!m_sequences.StartImpedanceSweep()) app.m_vasStep = 0;
        doc.Context().RefreshParametersBar();
        return;
    }

    engine::VasResult result;
    if (vasMethod == VasMethod::KnownSpl)
        result = engine::ComputeVasFromSpl(inputs, freeAir);
    else if (vasMethod == VasMethod::KnownMmd)
        result = engine::ComputeVasFromMmd(inputs, freeAir);
    else
        return;  // no method chosen
    if (result.m_outcome != VasOutcome::Done) return tell(result.m_outcome);
    goAhead();
    memories::StoreVasParameters(workbench, result.m_parameters);
    if (vasMethod == VasMethod::KnownSpl) SecondWorkRecord(doc).Clear();
    doc.Context().RefreshParametersBar();
    doc.Context().InvalidateView();
}

void LoudspeakerProcedures::ComputeVasFromSecondSweep() {
    CApp& app = m_app;
    CAppDoc& doc = *app.m_pDoc;
    CDocZ& workbench = doc.m_z[0];
    const engine::FreeAirParameters second = ComputeFreeAirQ(false, true);
    SecondWorkRecord(doc).CopyContentFrom(workbench);
    // The Workbench shows the free-air measurement again.
    workbench.CopyContentFrom(FirstWorkRecord(doc));
    const engine::VasInputs inputs = memories::VasInputsOf(workbench, app.m_spl283VMode != 0);
    const engine::FreeAirDriver freeAir = memories::FreeAirDriverOf(workbench);
    const engine::VasResult result = workbench.m_vasMethod == static_cast<int>(VasMethod::TestBox)
                                         ? engine::ComputeVasFromTestBox(inputs, freeAir, second)
                                         : engine::ComputeVasFromAddedMass(inputs, freeAir, second);
    if (result.m_outcome == VasOutcome::Done)
        memories::StoreVasParameters(workbench, result.m_parameters);
    else
        m_sequences.AfterSweep(
            [this, outcome = result.m_outcome] { m_sequences.Host().ShowMessage(engine::VasMessage(outcome)); });
    doc.Context().RefreshParametersBar();
    app.m_freeAirStep = 0;
    app.m_vasStep = 0;
}

}  // namespace shell
