// Start-up and shut-down of the application object.

#include "shell/app/App.h"
#include "shell/frame/MainFrame.h"

#include "platform/core/DocumentBase.h"
#include "platform/core/FileDialogPlaces.h"
#include "platform/core/MessageService.h"
#include "platform/core/Paths.h"
#include "platform/qt/FrameWindow.h"
#include "platform/qt/FrameWindowPlacement.h"

#include <exception>
#include <iostream>

namespace {

void Run(const shell::AppHooks::Step& step, CApp& app) {
    if (step) step(app);
}

}  // namespace

bool CApp::InitInstance(platform::AppHost& host, const platform::CommandLineInfo& commandLine) {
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
    if (!m_commandLine.fileToOpen.empty()) {
        if (!OpenDocumentFile(m_commandLine.fileToOpen)) return false;
    } else if (m_document && !m_document->OnNewDocument()) {
        return false;
    }
    UpdateFrameTitle();

    Run(m_hooks.prepareWorkbench, *this);
    Run(m_hooks.loadCalibrationFiles, *this);
    Run(m_hooks.reloadCurveFiles, *this);

    PlaceMainWindow();
    m_frame->setDropHook([this](const std::string& path) { OpenDocumentFile(path); });
    m_frame->show();
    Run(m_hooks.showSplash, *this);
    Run(m_hooks.invalidateView, *this);
    // The audio start-up may tell of a missing device: the plot is drawn under that box.
    Run(m_hooks.composeFirstFrame, *this);

    // The input gain correction belongs to one Windows version's sound system; here
    // m_inputGainOn and m_inputGain keep their defaults.
    Run(m_hooks.initAudioHardware, *this);
    m_inputRunning = 0;
    Run(m_hooks.computeBufferSize, *this);
    Run(m_hooks.resetViewCounters, *this);
    m_splOffsetInt = 160;
    if (m_splMode && m_hooks.turnOnSplMode) {
        // The command sets the flag again and fills the level lists with dB SPL values.
        m_splMode = 0;
        m_hooks.turnOnSplMode(*this);
    }
    FinishStartupFixups();

    Run(m_hooks.invalidateView, *this);
    m_commands.setExecutedObserver([this](platform::CommandId) {
        m_host->requestRenderTick();
        Run(m_hooks.commandDone, *this);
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
    Run(m_hooks.terminateAudio, *this);
    SaveProfile();
    return 0;
}

// False when the main frame could not be made (its maker returned none): start-up stops.
bool CApp::CreateParts() {
    if (m_hooks.createDocument) m_document = m_hooks.createDocument(*this);
    if (m_hooks.createMainFrame) {
        m_frame = m_hooks.createMainFrame(*this);
        if (!m_frame) return false;
    } else {
        m_frame = std::make_unique<platform::FrameWindow>();
        m_frame->setMinimumSize(CMainFrame::kMinimumSize);
    }
    m_frame->setCloseHook([this] { return OnMainWindowClosing(); });
    if (m_hooks.createView) m_view = m_hooks.createView(*this, *m_frame);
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
    Run(m_hooks.stopStreams, *this);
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
