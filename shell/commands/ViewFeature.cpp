// The view in the main window: made with the frame, composed by the render tick.

#include "memories/AppDoc.h"
#include "platform/qt/ViewWidgetInstall.h"
#include "shell/app/App.h"
#include "shell/audio/AudioCommands.h"
#include "shell/commands/ViewCommandBindings.h"
#include "shell/frame/MainFrame.h"
#include "view/AppView.h"

namespace {

// What the view asks of the application and the main frame.
class AppViewHost : public view::ViewHost {
public:
    explicit AppViewHost(CApp& app) : m_app(app) {}

    // Set without a change notice, so the shown notes are never taken into a
    // record; what the user types then goes into the record they belong to.
    void ShowNotesInNotesBar(std::string_view notes) override {
        if (CMainFrame* frame = Frame()) frame->ShowRecordNotes(RecordNoteOf(notes), notes);
    }

    void SelectBarItem(BarList list, int item) override {
        using resources::Ctl;
        CMainFrame* frame = Frame();
        if (!frame) return;
        const bool fft = list == BarList::FftLength;
        const Ctl control = fft                            ? Ctl::FftLength
                            : list == BarList::RtaHighFreq ? Ctl::RtaHighFreq
                            : list == BarList::RtaLowFreq  ? Ctl::RtaLowFreq
                            : list == BarList::RtaDbTop    ? Ctl::RtaDbTop
                                                           : Ctl::RtaDbBottom;
        frame->BarOf(fft ? resources::Bar::Fft : resources::Bar::Analyzer).select(frame->ControlId(control), item);
    }
    void SetAveragesText(std::string_view text) override {
        if (CMainFrame* frame = Frame()) frame->SetAveragesText(text);
    }

    // The audio engine's side, through the audio commands.
    size_t ReadCaptureRing(std::span<double> destination) override {
        return shell::AudioCommandsOf(m_app).Engine().Capture().Ring().CopyNewest(destination);
    }
    void StartAudioInput() override { shell::AudioCommandsOf(m_app).OnStartAudioInput(); }
    void ComputeBufferSize() override { shell::AudioCommandsOf(m_app).ComputeBufferSize(); }
    std::span<const double> AcquireAnalysisFrame(bool& fresh) override {
        return shell::AudioCommandsOf(m_app).AcquireAnalysisFrame(fresh);
    }
    void RequestRenderTick() override {
        if (m_app.Host()) m_app.Host()->requestRenderTick();
    }
    void StopAudioInput() override { shell::AudioCommandsOf(m_app).OnStopAudioInput(); }

    engine::DbCurveInput MicCalibrationCurve() override {
        return m_app.m_micCalCurve.Input(m_app.m_micCalLoaded != 0, m_app.m_micCalUsed != 0);
    }
    engine::DbCurveInput HouseCurve() override {
        return m_app.m_houseCurve.Input(m_app.m_houseCurveLoaded != 0, m_app.m_houseCurveUsed != 0);
    }

private:
    CMainFrame* Frame() const { return MainFrameOf(m_app); }
    // The view shows a record's notes as a view of the record's own string:
    // that string, or null for text of no record.
    const std::string* RecordNoteOf(std::string_view notes) const {
        const CAppDoc* doc = m_app.m_pDoc;
        if (!doc) return nullptr;
        for (const CDocRTA& record : doc->m_rta)
            for (const std::string* note : {&record.m_notes, &record.m_scopeNotes})
                if (note->data() == notes.data()) return note;
        for (const CDocZ& record : doc->m_z)
            if (record.m_notes.data() == notes.data()) return &record.m_notes;
        return nullptr;
    }

    CApp& m_app;
};

}  // namespace

void BindViewFeature(CApp& app) {
    shell::AppHooks& Hooks = app.Hooks();
    Hooks.createView = [](CApp& app, platform::FrameWindow& frame) -> std::unique_ptr<platform::CommandTarget> {
        auto* doc = dynamic_cast<CAppDoc*>(app.Document());
        if (!doc) return nullptr;
        auto view = std::make_unique<CAppView>(app, *doc, std::make_unique<AppViewHost>(app));
        BindViewCommands(*view, resources::EditionFromId(app.m_editionId));
        view->AttachWindow(&platform::InstallViewWidget(frame));
        view->ComputeSpectrumLayout();
        return view;
    };
    Hooks.invalidateView = [](CApp& app) {
        if (app.m_pView) app.m_pView->Invalidate();
    };
    Hooks.composeFirstFrame = [](CApp& app) {
        if (app.m_pView) app.m_pView->ComposeNow();
    };
    Hooks.resetViewCounters = [](CApp& app) {
        if (!app.m_pView) return;
        app.m_pView->RestartAveraging();
        app.m_pView->SkipWarmup();
    };
    Hooks.composeView.run = [](CApp& app) {
        if (app.m_pView) app.m_pView->OnRenderTick();
    };
    Hooks.composeView.wantsAnotherTick = [](CApp& app) { return app.m_pView && app.m_pView->RedrawPending(); };
}
