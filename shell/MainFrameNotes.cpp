// The notes bar and the Workbench note it edits.

#include "memories/AppDoc.h"
#include "shell/MainFrame.h"
#include "state/AppState.h"

using resources::Bar;
using resources::Ctl;

// FFT and RTA modes share one note. With no document, or in any other mode, the result is null.
std::string* CMainFrame::WorkbenchNote() const {
    if (!m_pDoc) return nullptr;
    switch (m_app.m_displayMode) {
        case kScopeDisplay:
            return &m_pDoc->m_rta[0].m_scopeNotes;
        case kFftDisplay:
        case kRtaDisplay:
            return &m_pDoc->m_rta[0].m_notes;
        case kImpedanceDisplay:
            return &m_pDoc->m_z[0].m_notes;
        default:
            return nullptr;
    }
}

void CMainFrame::ShowNotesBarText() {
    std::string* note = WorkbenchNote();
    if (!note) return;
    // An empty note is stored as a single space before it is shown.
    if (note->empty()) *note = " ";
    BarOf(Bar::Notes).setText(ControlId(Ctl::Notes), *note);
    m_notesTyped = false;
}

void CMainFrame::TakeNotesBarText() {
    std::string* note = WorkbenchNote();
    // The note is copied back only after typing. Both this method and ShowNotesBarText clear the
    // typed flag.
    if (!note || !m_notesTyped) return;
    *note = BarOf(Bar::Notes).text(ControlId(Ctl::Notes));
    if (note->empty()) *note = " ";
    m_notesTyped = false;
}
