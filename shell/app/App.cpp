#include "shell/app/App.h"

#include "memories/SingleMemoryFile.h"
#include "platform/core/DocumentBase.h"
#include "platform/core/MessageService.h"
#include "platform/qt/FrameWindow.h"
#include "resources/Commands.h"
#include "resources/Resources.h"
#include "shell/app/AppCommandBindings.h"

CApp::CApp(const appstate::EditionBuild& build, std::uint32_t noiseSeed)
    : CAppState(build, noiseSeed), m_programName(build.programName) {
    m_commands.setTargets({this});
    shell::BindAppFeatures(*this);
}

CApp::~CApp() { DestroyParts(); }

bool CApp::OpenDocumentFile(const std::string& path) {
    // Exactly ".rt1", case and all: "x.RT1" opens as a project.
    if (memories::IsSingleMemoryPath(path)) {
        memories::RememberMemoryFilePath(*this, path);
        // The open counts as done either way; a failed load has told the user.
        m_hooks.openWorkbenchFile(*this, path);
        return true;
    }
    return m_document && m_document->OpenDocumentFile(path);
}

void CApp::UpdateFrameTitle() {
    if (!m_frame) return;
    std::string title = m_document ? m_document->GetTitle() : std::string();
    if (title.empty()) title = "Untitled";
    m_frame->setTitle(title + " - " + m_programName);
}

void CApp::CloseMainWindow(bool askToSave) {
    if (!m_frame) return;
    m_askToSaveOnClose = askToSave;
    m_frame->close();
    m_askToSaveOnClose = true;
}

namespace {

using resources::Cmd;

void OnFileOpen(CApp& app) {
    platform::DocumentBase* Document = app.Document();
    if (!Document) return;
    const platform::DocumentStrings& strings = Document->GetDocumentStrings();
    platform::FileDialogRequest request;
    request.defaultExtension = strings.defaultExtension();
    request.filter = strings.fileDialogFilter();
    if (const auto path = platform::messageService().openFileDialog(request)) app.OpenDocumentFile(*path);
}

// File Save (to the document's own file, or asking for one) and File Save As
// (always asking).
void OnFileSave(CApp& app, bool askForPath) {
    platform::DocumentBase* Document = app.Document();
    if (Document) Document->DoSave(askForPath ? std::string() : Document->GetPathName());
}

void OnOpenRecentFile(CApp& app, std::size_t index) {
    platform::RecentFileList& recent = app.RecentFiles();
    if (index >= recent.entries().size()) return;
    // A file that no longer opens leaves the list.
    if (!app.OpenDocumentFile(recent.entries()[index])) recent.remove(index);
}

// The list's menu items: one per file, newest first; with no file the first item shows the
// placeholder, greyed, and the others are hidden.
void OnUpdateRecentFile(CApp& app, std::size_t index, platform::CmdUI& ui) {
    const platform::RecentFileList& recent = app.RecentFiles();
    const bool listed = index < recent.entries().size();
    ui.enable(listed);
    ui.show(listed || index == 0);
    ui.setText(listed ? recent.menuText(index) : std::string(resources::kRecentFilePlaceholder));
}

}  // namespace

// The framework's File commands the application handles: New, Open, Save, Save As, the
// recent files, Exit.
void BindFileCommands(CApp& app) {
    const auto edition = resources::EditionFromId(app.m_editionId);
    const auto id = [edition](Cmd cmd) { return resources::CommandId(edition, cmd); };
    app.onCommand(id(Cmd::FileNew), [&app] {
        if (app.Document() && app.Document()->DoFileNew()) app.UpdateFrameTitle();
    });
    app.onCommand(id(Cmd::FileOpen), [&app] { OnFileOpen(app); });
    app.onCommand(id(Cmd::FileSave), [&app] { OnFileSave(app, false); });
    app.onCommand(id(Cmd::FileSaveAs), [&app] { OnFileSave(app, true); });
    app.onCommand(id(Cmd::AppExit), [&app] { app.CloseMainWindow(); });

    const platform::CommandId first = id(Cmd::FileMru1);
    const platform::CommandId last = first + CApp::kRecentFiles - 1;
    app.onCommandRange(first, last, [&app, first](platform::CommandId command) {
        OnOpenRecentFile(app, static_cast<std::size_t>(command - first));
    });
    app.onUpdateRange(first, last, [&app, first](platform::CmdUI& ui) {
        OnUpdateRecentFile(app, static_cast<std::size_t>(ui.id() - first), ui);
    });
}
