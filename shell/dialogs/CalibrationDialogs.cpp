/*
 * Builds the calibration dialogs on one shared base. The base loads the edition's dialog template
 * and binds its single edit box to m_value, written with "%g" and held to [minimum, maximum] at
 * exchange. Each subclass adds a restore button that resets one application calibration value.
 * TakeSplCalibration applies an SPL calibration to the application and, while input runs, to the
 * live Workbench.
 */
#include "shell/dialogs/CalibrationDialogs.h"

#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "platform/qt/DataExchange.h"
#include "shell/app/App.h"
#include "state/Calibrations.h"

using resources::Ctl;
using resources::Dialog;

namespace shell {

CalibrationDialog::CalibrationDialog(CApp& app, resources::Dialog dialog, Ctl edit, double minimum, double maximum)
    : m_app(app), m_dialog(resources::DialogTemplate(resources::EditionFromId(app.m_editionId), dialog)) {
    // The lambda captures the control id and both limits by value, so it stays valid after the
    // constructor returns. The text is exchanged first and the range is applied to the result.
    m_dialog.setExchange([this, id = Id(edit), minimum, maximum](platform::DataExchange& dx) {
        dx.text(id, m_value, "%g");
        dx.range(id, m_value, minimum, maximum);
    });
}

int CalibrationDialog::Id(Ctl control) const {
    return resources::ControlId(resources::EditionFromId(m_app.m_editionId), control);
}

void CalibrationDialog::OnRestore(Ctl button, std::function<void()> restore, bool staysOpen) {
    // restore is moved into the click handler and runs on every press. Unless staysOpen is set,
    // the dialog then ends with Cancel rather than OK.
    m_dialog.onClicked(Id(button), [this, restore = std::move(restore), staysOpen] {
        restore();
        if (!staysOpen) m_dialog.EndDialog(DialogResult::Cancel);
    });
}

CLineOutCal::CLineOutCal(CApp& app) : CalibrationDialog(app, Dialog::LineOutCal, Ctl::LineOutVolts, 0, 30) {
    OnRestore(Ctl::LineOutRestore, [&app] { app.m_outputCalibration = app.m_outputCalDefault / 100000000; });
}

CLineInCal::CLineInCal(CApp& app) : CalibrationDialog(app, Dialog::LineInCal, Ctl::LineInVolts, 0, 30) {
    OnRestore(Ctl::LineInRestore, [&app] { app.m_dvmLevelCal = app.m_dvmLevelCalDefault / 1000; });
}

CSPL_Cal::CSPL_Cal(CApp& app) : CalibrationDialog(app, Dialog::SplCal, Ctl::SplCalValue, 0, 180) {
    // staysOpen is true here, so the SPL dialog stays open after restoring and the user can still
    // accept or cancel.
    OnRestore(
        Ctl::SplCalRestore, [&app] { TakeSplCalibration(app, app.m_splCalDefault); }, true);
}

void TakeSplCalibration(CApp& app, double splCal) {
    app.m_splCal = splCal;
    // Workbench record m_rta[0] takes the value only while input runs and a document exists;
    // otherwise only app.m_splCal changes.
    if (app.m_inputRunning && app.m_pDoc) app.m_pDoc->m_rta[0].m_splCal = splCal;
}

CZCalDialog::CZCalDialog(CApp& app)
    : CalibrationDialog(app, Dialog::ImpedanceCal, Ctl::CalResistor, appstate::kMinCalResistorKOhm,
                        appstate::kMaxCalResistorKOhm) {
    // The edit starts from the application's resistor; m_value is this dialog's own copy.
    m_value = app.m_calResistor;
    // Every keystroke that forms a number is taken; anything else waits for OK to be told.
    m_dialog.onTextChanged(Id(Ctl::CalResistor), [this] {
        // Text that does not parse leaves m_value at the last value that did.
        if (auto typed = platform::parseDouble(m_dialog.text(Id(Ctl::CalResistor)))) m_value = *typed;
    });
    OnRestore(Ctl::ImpedanceCalRestore, [&app] { app.m_impedanceCalFactor = 1.0; });
}

}  // namespace shell
