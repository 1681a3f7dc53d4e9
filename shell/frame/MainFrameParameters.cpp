// The loudspeaker-parameters bar: the driver parameters of the impedance
// record shown, the five inputs of the V(as) procedures (which the user's
// typing stores into the Workbench and the application, never into another
// record), the method radio buttons and the unit switches.

#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "platform/qt/DataExchange.h"
#include "shell/frame/MainFrame.h"
#include "state/AppState.h"
#include "state/ParameterUnits.h"

#include <array>
#include <tuple>

using platform::ControlNotice;
using resources::Bar;
using resources::Ctl;

namespace {

// The method radio buttons in the order of their numbers 1 .. 4.
constexpr std::array<Ctl, 4> kMethods{Ctl::TestBoxMethod, Ctl::AddedMassMethod, Ctl::SplMethod, Ctl::MmdMethod};

// The user inputs: the method their typing selects (0: none) and where the text goes.
struct ParameterInput {
    Ctl edit;
    int method;
};
constexpr ParameterInput kInputs[] = {
    {Ctl::BoxVolume, 1}, {Ctl::AddedMass, 2}, {Ctl::ProcedureSpl, 3}, {Ctl::Mmd, 4}, {Ctl::PistonDiameter, 0}};

const char* VolumeUnit(int metric) { return metric ? "liters" : "cu ft"; }

}  // namespace

CDocZ* CMainFrame::ShownImpedanceRecord() const {
    if (!m_pDoc) return nullptr;
    const std::optional<int> slot = m_links.currentZSlot ? m_links.currentZSlot() : std::nullopt;
    return &m_pDoc->m_z[static_cast<std::size_t>(slot.value_or(0))];
}

void CMainFrame::ShowParameters() {
    const CDocZ* shown = ShownImpedanceRecord();
    if (!shown) return;
    CDocZ r = *shown;  // shown only: the exchange must not write into it
    platform::DialogBar& bar = BarOf(Bar::Parameters);
    const CAppState& a = m_app;
    bar.updateData(false, [&](platform::DataExchange& dx) {
        dx.text(ControlId(Ctl::AddedMass), r.m_addedMassGrams);
        dx.text(ControlId(Ctl::Mmd), r.m_mmdGrams);
        dx.text(ControlId(Ctl::Re), r.m_re);
        dx.text(ControlId(Ctl::Fs), r.m_fs);
        dx.text(ControlId(Ctl::Qts), r.m_qts);
        dx.text(ControlId(Ctl::Qes), r.m_qes);
        dx.text(ControlId(Ctl::Qms), r.m_qms);
        dx.text(ControlId(Ctl::Mms), r.m_mmsGrams);
        dx.text(ControlId(Ctl::TestLeadResistance), r.m_testLeadResistance);
        dx.text(ControlId(Ctl::BoxVolume), a.m_useMetricVolumes ? r.m_boxVolumeLiters : r.m_boxVolumeCuFt);
        dx.text(ControlId(Ctl::Vas), a.m_useMetricVolumes ? r.m_vasLiters : r.m_vasCuFt);
        dx.text(ControlId(Ctl::Le), a.m_measureLeAt10kHz == 1 ? r.m_le10k : r.m_le1k);
        double diameter = appstate::DiameterShown(r.m_pistonDiameterMm, a.m_metricUnits != 0);
        dx.text(ControlId(Ctl::PistonDiameter), diameter);
        dx.text(ControlId(Ctl::ProcedureSpl), a.m_spl283VMode ? r.m_spl283V : r.m_spl1W);
    });
    bar.setText(ControlId(Ctl::LeUnit), a.m_measureLeAt10kHz == 1 ? "mH (10k)" : "mH (1k)");
    bar.setText(ControlId(Ctl::SplUnit), a.m_spl283VMode ? "2.83V" : "1W/1m");
    bar.setText(ControlId(Ctl::DiameterUnit), a.m_metricUnits ? "mm" : "inches");
    bar.setText(ControlId(Ctl::BoxVolumeUnit), VolumeUnit(a.m_useMetricVolumes));
    bar.setText(ControlId(Ctl::VasUnit), VolumeUnit(a.m_useMetricVolumes));
    // The shown record's method, without making it the procedures' method.
    for (std::size_t k = 0; k < kMethods.size(); ++k)
        bar.setCheck(ControlId(kMethods[k]), static_cast<int>(k) + 1 == r.m_vasMethod);
}

void CMainFrame::SelectParametersMethod(int method) {
    m_app.m_parametersTestMethod = method;
    if (m_pDoc && m_pDoc->m_z[0].m_vasMethod != method) {
        m_pDoc->m_z[0].m_vasMethod = method;
        m_pDoc->SetModifiedFlag();
    }
    for (std::size_t k = 0; k < kMethods.size(); ++k)
        BarOf(Bar::Parameters).setCheck(ControlId(kMethods[k]), static_cast<int>(k) + 1 == method);
}

// One input typed: a number goes into the Workbench (and its mirror in the
// application); anything else is left to be finished.
void CMainFrame::TakeParameterInput(Ctl edit) {
    if (!m_pDoc) return;
    const auto typed = platform::parseDouble(BarOf(Bar::Parameters).text(ControlId(edit)));
    if (!typed) return;
    CDocZ& wb = m_pDoc->m_z[0];
    // The project file holds these: a value that changed makes it differ from its file.
    const auto stored = [&wb] {
        return std::tuple{wb.m_boxVolumeLiters, wb.m_boxVolumeCuFt, wb.m_addedMassGrams,  wb.m_spl1W,
                          wb.m_spl283V,         wb.m_mmdGrams,      wb.m_pistonDiameterMm};
    };
    const auto before = stored();
    switch (edit) {
        case Ctl::BoxVolume:
            if (m_app.m_useMetricVolumes) {
                wb.m_boxVolumeLiters = *typed;
                wb.m_boxVolumeCuFt = appstate::LitersToCuFt(*typed);
            } else {
                wb.m_boxVolumeCuFt = *typed;
                wb.m_boxVolumeLiters = appstate::CuFtToLiters(*typed);
            }
            break;
        case Ctl::AddedMass:
            wb.m_addedMassGrams = *typed;
            break;
        case Ctl::ProcedureSpl:
            (m_app.m_spl283VMode ? wb.m_spl283V : wb.m_spl1W) = *typed;
            break;
        case Ctl::Mmd:
            wb.m_mmdGrams = *typed;
            break;
        case Ctl::PistonDiameter:
            wb.m_pistonDiameterMm = m_app.m_pistonDiameterMm =
                appstate::DiameterStored(*typed, m_app.m_metricUnits != 0);
            break;
        default:
            return;
    }
    if (stored() != before) m_pDoc->SetModifiedFlag();
    m_app.m_boxVolumeLiters = wb.m_boxVolumeLiters;
    m_app.m_boxVolumeCuFt = wb.m_boxVolumeCuFt;
    m_app.m_procedureSpl = wb.m_procedureSpl;
    m_app.m_addedMassGrams = wb.m_addedMassGrams;
}

void CMainFrame::BindParametersBar() {
    using Kind = ControlNotice::Kind;
    for (std::size_t k = 0; k < kMethods.size(); ++k)
        OnNotice(Bar::Parameters, ControlId(kMethods[k]), Kind::Clicked,
                 [this, k](const ControlNotice&) { SelectParametersMethod(static_cast<int>(k) + 1); });
    for (const ParameterInput& input : kInputs)
        OnNotice(Bar::Parameters, ControlId(input.edit), Kind::TextChanged, [this, input](const ControlNotice&) {
            if (input.method) SelectParametersMethod(input.method);
            TakeParameterInput(input.edit);
        });
    // The unit labels switch their unit on a double click.
    const auto unitSwitch = [this](Ctl label, std::function<void()> toggle) {
        OnNotice(Bar::Parameters, ControlId(label), Kind::DoubleClicked, [this, toggle](const ControlNotice&) {
            toggle();
            ShowParameters();
        });
    };
    const auto flip = [this](int CAppState::*flag) { return [this, flag] { m_app.*flag = !(m_app.*flag); }; };
    unitSwitch(Ctl::BoxVolumeUnit, flip(&CAppState::m_useMetricVolumes));
    unitSwitch(Ctl::VasUnit, flip(&CAppState::m_useMetricVolumes));
    unitSwitch(Ctl::DiameterUnit, flip(&CAppState::m_metricUnits));
    unitSwitch(Ctl::LeUnit, flip(&CAppState::m_measureLeAt10kHz));
    unitSwitch(Ctl::SplUnit, [this] { SetSplUnit(!m_app.m_spl283VMode); });
}

void CMainFrame::SetSplUnit(int spl283VMode) {
    if ((spl283VMode != 0) == (m_app.m_spl283VMode != 0)) return;
    if (!m_pDoc) {
        m_app.m_spl283VMode = spl283VMode != 0;
        return;
    }
    CDocZ& wb = m_pDoc->m_z[0];
    appstate::SplValues spl{wb.m_spl1W, wb.m_spl283V};
    appstate::ToggleSplMode(m_app.m_spl283VMode, spl, wb.m_re);
    wb.m_spl1W = spl.spl1W;
    wb.m_spl283V = spl.spl283V;
}
