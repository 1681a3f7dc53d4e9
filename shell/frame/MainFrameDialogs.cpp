// The frame's small dialogs: the square wave's duty cycle, the analyzer
// edition's preferences and the stop warning.

#include "memories/AppDoc.h"
#include "memories/MeasurementNotes.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/ModalDialog.h"
#include "shell/frame/MainFrame.h"
#include "state/AppState.h"
#include "state/GeneratorSteps.h"

using resources::Ctl;
using resources::Dialog;

// The edit works in percent while the setting holds a fraction: 0.25 shows as 25, and on Ok an
// entry of 40 is stored as 0.4.
void CMainFrame::OnDutyCycle() {
    platform::ModalDialog dialog(resources::DialogTemplate(m_edition, Dialog::DutyCycle));
    const int edit = ControlId(Ctl::DutyPercent);
    double percent = m_app.m_dutyCycle * 100;
    dialog.setExchange([&](platform::DataExchange& dx) {
        dx.text(edit, percent, "%g");
        dx.range(edit, percent, appstate::kMinDutyPercent, appstate::kMaxDutyPercent);
    });
    // The percent edit opens focused with its whole text selected, so the first key typed replaces
    // it.
    dialog.setInit([&] {
        dialog.setFocus(edit);
        dialog.selectAllText(edit);
    });
    // Anything but Ok leaves the duty cycle as it was, with no generator restart and no redraw.
    if (dialog.DoModal() != platform::ModalDialog::Result::Ok) return;
    m_app.m_dutyCycle = percent / 100;
    // A playing square wave takes its new duty at once.
    if (m_app.m_generatorOn && m_links.restartGenerator) m_links.restartGenerator();
    RedrawView();
}

// The five print and display checks go through the data exchange and so take effect only on Ok;
// the two oscilloscope checks are set and toggled directly.
void CMainFrame::OnPreferences() {
    platform::ModalDialog dialog(resources::DialogTemplate(m_edition, Dialog::Preferences));
    dialog.setExchange([this](platform::DataExchange& dx) {
        dx.check(ControlId(Ctl::PrintInColor), m_app.m_printInColor);
        dx.check(ControlId(Ctl::PrintBoldPlots), m_app.m_printBoldLines);
        dx.check(ControlId(Ctl::DisplayBoldPlots), m_app.m_displayBoldLines);
        dx.check(ControlId(Ctl::PrintMeters), m_app.m_printMeters);
        dx.check(ControlId(Ctl::UseAutomaticNotes), m_app.m_autoNotes);
    });
    // The oscilloscope's two options act at once; Cancel does not undo them.
    dialog.setInit([this, &dialog] {
        dialog.setCheck(ControlId(Ctl::ScopeLineMode), m_app.m_scopeLineMode != 0);
        dialog.setCheck(ControlId(Ctl::ScopeRemoveDc), m_app.m_scopeRemoveDc != 0);
    });
    dialog.onClicked(ControlId(Ctl::ScopeLineMode), [this] {
        // The logical not turns any nonzero flag into 0 and 0 into 1.
        m_app.m_scopeLineMode = !m_app.m_scopeLineMode;
        RedrawView();
    });
    dialog.onClicked(ControlId(Ctl::ScopeRemoveDc), [this] {
        m_app.m_scopeRemoveDc = !m_app.m_scopeRemoveDc;
        // Switching DC removal on zeroes both channels' estimates, so it starts from nothing
        // rather than an old offset.
        if (m_app.m_scopeRemoveDc) m_app.m_scopeDcEstimateL = m_app.m_scopeDcEstimateR = 0;
        RedrawView();
    });
    // The automatic-notes choice is kept from before the dialog so a change made on Ok can be told
    // apart.
    const int autoNotes = m_app.m_autoNotes;
    if (dialog.DoModal() != platform::ModalDialog::Result::Ok) return;
    RedrawView();
    // With no document the notes are not touched; otherwise the automatic notes are removed from
    // the Workbench RTA record's notes inside a Workbench edit, and the notes bar then shows the
    // result.
    if (m_app.m_autoNotes != autoNotes && m_pDoc) {
        // The automatic block starts again; what the user wrote stays.
        m_pDoc->RunEdit(memories::ProjectParts::Workbench(),
                        [this] { memories::RemoveMeasurementNotes(m_pDoc->m_rta[0].m_notes, true); });
        ShowNotesBarText();
    }
}
