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

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

using platform::ControlNotice;
using resources::Bar;
using resources::Ctl;

namespace {

// The method radio buttons in the order of their numbers 1 .. 4.
constexpr std::array<Ctl, 4> kMethods{Ctl::TestBoxMethod, Ctl::AddedMassMethod, Ctl::SplMethod, Ctl::MmdMethod};

// The user inputs, in the order the bar's exchange takes them, with the
// method their typing selects (0: none).
struct ParameterInput {
    Ctl edit;
    // 1 .. 4 is the method the input's typing selects, as kMethods[method - 1]; 0 leaves the
    // method as it is, as the piston diameter does.
    int method;
};
// ParametersBarHoldsNumbers reads these in this order and stops at the first refused one, so an
// earlier input's refusal hides a later one's.
constexpr ParameterInput kInputs[] = {
    {Ctl::AddedMass, 2}, {Ctl::Mmd, 4}, {Ctl::BoxVolume, 1}, {Ctl::PistonDiameter, 0}, {Ctl::ProcedureSpl, 3}};

// Takes the flag as CAppState stores it: any nonzero value means liters.
const char* VolumeUnit(int metric) { return metric ? "liters" : "cu ft"; }

// What an input of the bar shows of record `r` in the units in force.
double InputShown(const CDocZ& r, Ctl edit, const CAppState& a) {
    // The record keeps both box volumes and both SPLs, so the units in force only pick one; the
    // diameter is kept in mm and DiameterShown converts it. An edit that is not one of the five
    // inputs shows 0.
    switch (edit) {
        case Ctl::AddedMass:
            return r.m_addedMassGrams;
        case Ctl::Mmd:
            return r.m_mmdGrams;
        case Ctl::BoxVolume:
            return a.m_useMetricVolumes ? r.m_boxVolumeLiters : r.m_boxVolumeCuFt;
        case Ctl::PistonDiameter:
            return appstate::DiameterShown(r.m_pistonDiameterMm, a.m_metricUnits != 0);
        case Ctl::ProcedureSpl:
            return a.m_spl283VMode ? r.m_spl283V : r.m_spl1W;
        default:
            return 0;
    }
}

// Builds the edit as a std::function that EditWorkbenchZ can both run and pass on to keepUserEdit.
// Example: Store(&CDocZ::m_mmdGrams, 12.5) sets m_mmdGrams to 12.5 in the record it is applied to.
std::function<void(CDocZ&)> Store(double CDocZ::*field, double value) {
    return [field, value](CDocZ& wb) { wb.*field = value; };
}

}  // namespace

// The slot the view reports, else slot 0, the Workbench, when there is no link or no slot; null
// only while there is no document.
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
    // dx.text takes a variable it can also read into (ParameterInputNumber reads through it), so
    // each shown value passes through a local.
    const auto input = [&](platform::DataExchange& dx, Ctl edit) {
        double shown = InputShown(r, edit, a);
        dx.text(ControlId(edit), shown);
    };
    bar.updateData(false, [&](platform::DataExchange& dx) {
        input(dx, Ctl::AddedMass);
        input(dx, Ctl::Mmd);
        dx.text(ControlId(Ctl::Re), r.m_re);
        dx.text(ControlId(Ctl::Fs), r.m_fs);
        dx.text(ControlId(Ctl::Qts), r.m_qts);
        dx.text(ControlId(Ctl::Qes), r.m_qes);
        dx.text(ControlId(Ctl::Qms), r.m_qms);
        dx.text(ControlId(Ctl::Mms), r.m_mmsGrams);
        dx.text(ControlId(Ctl::TestLeadResistance), r.m_testLeadResistance);
        input(dx, Ctl::BoxVolume);
        dx.text(ControlId(Ctl::Vas), a.m_useMetricVolumes ? r.m_vasLiters : r.m_vasCuFt);
        // Only the value 1 picks the 10 kHz inductance; any other value shows the 1 kHz one, as
        // the label below does.
        dx.text(ControlId(Ctl::Le), a.m_measureLeAt10kHz == 1 ? r.m_le10k : r.m_le1k);
        input(dx, Ctl::PistonDiameter);
        input(dx, Ctl::ProcedureSpl);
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

// Every edit lands in m_z[0] through RunEdit on the Workbench part, whatever record the bar shows;
// the same function then goes to keepUserEdit when that link is set.
void CMainFrame::EditWorkbenchZ(const std::function<void(CDocZ&)>& edit) {
    if (!m_pDoc) return;
    m_pDoc->RunEdit(memories::ProjectParts::Workbench(), [&] { edit(m_pDoc->m_z[0]); });
    if (m_links.keepUserEdit) m_links.keepUserEdit(edit);
}

// Sets the method in the application and the Workbench and checks only button method - 1; a method
// outside 1 .. 4 leaves every button unchecked.
void CMainFrame::SelectParametersMethod(int method) {
    m_app.m_parametersTestMethod = method;
    EditWorkbenchZ([method](CDocZ& wb) { wb.m_vasMethod = method; });
    for (std::size_t k = 0; k < kMethods.size(); ++k)
        BarOf(Bar::Parameters).setCheck(ControlId(kMethods[k]), static_cast<int>(k) + 1 == method);
}

// If the exchange refuses the text, the Workbench's value, not the shown record's, is written back
// and selected, and nullopt is returned; with no document the refused text stays.
std::optional<double> CMainFrame::ParameterInputNumber(Ctl edit) {
    platform::DialogBar& bar = BarOf(Bar::Parameters);
    const int id = ControlId(edit);
    double typed = 0;
    if (bar.updateData(true, [&](platform::DataExchange& dx) { dx.text(id, typed); })) return typed;
    if (m_pDoc) {
        double held = InputShown(m_pDoc->m_z[0], edit, m_app);
        bar.updateData(false, [&](platform::DataExchange& dx) { dx.text(id, held); });
        bar.selectAllText(id);
    }
    return std::nullopt;
}

// One input typed: a number goes into the Workbench (and its mirror in the
// application), a text that is not one is refused, and a number still being
// typed waits.
void CMainFrame::TakeParameterInput(Ctl edit) {
    // A number still being typed returns before the exchange, so "-" or "1e" is not refused
    // halfway through typing.
    if (!m_pDoc || platform::isNumberBeingTyped(BarOf(Bar::Parameters).text(ControlId(edit)))) return;
    const std::optional<double> number = ParameterInputNumber(edit);
    if (!number) return;
    const double typed = *number;
    switch (edit) {
        // Both units are stored, so the unit switch never converts a stored volume: typing 10 with
        // cu ft in force stores 10 cu ft and CuFtToLiters(10) liters.
        case Ctl::BoxVolume: {
            const bool litres = m_app.m_useMetricVolumes != 0;
            const double liters = litres ? typed : appstate::CuFtToLiters(typed);
            const double cuFt = litres ? appstate::LitersToCuFt(typed) : typed;
            EditWorkbenchZ([liters, cuFt](CDocZ& wb) {
                wb.m_boxVolumeLiters = liters;
                wb.m_boxVolumeCuFt = cuFt;
            });
            break;
        }
        case Ctl::AddedMass:
            EditWorkbenchZ(Store(&CDocZ::m_addedMassGrams, typed));
            break;
        case Ctl::ProcedureSpl:
            // The SPL goes into the field of the unit in force; the other unit's field keeps its
            // value.
            EditWorkbenchZ(Store(m_app.m_spl283VMode ? &CDocZ::m_spl283V : &CDocZ::m_spl1W, typed));
            break;
        case Ctl::Mmd:
            EditWorkbenchZ(Store(&CDocZ::m_mmdGrams, typed));
            break;
        case Ctl::PistonDiameter:
            // The application and the Workbench both keep the diameter in mm; a number typed in
            // inches passes through DiameterStored first.
            m_app.m_pistonDiameterMm = appstate::DiameterStored(typed, m_app.m_metricUnits != 0);
            EditWorkbenchZ(Store(&CDocZ::m_pistonDiameterMm, m_app.m_pistonDiameterMm));
            break;
        // Any other edit stores nothing and skips the mirroring below.
        default:
            return;
    }
    // The application's copies are taken from the Workbench after each stored input, whichever
    // field the input changed.
    const CDocZ& wb = m_pDoc->m_z[0];
    m_app.m_boxVolumeLiters = wb.m_boxVolumeLiters;
    m_app.m_boxVolumeCuFt = wb.m_boxVolumeCuFt;
    m_app.m_procedureSpl = wb.m_procedureSpl;
    m_app.m_addedMassGrams = wb.m_addedMassGrams;
}

// Each input is read through the exchange, so the first refused one gets its held value back and
// selected, and the check stops there.
bool CMainFrame::ParametersBarHoldsNumbers() {
    return std::all_of(std::begin(kInputs), std::end(kInputs),
                       [this](const ParameterInput& input) { return ParameterInputNumber(input.edit).has_value(); });
}

void CMainFrame::BindParametersBar() {
    using Kind = ControlNotice::Kind;
    // Button k of kMethods selects method k + 1.
    for (std::size_t k = 0; k < kMethods.size(); ++k)
        OnNotice(Bar::Parameters, ControlId(kMethods[k]), Kind::Clicked,
                 [this, k](const ControlNotice&) { SelectParametersMethod(static_cast<int>(k) + 1); });
    // The method is selected before the number is taken, so it changes even when the text is
    // refused or still being typed.
    for (const ParameterInput& input : kInputs)
        OnNotice(Bar::Parameters, ControlId(input.edit), Kind::TextChanged, [this, input](const ControlNotice&) {
            if (input.method) SelectParametersMethod(input.method);
            TakeParameterInput(input.edit);
        });
    // The unit labels switch their unit on a double click.
    const auto unitSwitch = [this](Ctl label, std::function<void()> toggle) {
        // The whole bar is shown again after the toggle, so values and labels follow the new unit.
        OnNotice(Bar::Parameters, ControlId(label), Kind::DoubleClicked, [this, toggle](const ControlNotice&) {
            toggle();
            ShowParameters();
        });
    };
    // Makes any nonzero flag 0 and 0 into 1.
    const auto flip = [this](int CAppState::*flag) { return [this, flag] { m_app.*flag = !(m_app.*flag); }; };
    unitSwitch(Ctl::BoxVolumeUnit, flip(&CAppState::m_useMetricVolumes));
    // Both volume labels flip the same flag, so either switches the box volume and Vas together.
    unitSwitch(Ctl::VasUnit, flip(&CAppState::m_useMetricVolumes));
    unitSwitch(Ctl::DiameterUnit, flip(&CAppState::m_metricUnits));
    unitSwitch(Ctl::LeUnit, flip(&CAppState::m_measureLeAt10kHz));
    // The SPL unit goes through SetSplUnit, which can fill in the SPL of the other unit.
    unitSwitch(Ctl::SplUnit, [this] { SetSplUnit(!m_app.m_spl283VMode); });
}

// Nothing happens when the mode already matches, compared as booleans; with no document only the
// mode changes. Otherwise ToggleSplMode is given the mode, both Workbench SPLs and Re.
void CMainFrame::SetSplUnit(int spl283VMode) {
    if ((spl283VMode != 0) == (m_app.m_spl283VMode != 0)) return;
    if (!m_pDoc) {
        m_app.m_spl283VMode = spl283VMode != 0;
        return;
    }
    const CDocZ& wb = m_pDoc->m_z[0];
    appstate::SplValues spl{wb.m_spl1W, wb.m_spl283V};
    appstate::ToggleSplMode(m_app.m_spl283VMode, spl, wb.m_re);
    // Only the SPL the switch filled in is the user's change.
    if (spl.spl1W != wb.m_spl1W) EditWorkbenchZ(Store(&CDocZ::m_spl1W, spl.spl1W));
    if (spl.spl283V != wb.m_spl283V) EditWorkbenchZ(Store(&CDocZ::m_spl283V, spl.spl283V));
}
