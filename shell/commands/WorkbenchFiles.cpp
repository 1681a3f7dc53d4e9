// The Workbench's own files: single-memory files (".rt1", also when a path reaches the
// program from the command line, a drop or the recent files) and driver files (".dvr").
// Loading one replaces what the Workbench holds, so it counts as an edit of the project.
// Also the Workbench's state at start.

#include "memories/AppDoc.h"
#include "memories/SingleMemoryFile.h"
#include "shell/app/App.h"
#include "shell/frame/MainFrame.h"

namespace {

using resources::Cmd;

CAppDoc* DocOf(CApp& app) { return dynamic_cast<CAppDoc*>(app.Document()); }

bool LoadWorkbenchFile(CApp& app, const std::string& path) {
    CAppDoc* doc = DocOf(app);
    if (!doc) return false;
    bool loaded = false;
    doc->RunEdit(memories::ProjectParts::Workbench(),
                 [&] { loaded = memories::LoadWorkbenchFromMemoryFile(*doc, path); });
    return loaded;
}

void OnOpenDriverFile(CApp& app, CAppDoc& doc) {
    doc.RunEdit(memories::ProjectParts::Workbench(), [&] { doc.OnOpenDriverFile(); });
    // The parameters bar shows the driver record just read, never the one it replaced.
    if (CMainFrame* frame = MainFrameOf(app)) frame->ShowParameters();
}

}  // namespace

void BindWorkbenchFiles(CApp& app) {
    const std::pair<Cmd, void (*)(CApp&, CAppDoc&)> commands[] = {
        {Cmd::SaveWorkbenchToMemoryFile, [](CApp&, CAppDoc& doc) { memories::SaveWorkbenchToMemoryFile(doc); }},
        {Cmd::OpenMemoryFileToWorkbench,
         [](CApp&, CAppDoc& doc) {
             doc.RunEdit(memories::ProjectParts::Workbench(), [&] { memories::OpenMemoryFileToWorkbench(doc); });
         }},
        {Cmd::SaveDriverFile, [](CApp&, CAppDoc& doc) { doc.OnSaveDriverFile(); }},
        {Cmd::OpenDriverFile, OnOpenDriverFile},
    };
    for (const auto& [cmd, run] : commands)
        app.onCommand(app.Id(cmd), [&app, run] {
            if (CAppDoc* doc = DocOf(app)) run(app, *doc);
        });

    app.Hooks().openWorkbenchFile = LoadWorkbenchFile;
    // The analyzer's FFT size starts at its largest; the plot mapping is made by the first frame.
    app.Hooks().prepareWorkbench = [](CApp& app) {
        if (CAppDoc* doc = DocOf(app)) {
            CDocRTA& workbench = doc->m_rta[0];
            workbench.m_fftSize = 65536;
            workbench.m_xOrigin = workbench.m_xScale = workbench.m_binWidth = 0;
        }
    };
}
