#include "shell/dialogs/DriverEditor.h"

#include "engine/dsp/DisplayRounding.h"
#include "engine/loudspeaker/DriverUnits.h"
#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "platform/qt/DataExchange.h"
#include "resources/DriverEditorPages.h"
#include "shell/app/App.h"
#include "shell/frame/MainFrame.h"
#include "state/DriverSensitivity.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

using resources::Cmd;
namespace box = resources::driverbox;

namespace shell {
namespace {

using D = DriverRecord;

// A box and the record field it shows: a number or a text.
struct Bound {
    int id;
    std::variant<double D::*, std::string D::*> field;
};

const std::vector<Bound> kGeneral = {
    {1586, &D::m_manufacturer},
    {1587, &D::m_model},
    {1588, &D::m_nominalDiameterMm},
    {1589, &D::m_nominalDiameterIn},
    {1501, &D::m_nominalImpedance},
    {1107, &D::m_nominalPower},
    {1109, &D::m_frequencyRange},
    {1110, &D::m_application},
    {1502, &D::m_highestXover},
    {1504, &D::m_lowestXover},
    {1505, &D::m_suggestedBoxVolume},
    {1506, &D::m_coneMaterial},
    {1507, &D::m_surroundType},
    {1186, &D::m_address1},
    {1508, &D::m_address2},
    {1121, &D::m_phone},
    {1509, &D::m_notes},
    {1356, &D::m_keyword},
};

const std::vector<Bound> kParameters = {
    {1590, &D::m_manufacturer},
    {1591, &D::m_model},
    {1592, &D::m_nominalDiameterMm},
    {1593, &D::m_nominalDiameterIn},
    {1510, &D::m_fs},
    {1511, &D::m_fsb},
    {1512, &D::m_qts},
    {1513, &D::m_qes},
    {1514, &D::m_qms},
    {box::kVasLiters, &D::m_vasLiters},
    {box::kVasCuFt, &D::m_vasCuFt},
    {1516, &D::m_cms},
    {1517, &D::m_rms},
    {1518, &D::m_re},
    {1519, &D::m_zmax},
    {1520, &D::m_zmin},
    {1521, &D::m_pt},
    {1522, &D::m_rt},
    {1523, &D::m_xmax},
    {1524, &D::m_xpeak},
    {1525, &D::m_sd},
    {1526, &D::m_vd},
    {box::kEfficiency, &D::m_n0},
    {box::kSpl1W, &D::m_spl1W},
    {box::kSpl283V, &D::m_spl283V},
    {1529, &D::m_le1k},
    {1646, &D::m_le10k},
    {1530, &D::m_b},
    {1531, &D::m_l},
    {1606, &D::m_bl},
    {1155, &D::m_mmsGrams},
    {box::kCoilDiameterMm, &D::m_dvcMm},
    {box::kCoilDiameterIn, &D::m_dvcIn},
    {1157, &D::m_coilDepthMm},
    {1158, &D::m_coilMaterial},
    {1159, &D::m_coilFormer},
    {1160, &D::m_coilLayers},
    {1161, &D::m_wireGauge},
    {1162, &D::m_coilVent},
    {1163, &D::m_gapDepthMm},
};

const std::vector<Bound> kPhysical = {
    {1102, &D::m_manufacturer},      {1103, &D::m_model},
    {1104, &D::m_nominalDiameterMm}, {1105, &D::m_nominalDiameterIn},
    {1165, &D::m_outsideDiameterMm}, {1166, &D::m_outsideDiameterIn},
    {1167, &D::m_boltCircleMm},      {1168, &D::m_boltCircleIn},
    {1169, &D::m_boltCount},         {1170, &D::m_frontCutoutMm},
    {1171, &D::m_frontCutoutIn},     {1172, &D::m_rearCutoutMm},
    {1173, &D::m_rearCutoutIn},      {1174, &D::m_depthMm},
    {1175, &D::m_depthIn},           {1176, &D::m_volumeLiters},
    {1177, &D::m_volumeCuFt},        {1178, &D::m_magnetHeightMm},
    {1179, &D::m_magnetDiameterMm},  {1180, &D::m_magnetWeightKg},
    {1181, &D::m_assemblyWeightKg},  {1182, &D::m_netWeightKg},
    {1183, &D::m_infoDate},          {1184, &D::m_price},
};

// Numbers in the fewest digits that read back unchanged, so that a box the
// user leaves alone stores its field as it was.
void Exchange(platform::DataExchange& dx, const std::vector<Bound>& boxes, DriverRecord& driver) {
    for (const Bound& b : boxes) {
        if (const auto* number = std::get_if<double D::*>(&b.field))
            dx.exactText(b.id, driver.**number);
        else
            dx.text(b.id, driver.*std::get<std::string D::*>(b.field));
    }
}

bool MeasurementRunning(const CApp& app) {
    return app.m_inputRunning || app.m_measurementRunning || app.m_impedanceSweepRunning;
}

}  // namespace

// The Parameters page's three groups kept in step: the box typed into is
// stored with the whole page, the others of its group are computed and shown.
class CDbEdPg2 {
public:
    CDbEdPg2(platform::PropertyPage& page, DriverRecord& driver) : m_page(page), m_driver(driver) {
        using engine::kLitresPerCuFt;
        using engine::kMmPerInch;
        using engine::RoundTo5Significant;
        OnChange(box::kVasLiters, [this](double v) { m_driver.m_vasCuFt = RoundTo5Significant(v / kLitresPerCuFt); },
                 {box::kVasCuFt});
        OnChange(box::kVasCuFt, [this](double v) { m_driver.m_vasLiters = RoundTo5Significant(v * kLitresPerCuFt); },
                 {box::kVasLiters});
        OnChange(box::kCoilDiameterMm, [this](double v) { m_driver.m_dvcIn = RoundTo5Significant(v / kMmPerInch); },
                 {box::kCoilDiameterIn});
        OnChange(box::kCoilDiameterIn, [this](double v) { m_driver.m_dvcMm = RoundTo5Significant(v * kMmPerInch); },
                 {box::kCoilDiameterMm});
        OnChange(box::kEfficiency, [this](double) { Sensitivity(appstate::EfficiencyTyped); },
                 {box::kSpl1W, box::kSpl283V});
        OnChange(box::kSpl1W, [this](double) { Sensitivity(appstate::Spl1WTyped); }, {box::kSpl283V, box::kEfficiency});
        OnChange(box::kSpl283V, [this](double) { Sensitivity(appstate::Spl283VTyped); },
                 {box::kSpl1W, box::kEfficiency});
    }

private:
    // What typing into `id` does: nothing while the box holds no number
    // (empty, a sign alone) or a zero other than "0"; else the page is stored,
    // `recompute` runs on the typed value and `shown` show their fields.
    void OnChange(int id, std::function<void(double)> recompute, std::initializer_list<int> shown) {
        m_page.onTextChanged(id, [this, id, recompute = std::move(recompute), shown = std::vector<int>(shown)] {
            const std::string typed = m_page.text(id);
            const double value = platform::leadingNumber(typed);
            if (value == 0 && typed != "0") return;
            m_page.UpdateData(true);  // what fails is reported, and then nothing is stored
            recompute(value);
            for (int other : shown) Show(other);
        });
    }

    // The others of the group follow the typed value as limited; the box
    // typed into is never rewritten under the user's caret: it keeps what was
    // typed, which the next store of the page puts back into the record.
    void Sensitivity(void (*typed)(appstate::Sensitivity&, double re)) {
        appstate::Sensitivity s{m_driver.m_n0, m_driver.m_spl1W, m_driver.m_spl283V};
        typed(s, m_driver.m_re);
        m_driver.m_n0 = s.n0;
        m_driver.m_spl1W = s.spl1W;
        m_driver.m_spl283V = s.spl283V;
    }

    double& Field(int id) {
        const auto bound =
            std::find_if(kParameters.begin(), kParameters.end(), [id](const Bound& b) { return b.id == id; });
        return m_driver.*std::get<double D::*>(bound->field);
    }

    // A recomputed box shows three decimals, the voice-coil millimetres two.
    void Show(int id) {
        m_page.setText(id, platform::formatNumber(id == box::kCoilDiameterMm ? "%1.2f" : "%1.3f", Field(id)));
    }

    platform::PropertyPage& m_page;
    DriverRecord& m_driver;
};

CDbEdSht::CDbEdSht(CApp& app) : m_pApp(&app), m_driver(app.m_pDoc->m_z[0]), m_sheet(resources::DriverEditorTemplate()) {
    const std::vector<Bound>* pages[] = {&kGeneral, &kParameters, &kPhysical};
    for (int index = 0; index < m_sheet.PageCount(); ++index) {
        platform::PropertyPage& page = m_sheet.Page(index);
        page.setExchange([this, boxes = pages[index]](platform::DataExchange& dx) { Exchange(dx, *boxes, m_driver); });
        page.onActivate([this, index] { m_pApp->m_pDoc->m_driverEditorPage = index; });
    }
    // The impedance plot shows the driver's name and parameters.
    m_sheet.Page(0).onOK([this] { m_pApp->Hooks().invalidateView(*m_pApp); });
    m_parameters = std::make_unique<CDbEdPg2>(m_sheet.Page(1), m_driver);
    m_sheet.SetStartPage(app.m_pDoc->m_driverEditorPage);
}

CDbEdSht::~CDbEdSht() = default;

platform::PropertySheet::Result CDbEdSht::DoModal() {
    const DriverRecord before = m_driver;
    const auto result = m_sheet.DoModal();
    if (result != platform::PropertySheet::Result::Ok) m_driver = before;
    return result;
}

void OnDriverEditor(CApp& app) {
    if (!app.m_pDoc || MeasurementRunning(app)) return;
    CDbEdSht sheet(app);
    bool ok = false;
    app.m_pDoc->RunEdit(memories::ProjectParts::Workbench(),
                        [&] { ok = sheet.DoModal() == platform::PropertySheet::Result::Ok; });
    if (ok && app.m_pFrame) app.m_pFrame->ShowParameters();
}

}  // namespace shell

void BindDriverEditor(CApp& app) {
    app.onCommand(app.Id(Cmd::DriverEditor), [&app] { shell::OnDriverEditor(app); });
    // The sweeps write the record the editor shows.
    app.onUpdate(app.Id(Cmd::DriverEditor),
                 [&app](platform::CmdUI& ui) { ui.enable(!shell::MeasurementRunning(app)); });
}
