// Makes the main frame when the application starts, with the links to the
// application's input commands, the audio engine's sizing and the view.

#include "engine/audio/BufferSizing.h"
#include "memories/AppDoc.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/commands/MemoryCommands.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/MainFrameDocContext.h"
#include "shell/sequences/MeasurementSequences.h"
#include "view/AppView.h"

CMainFrame* MainFrameOf(const CApp& app) { return dynamic_cast<CMainFrame*>(app.MainWindow()); }

void BindMainFrame(CApp& app) {
    // The toolbars, bars and panes follow what commands and the render tick change.
    app.Hooks().commandDone = [](CApp& app) {
        if (CMainFrame* frame = MainFrameOf(app)) frame->RequestUpdatePass();
    };
    app.Hooks().updateFrame.run = [](CApp& app) {
        if (CMainFrame* frame = MainFrameOf(app)) frame->AfterRenderTick();
    };
    if (!app.Hooks().createDocument)
        app.Hooks().createDocument = [](CApp& app) -> std::unique_ptr<platform::DocumentBase> {
            return std::make_unique<shell::FramedAppDoc>(app);
        };
    app.Hooks().createMainFrame = [](CApp& app) -> std::unique_ptr<platform::FrameWindow> {
        auto* doc = dynamic_cast<CAppDoc*>(app.Document());
        if (doc) shell::BindMemoryCommands(*doc, resources::EditionFromId(app.m_editionId));

        CMainFrame::Links links;
        // The input commands belong to the application; run them as their handlers do.
        links.startInput = [&app] { app.handleCommand(app.Id(resources::Cmd::StartAudioInput)); };
        links.stopInput = [&app] { app.handleCommand(app.Id(resources::Cmd::StopAudioInput)); };
        links.computeBufferSize = [&app] { app.Hooks().computeBufferSize(app); };
        links.computeFftSize = [&app] {
            app.m_analyzerFftSize = engine::FftSizeFor(app.m_barsPerOctave, app.m_speedTradeoff, app.m_analyzerFftSize);
        };
        links.invalidateView = [&app] { app.Hooks().invalidateView(app); };
        // The records whose notes the notes bar shows: the ones the view drew last.
        links.currentRtaSlot = [&app]() -> std::optional<int> {
            if (!app.m_pView) return std::nullopt;
            return app.m_pView->m_pCurrentRta->m_slot;
        };
        links.currentZSlot = [&app]() -> std::optional<int> {
            if (!app.m_pView) return std::nullopt;
            return app.m_pView->m_pCurrentZ->m_slot;
        };

        links.triggerPosition = [&app] { return app.m_pView ? app.m_pView->m_triggerPos : 0.0; };
        links.setTriggerPosition = [&app](double position) {
            if (app.m_pView) app.m_pView->m_triggerPos = position;
        };

        links.restartGenerator = [&app] { shell::AudioCommandsOf(app).StartGeneratorSynthesis(); };
        links.takeGeneratorLevel = [&app] { shell::AudioCommandsOf(app).TakeGeneratorLevel(); };
        links.buildMeasurementNotes = [&app] { app.Hooks().buildMeasurementNotes(app); };
        links.keepUserEdit = [&app](const std::function<void(CDocZ&)>& edit) {
            if (app.m_sequences) shell::SequencesOf(app).KeepUserEdit(edit);
        };
        links.keepUserNote = [&app](const std::string* note) {
            if (app.m_sequences) shell::SequencesOf(app).KeepUserNote(note);
        };

        auto frame = std::make_unique<CMainFrame>(app, doc, app.Commands(), std::move(links));
        frame->OnCreate();
        return frame;
    };
}
