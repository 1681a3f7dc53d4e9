#pragma once
// The application object: the state of CAppState plus the lifecycle (start-up, shut-down),
// the parts it owns (document, main frame, view), opening files by path and the commands the
// application itself handles. One lives on the heap from before the event loop to after it.

#include "memories/CorrectionCurve.h"
#include "memories/MeasurementNotes.h"
#include "platform/core/Commands.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/AppHost.h"
#include "platform/qt/RecentFileList.h"
#include "resources/Commands.h"
#include "shell/app/AppHooks.h"
#include "state/AppState.h"

#include <memory>
#include <string>

namespace platform {
class DocumentBase;
class FrameWindow;
}  // namespace platform
namespace shell {
class AudioCommands;
class MeasurementSequences;
class LoudspeakerProcedures;
}  // namespace shell

// The command target comes first: a base placed after the megabytes of state would lie
// farther from the object's start than the sanitizers' type checks accept.
class CApp : public platform::CommandTarget, public CAppState {
public:
    static constexpr int kRecentFiles = 4;

    // Binds the commands and start-up hooks of every feature (AppCommandBindings.cpp).
    explicit CApp(const appstate::EditionBuild& build, std::uint32_t noiseSeed = appstate::NoiseSeedFromClock());
    ~CApp() override;

    // Start-up: reads the settings, makes the document, the main frame and the view, opens
    // the file named on the command line and shows the window. False ends the program
    // without running the event loop; ExitInstance runs either way.
    bool InitInstance(platform::AppHost& host, const platform::CommandLineInfo& commandLine);
    // Shut-down after the event loop: the view, the frame and the document go, the audio
    // library ends and the settings are written. Returns the program's exit code.
    int ExitInstance();

    // A path ending exactly in ".rt1" loads into the Workbench; any other opens as a project.
    bool OpenDocumentFile(const std::string& path);

    // Closes the main window as the user would (the save prompt included); `askToSave` false
    // skips the prompt, for the end of the session.
    void CloseMainWindow(bool askToSave = true);

    // Routing of menu, toolbar and accelerator commands: view, document, frame, application.
    const platform::CommandRouter& Commands() const { return m_commands; }
    // The rule by which the routing holds commands back: greyed and not run.
    void SetCommandHold(std::function<bool(platform::CommandId)> held) { m_commands.setHold(std::move(held)); }
    // A command's id in this program's edition.
    platform::CommandId Id(resources::Cmd cmd) const {
        return resources::CommandId(resources::EditionFromId(m_editionId), cmd);
    }

    shell::AppHooks& Hooks() { return m_hooks; }
    platform::AppHost* Host() const { return m_host; }
    platform::FrameWindow* MainWindow() const { return m_frame.get(); }
    platform::DocumentBase* Document() const { return m_document.get(); }
    const platform::CommandLineInfo& CommandLine() const { return m_commandLine; }
    platform::RecentFileList& RecentFiles() { return m_recentFiles; }
    const std::string& ProgramName() const { return m_programName; }

    // The main window's title: "<document title> - <program>".
    void UpdateFrameTitle();

    // m_sweepReference from the document's sweep table, made for `sampleRate`,
    // over an FFT of `fftSize` points (SweepReference.cpp); false when the
    // table or the size gives none.
    bool BuildSweepReference(int fftSize, double sampleRate);

    // Writes the automatic notes of the measurement just taken into the Workbench (MeasurementNotes.h).
    void BuildMeasurementNotes();
    // The clock of the notes; tests set their own.
    memories::NotesClock m_notesClock = memories::CurrentLocalTime;

    // The audio engine and its Commands (AudioCommands.h); outlives the view and the document.
    std::shared_ptr<shell::AudioCommands> m_audioCommands;
    // The loaded microphone-calibration and house curves the analyzer corrects with.
    memories::CorrectionCurve m_micCalCurve;
    memories::CorrectionCurve m_houseCurve;
    // The measurement sequences' runner (MeasurementSequences.h).
    std::shared_ptr<shell::MeasurementSequences> m_sequences;
    // The loudspeaker procedures and meters on the impedance sweep (LoudspeakerProcedures.h).
    std::shared_ptr<shell::LoudspeakerProcedures> m_procedures;

private:
    bool CreateParts();
    // Whether the render tick must run again: something can change without a command.
    bool RenderTickNeeded();
    void PlaceMainWindow();
    bool OnMainWindowClosing();
    void DestroyParts();
    void SaveProfile();

    std::string m_programName;
    platform::AppHost* m_host = nullptr;
    platform::CommandLineInfo m_commandLine;
    shell::AppHooks m_hooks;
    platform::ProfileStore m_profile;
    bool m_profileReadable = true;
    std::string m_loadedProfileText;
    platform::RecentFileList m_recentFiles{kRecentFiles};
    platform::CommandRouter m_commands;
    bool m_askToSaveOnClose = true;

    // Destroyed in reverse: view, frame, document.
    std::unique_ptr<platform::DocumentBase> m_document;
    std::unique_ptr<platform::FrameWindow> m_frame;
    std::unique_ptr<platform::CommandTarget> m_view;
};
