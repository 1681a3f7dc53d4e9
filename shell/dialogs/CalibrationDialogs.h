#pragma once
// The calibration dialogs: one number each (the reading of a meter, or the
// calibration resistor) with its range, a button that restores the default
// calibration, OK and Cancel; the sound-system dialog only explains its run.

#include "platform/qt/ModalDialog.h"
#include "resources/Resources.h"

class CApp;

namespace shell {

using DialogResult = platform::ModalDialog::Result;

// A dialog whose one edit holds `m_value`, checked against its range at OK.
class CalibrationDialog {
public:
    DialogResult DoModal() { return m_dialog.DoModal(); }
    platform::ModalDialog& Dialog() { return m_dialog; }

    double m_value = 0;

protected:
    CalibrationDialog(CApp& app, resources::Dialog dialog, resources::Ctl edit, double minimum, double maximum);
    // The restore button: `restore` runs, then the dialog ends as cancelled
    // unless `staysOpen`.
    void OnRestore(resources::Ctl button, std::function<void()> restore, bool staysOpen = false);
    int Id(resources::Ctl control) const;

    CApp& m_app;
    platform::ModalDialog m_dialog;
};

// The voltage read at the line output; the restore button puts the default output calibration back.
class CLineOutCal : public CalibrationDialog {
public:
    explicit CLineOutCal(CApp& app);
};

// The voltage read at the line input; the restore button puts the default input calibration back.
class CLineInCal : public CalibrationDialog {
public:
    explicit CLineInCal(CApp& app);
};

// The SPL at the microphone; the restore button puts 90 dB back at once and the dialog stays.
class CSPL_Cal : public CalibrationDialog {
public:
    explicit CSPL_Cal(CApp& app);
};

// The SPL calibration in force from now on: the live Workbench, which the meters read,
// takes it too while the analyzer runs (a stopped measurement keeps the one it was made with).
void TakeSplCalibration(CApp& app, double splCal);

// The calibration resistor in k ohms: a copy of the application's, which OK
// alone takes over; the restore button sets the factor back to 1.0.
class CZCalDialog : public CalibrationDialog {
public:
    explicit CZCalDialog(CApp& app);
};

}  // namespace shell
