// The notes bar: it shows the notes of a record and stores the user's typing
// into that same record (the Workbench's note of the display mode until the
// view has drawn a record).

#include "memories/AppDoc.h"
#include "platform/core/LineEnds.h"
#include "shell/frame/MainFrame.h"
#include "state/AppState.h"

#include <utility>

using resources::Bar;
using resources::Ctl;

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
    if (!note) {
        m_notesRecord = nullptr;  // the array simulation has no note
        return;
    }
    if (note->empty()) *note = " ";
    ShowRecordNotes(note, *note);
}

void CMainFrame::ShowRecordNotes(const std::string* note, std::string_view text) {
    if (!note) {
        ShowNotesBarText();  // no record drawn: the Workbench's note of the display mode
        return;
    }
    platform::DialogBar& bar = BarOf(Bar::Notes);
    const int id = ControlId(Ctl::Notes);
    // The bar gives its lines "\r\n" ends: a note stored with others is the same text.
    if (bar.text(id) != platform::withCrLf(text)) {
        bar.setText(id, text);
        m_notesTyped = false;
    }
    if (note != m_notesRecord) m_notesTyped = false;
    m_notesRecord = note;
}

void CMainFrame::TakeNotesBarText() {
    if (!m_notesRecord || !m_notesTyped) return;
    std::string typed = BarOf(Bar::Notes).text(ControlId(Ctl::Notes));
    if (typed.empty()) typed = " ";
    m_notesTyped = false;
    if (typed == *m_notesRecord || !m_pDoc) return;
    if (m_notesRecord == &std::as_const(m_pDoc->m_z)[0].m_notes) {
        EditWorkbenchZ([typed = std::move(typed)](CDocZ& wb) { wb.m_notes = typed; });
        return;
    }
    m_pDoc->EditNote(m_notesRecord, std::move(typed));
    if (m_links.keepUserNote) m_links.keepUserNote(m_notesRecord);
}

namespace {

// The edits the Edit menu's Cut, Copy, Paste and Undo act on.
struct EditableControl {
    Bar bar;
    Ctl edit;
};
constexpr EditableControl kEditables[] = {{Bar::Notes, Ctl::Notes},
                                          {Bar::Generator, Ctl::GeneratorFrequency},
                                          {Bar::Generator, Ctl::GeneratorLevel},
                                          {Bar::Analyzer, Ctl::Averages}};

}  // namespace

std::optional<std::pair<resources::Bar, int>> CMainFrame::FocusedEdit() const {
    for (const EditableControl& e : kEditables) {
        const int id = ControlId(e.edit);
        if (BarOf(e.bar).focusedControl() == id) return std::pair{e.bar, id};
    }
    return std::nullopt;
}

void CMainFrame::BindEditCommands() {
    const std::pair<resources::Cmd, platform::EditAction> commands[] = {
        {resources::Cmd::EditCut, platform::EditAction::Cut},
        {resources::Cmd::EditCopy, platform::EditAction::Copy},
        {resources::Cmd::EditPaste, platform::EditAction::Paste},
        {resources::Cmd::EditUndo, platform::EditAction::Undo}};
    for (const auto& [cmd, action] : commands) {
        onCommand(Id(cmd), [this, action = action] {
            if (const auto focused = FocusedEdit()) BarOf(focused->first).editAction(focused->second, action);
        });
        onUpdate(Id(cmd), [this](platform::CmdUI& ui) { ui.enable(FocusedEdit().has_value()); });
    }
}
