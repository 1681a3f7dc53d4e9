// Start-up and shut-down of the application object.

#include "shell/app/App.h"

#include "memories/SingleMemoryFile.h"
#include "platform/core/DocumentBase.h"
#include "platform/core/FileDialogPlaces.h"
#include "platform/core/MessageService.h"
#include "platform/core/Paths.h"
#include "platform/qt/FrameWindow.h"
#include "platform/qt/FrameWindowPlacement.h"

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each step the program needs is wired by its features; one left empty is a fault of the
// build, told before anything starts.
void CheckWired(const shell::AppHooks& hooks) {
    const std::vector<std::string_view> unwired = hooks.Unwired();
    if (unwired.empty()) return;
    std::string names;
    for (std::string_view name : unwired) names += (names.empty() ? "" : ", ") + std::string(name);
    throw std::logic_error("start-up steps not wired: " + names);
}

}  // namespace

bool CApp::InitInstance(platform::AppHost& host, const platform::CommandLineInfo& commandLine) {
    CheckWired(m_hooks);
    m_startingUp = 1;
    m_host = &host;
    m_commandLine = commandLine;

    // Settings: read once here, written once by ExitInstance. An unreadable file starts
    // from the defaults.
    m_profileReadable = m_profile.load(platform::settingsFilePath(m_programName));
    if (!m_profileReadable)
        std::cerr << m_programName << ": the settings file could not be read; starting from the defaults\n";
    m_loadedProfileText = m_profile.toText();
    m_recentFiles.load(m_profile);
    LoadSettings(m_profile);
    const platform::Size screen = host.screenSize();
    ApplyStartupFixups(screen.width, screen.height);

    // The document, the main frame and its view, then the file named on the command line.
    if (!CreateParts()) return false;
    // A single-memory file goes into the Workbench of a new project.
    const std::string& file = m_commandLine.fileToOpen;
    if ((file.empty() || memories::IsSingleMemoryPath(file)) && m_document && !m_document->OnNewDocument())
        return false;
    // A fresh Workbench starts at the analyzer's largest FFT size; a file opened now brings the
    // size, rate and bin width its levels were measured with.
    m_hooks.prepareWorkbench(*this);
    if (!file.empty() && !OpenDocumentFile(file)) return false;
    UpdateFrameTitle();

    m_hooks.loadCalibrationFiles(*this);
    m_hooks.reloadCurveFiles(*this);

    PlaceMainWindow();
    m_frame->setDropHook([this](const std::string& path) { OpenDocumentFile(path); });
    m_frame->show();
    m_hooks.showSplash(*this);
    m_hooks.invalidateView(*this);
    // The audio start-up may tell of a missing device: the plot is drawn under that box.
    m_hooks.composeFirstFrame(*this);

    // The input gain correction belongs to one Windows version's sound system; here
    // m_inputGainOn and m_inputGain keep their defaults.
    m_hooks.initAudioHardware(*this);
    m_inputRunning = 0;
    m_hooks.computeBufferSize(*this);
    m_hooks.resetViewCounters(*this);
    m_splOffsetInt = 160;
    if (m_splMode) {
        // The command sets the flag again and fills the level lists with dB SPL values.
        m_splMode = 0;
        m_hooks.turnOnSplMode(*this);
    }
    FinishStartupFixups();

    m_hooks.invalidateView(*this);
    m_commands.setExecutedObserver([this](platform::CommandId) {
        m_host->requestRenderTick();
        m_hooks.commandDone(*this);
    });
    host.setRenderTick([this] {
        m_hooks.renderTick(*this);
        return RenderTickNeeded();
    });
    host.setTerminationHandler([this] { CloseMainWindow(false); });
    m_startingUp = 0;
    return true;
}

bool CApp::RenderTickNeeded() { return m_inputRunning || m_measurementRunning || m_hooks.keepTicking(*this); }

int CApp::ExitInstance() {
    m_commands.setExecutedObserver({});
    if (m_host) {
        m_host->setRenderTick({});
        m_host->setTerminationHandler({});
    }
    DestroyParts();
    m_hooks.terminateAudio(*this);
    SaveProfile();
    return 0;
}

// False when the main frame could not be made (its maker returned none): start-up stops.
bool CApp::CreateParts() {
    m_document = m_hooks.createDocument(*this);
    // A file the project is opened from or saved to gets the title and joins the recent files.
    if (m_document)
        m_document->SetFileNamedObserver([this](const std::string& path) {
            m_recentFiles.add(path);
            UpdateFrameTitle();
        });
    m_frame = m_hooks.createMainFrame(*this);
    if (!m_frame) return false;
    m_frame->setCloseHook([this] { return OnMainWindowClosing(); });
    m_view = m_hooks.createView(*this, *m_frame);
    // File dialogs that name no folder open by the project's.
    platform::fileDialogPlaces().SetProjectPath(
        [this] { return m_document ? m_document->GetPathName() : std::string(); });
    m_commands.setTargets(
        {m_view.get(), m_document.get(), dynamic_cast<platform::CommandTarget*>(m_frame.get()), this});
    return true;
}

// The stored placement, fitted to the screen and to the frame's minimum size; from then on
// the settings follow the window's normal placement (not the maximised or minimised one).
void CApp::PlaceMainWindow() {
    const platform::Rect placement = platform::fitPlacementToScreen(
        {m_windowX, m_windowY, m_windowWidth, m_windowHeight}, m_host->availableScreenArea(), m_frame->minimumSize());
    auto keepPlacement = [this](const platform::Rect& normal) {
        m_windowX = normal.x;
        m_windowY = normal.y;
        m_windowWidth = normal.width;
        m_windowHeight = normal.height;
    };
    keepPlacement(placement);
    m_frame->setGeometry(placement);
    m_frame->setPlacementHook(keepPlacement);
}

// The main window is about to close: the user may still keep it open when asked to save the
// document; then the streams stop while the view and the document they feed still exist.
bool CApp::OnMainWindowClosing() {
    if (m_askToSaveOnClose && m_document && !m_document->SaveModified()) return false;
    m_hooks.stopStreams(*this);
    // The program ends with its main window, whatever other windows are still up.
    if (m_host) m_host->quit();
    return true;
}

void CApp::DestroyParts() {
    platform::fileDialogPlaces().SetProjectPath({});
    m_commands.setTargets({this});
    m_view.reset();
    m_frame.reset();
    m_document.reset();
}

// Writes the settings and the recent-file list in one go. A settings file the program has
// nothing to add to is left untouched, and so is one that could not be read at start:
// replacing it with defaults would lose it. A failed write is told to the user, whose
// settings of this session are then lost.
void CApp::SaveProfile() {
    if (!m_profileReadable) {
        std::cerr << m_programName << ": the settings file that could not be read was left as it is\n";
        return;
    }
    SaveSettings(m_profile);
    m_recentFiles.save(m_profile);
    if (m_profile.toText() == m_loadedProfileText) return;
    try {
        m_profile.save(platform::settingsFilePath(m_programName, true));
    } catch (const std::exception& error) {
        platform::showMessage(std::string("The settings could not be saved: ") + error.what(), platform::MsgButtons::Ok,
                              platform::MsgIcon::Warning);
    }
}
