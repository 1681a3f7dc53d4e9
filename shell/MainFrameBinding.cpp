// Makes the main frame when the application starts, with the links to the
// application's input commands, the audio engine's sizing and the view.

#include "engine/audio/BufferSizing.h"
#include "memories/AppDoc.h"
#include "shell/App.h"
#include "shell/MainFrame.h"
#include "shell/MainFrameDocContext.h"
#include "shell/MemoryCommands.h"
#include "view/AppView.h"

// Both factories are stored as hooks and called later with the app.
void bindMainFrame(CApp& app) {
    // A document factory installed earlier is kept; only when none exists does the document become
    // a FramedAppDoc.
    if (!app.hooks().createDocument)
        app.hooks().createDocument = [](CApp& app) -> std::unique_ptr<platform::DocumentBase> {
            return std::make_unique<shell::FramedAppDoc>(app);
        };
    app.hooks().createMainFrame = [](CApp& app) -> std::unique_ptr<platform::FrameWindow> {
        // The document is null when it is not a CAppDoc. In that case no memory commands are bound
        // and computeFftSize does nothing.
        auto* doc = dynamic_cast<CAppDoc*>(app.document());
        if (doc) shell::bindMemoryCommands(*doc, resources::editionFromId(app.m_editionId));

        CMainFrame::Links links;
        // The input commands belong to the application; run them as their handlers do.
        links.startInput = [&app] { app.handleCommand(app.Id(resources::Cmd::StartAudioInput)); };
        links.stopInput = [&app] { app.handleCommand(app.Id(resources::Cmd::StopAudioInput)); };
        // The hook is looked up on every call, not when the frame is made, so a hook set after the
        // frame exists is still used.
        links.computeBufferSize = [&app] {
            if (app.hooks().computeBufferSize) app.hooks().computeBufferSize(app);
        };
        links.computeFftSize = [&app, doc] {
            // fftSizeFor also receives the current FFT size along with the bar resolution and
            // speed trade-off.
            if (doc) doc->m_rta[0].m_fftSize = engine::fftSizeFor(app.m_barsPerOctave, app.m_speedTradeoff,
                                                                 doc->m_rta[0].m_fftSize);
        };
        links.invalidateView = [&app] {
            if (app.hooks().invalidateView) app.hooks().invalidateView(app);
        };
        // There is no slot when there is no view or no current RTA.
        links.currentRtaSlot = [&app]() -> std::optional<int> {
            if (!app.m_pView || !app.m_pView->m_pCurrentRta) return std::nullopt;
            return app.m_pView->m_pCurrentRta->m_slot;
        };

        auto frame = std::make_unique<CMainFrame>(app, doc, app.commands(), std::move(links));
        // OnCreate runs before the frame is handed back to the host.
        frame->OnCreate();
        return frame;
    };
}
