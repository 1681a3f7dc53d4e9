#pragma once
// What start-up and shut-down ask of the other parts of the program. Each part fills in its
// entries from its bind function (see AppCommandBindings.cpp). The program needs every entry:
// start-up refuses to begin while one is empty (Unwired), so no step is skipped unnoticed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CApp;

namespace platform {
class CommandTarget;
class DocumentBase;
class FrameWindow;
}  // namespace platform

namespace shell {

struct AppHooks {
    using Step = std::function<void(CApp&)>;

    // The document, then the main frame, then the view inside it. A frame maker that returns
    // none stops start-up.
    std::function<std::unique_ptr<platform::DocumentBase>(CApp&)> createDocument;
    std::function<std::unique_ptr<platform::FrameWindow>(CApp&)> createMainFrame;
    std::function<std::unique_ptr<platform::CommandTarget>(CApp&, platform::FrameWindow&)> createView;

    // Start-up, in the order they run.
    Step prepareWorkbench;      // a fresh Workbench record's FFT size and plot mapping (before a file opens)
    Step loadCalibrationFiles;  // "SoundSys.cal" and "TestLeads.cal" when the settings say they exist
    Step reloadCurveFiles;      // the microphone-calibration and house-curve files named by the settings
    Step invalidateView;        // redraw the whole view
    Step showSplash;            // the splash over the main window, once it is shown
    Step composeFirstFrame;     // the view's first picture, before a box can show over it
    Step initAudioHardware;     // the stream library and the device list
    Step computeBufferSize;
    Step resetViewCounters;  // the view's averaging and warm-up counters
    Step turnOnSplMode;      // SPL mode as its command does it (sets m_splMode again)

    // The render tick, once start-up is over. Each part fills in its own stage; renderTick
    // runs them in the order of kTickStages, whatever the order the parts were bound in.
    // The tick goes on while the input runs or a stage wants another one (a sequence
    // running, a frame to compose); then it sleeps until a command runs or the view asks
    // for a frame.
    struct TickStage {
        Step run;
        std::function<bool(CApp&)> wantsAnotherTick;
    };
    TickStage pollEngine;    // what the audio callbacks did, into the application's counters
    TickStage stepSequence;  // the running measurement sequence, before anything is drawn
    TickStage composeView;   // the view's frame dispatcher: analysis, then the picture
    TickStage updateFrame;   // the toolbars and bars follow what the tick changed

    void renderTick(CApp& app) const;
    bool keepTicking(CApp& app) const;

    // After every command that ran through the application's routing (the frame's update
    // pass follows).
    Step commandDone;

    // The automatic measurement notes of the Workbench, after a measurement
    // (filled by the notes feature).
    Step buildMeasurementNotes;

    // Shut-down: the main window is closing (stop and close every stream while the view and
    // the document still exist); then, after the event loop, the end of the stream library
    // (and of an input somebody started after the window closed).
    Step stopStreams;
    Step terminateAudio;

    // Loads a single-memory file into the Workbench; false when it could not (the loader has
    // told the user).
    std::function<bool(CApp&, const std::string& path)> openWorkbenchFile;

    // The names of the entries nobody filled in (a stage's wantsAnotherTick may stay empty:
    // a stage with nothing of its own to wait for).
    std::vector<std::string_view> Unwired() const;
};

// The render tick's stages in the order they run.
inline constexpr AppHooks::TickStage AppHooks::*kTickStages[] = {&AppHooks::pollEngine, &AppHooks::stepSequence,
                                                                 &AppHooks::composeView, &AppHooks::updateFrame};

}  // namespace shell
