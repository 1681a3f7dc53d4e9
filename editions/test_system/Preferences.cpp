// "Kelb Preferences": printing, display, units and procedure options of the
// application; OK takes them all at once, Cancel none.

#include "editions/test_system/TestSystemFeatures.h"

#include "platform/qt/DataExchange.h"
#include "platform/qt/ModalDialog.h"
#include "resources/Resources.h"
#include "shell/app/App.h"
#include "shell/frame/MainFrame.h"
#include "view/AppView.h"

namespace testsystem {

void OnPreferences(CApp& app) {
    using resources::Ctl;
    const resources::Edition edition = resources::EditionFromId(app.m_editionId);
    const auto id = [edition](Ctl ctl) { return resources::ControlId(edition, ctl); };
    platform::ModalDialog dialog(resources::DialogTemplate(edition, resources::Dialog::Preferences));
    // The SPL unit goes through the parameters bar, which converts the driver's SPL.
    int splMode = app.m_spl283VMode;
    dialog.setExchange([&](platform::DataExchange& dx) {
        dx.check(id(Ctl::PrintInColor), app.m_printInColor);
        dx.check(id(Ctl::PrintBoldPlots), app.m_printBoldLines);
        dx.check(id(Ctl::DisplayBoldPlots), app.m_displayBoldLines);
        dx.check(id(Ctl::UseMetricUnits), app.m_metricUnits);
        dx.check(id(Ctl::UseMetricVolumes), app.m_useMetricVolumes);
        dx.check(id(Ctl::SkipConnectDialog), app.m_skipInitialConnectDialog);
        dx.check(id(Ctl::AutoRanging), app.m_autoRanging);
        dx.radio({id(Ctl::LeAt1kHz), id(Ctl::LeAt10kHz)}, app.m_measureLeAt10kHz);
        dx.radio({id(Ctl::SplPerWatt), id(Ctl::SplPer283V)}, splMode);
    });
    if (dialog.DoModal() != platform::ModalDialog::Result::Ok) return;

    if (app.m_pFrame)
        app.m_pFrame->SetSplUnit(splMode);
    else
        app.m_spl283VMode = splMode;
    // The pens and brushes are chosen again for the new line widths.
    if (app.m_pView) app.m_pView->m_recreateGdi = 1;
    app.Hooks().invalidateView(app);
    if (app.m_pFrame) app.m_pFrame->ShowParameters();
}

}  // namespace testsystem
