/*
 * The application object: one global pointer to it, set by the constructor and cleared by the
 * destructor, plus document opening, the frame title, closing the main window and the File menu's
 * New, Open and recent-file commands. A path ending in ".rt1" is handed to the workbench hook, and
 * any other path goes to the document. Only a successful document open enters the recent-file list
 * and retitles the frame. The constructor makes this object the command target before the features
 * bind, so every handler they register lands on it.
 */
#include "shell/App.h"

#include "platform/core/DocumentBase.h"
#include "platform/core/MessageService.h"
#include "platform/qt/FrameWindow.h"
#include "shell/AppCommandBindings.h"

#include <cassert>

CApp* g_pApp = nullptr;

CApp& theApp() {
    // The assert exists only in debug builds; a release build dereferences the pointer unchecked.
    assert(g_pApp && "the application object exists from before start-up to after shut-down");
    return *g_pApp;
}

CApp::CApp(const shell::EditionBuild& build, std::uint32_t noiseSeed)
    : CAppState(build, noiseSeed), m_programName(build.programName) {
    // Set before the features bind, so any binding that calls theApp() already finds this object.
    g_pApp = this;
    m_commands.setTargets({this});
    shell::bindAppFeatures(*this);
}

CApp::~CApp() {
    // Parts are destroyed while g_pApp still points here; the pointer is cleared only if no newer
    // application object has replaced it.
    DestroyParts();
    if (g_pApp == this) g_pApp = nullptr;
}

bool CApp::OpenDocumentFile(const std::string& path) {
    // Exactly ".rt1", case and all: "x.RT1" opens as a project.
    if (path.ends_with(".rt1")) {
        // Both the path and the name hold the full path.
        m_memoryFilePath = path;
        m_memoryFileName = path;
        // The open counts as done either way; a failed load has told the user.
        if (m_hooks.openWorkbenchFile) m_hooks.openWorkbenchFile(*this, path);
        return true;
    }
    // With no document, or when the open fails, the path stays out of the recent list;
    // OnOpenRecentFile relies on this false to drop dead entries.
    if (!m_document || !m_document->OpenDocumentFile(path)) return false;
    m_recentFiles.add(path);
    UpdateFrameTitle();
    return true;
}

void CApp::UpdateFrameTitle() {
    if (!m_frame) return;
    std::string title = m_document ? m_document->GetTitle() : std::string();
    // With no title the frame reads "Untitled - " followed by the program name.
    if (title.empty()) title = "Untitled";
    m_frame->setTitle(title + " - " + m_programName);
}

void CApp::CloseMainWindow(bool askToSave) {
    if (!m_frame) return;
    // The choice holds only during close(); it is reset to true afterwards, so any later close
    // asks to save again.
    m_askToSaveOnClose = askToSave;
    m_frame->close();
    m_askToSaveOnClose = true;
}

namespace {

constexpr platform::CommandId kFileNew = 57600;
constexpr platform::CommandId kFileOpen = 57601;

void OnFileOpen(CApp& app) {
    platform::DocumentBase* document = app.document();
    if (!document) return;
    const platform::DocumentStrings& strings = document->GetDocumentStrings();
    platform::FileDialogSpec spec;
    spec.defaultExtension = strings.defaultExtension();
    spec.filter = strings.fileDialogFilter();
    // A cancelled dialog returns no path, and nothing is opened.
    if (const auto path = platform::messageService().openFileDialog(spec)) app.OpenDocumentFile(*path);
}

void OnOpenRecentFile(CApp& app, platform::CommandId id) {
    platform::RecentFileList& recent = app.recentFiles();
    // The index is the offset from the first recent-file id; for example, kFirstCommand + 2
    // selects entry 2, and ids past the current list length do nothing.
    const auto index = static_cast<std::size_t>(id - platform::RecentFileList::kFirstCommand);
    if (index >= recent.entries().size()) return;
    // A file that no longer opens leaves the list.
    if (!app.OpenDocumentFile(recent.entries()[index])) recent.remove(index);
}

}  // namespace

// The framework's File commands the application handles: New, Open and the recent files.
void bindFileCommands(CApp& app) {
    app.onCommand(kFileNew, [&app] {
        // The title is refreshed only when DoFileNew reports success.
        if (app.document() && app.document()->DoFileNew()) app.UpdateFrameTitle();
    });
    app.onCommand(kFileOpen, [&app] { OnFileOpen(app); });
    const platform::CommandId first = platform::RecentFileList::kFirstCommand;
    // The range is inclusive, so it spans exactly kRecentFiles ids.
    app.onCommandRange(first, first + CApp::kRecentFiles - 1,
                       [&app](platform::CommandId id) { OnOpenRecentFile(app, id); });
}
