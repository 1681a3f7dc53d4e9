/*
 * Builds the state's edition fields and noise tables, then applies start-up fix-ups in two stages:
 * ApplyStartupFixups right after the settings load, FinishStartupFixups last.
 */
#include "state/AppState.h"

CAppState::CAppState(const appstate::EditionBuild& build, std::uint32_t noiseSeed)
    : m_editionId(build.editionId), m_version(build.version), m_rtaRecordVersion(build.rtaRecordVersion) {
    appstate::FillNoiseTables(m_whiteNoise, m_pinkNoise, m_pinkState, noiseSeed);
    // The test-system edition replaces the two calibration defaults that the restores scale into
    // the DVM and output calibrations.
    if (IsTestSystem()) {
        m_dvmLevelCalDefault = 4879006.3;
        m_outputCalDefault = 173665100.0;
    }
}

CAppState::~CAppState() = default;

void CAppState::ApplyWindowSizeRule(int screenWidth, int screenHeight) {
    const bool vgaScreen = screenWidth == 640 && screenHeight == 480;
    // A VGA screen resets the window whatever its saved size; elsewhere only a side below 100
    // does, e.g. a saved 800 x 90.
    if (vgaScreen || m_windowHeight < 100 || m_windowWidth < 100) {
        m_windowWidth = 640;
        m_windowHeight = 480;
        m_windowX = m_windowY = 0;
    }
}

void CAppState::ApplyStartupFixups(int screenWidth, int screenHeight) {
    ApplyWindowSizeRule(screenWidth, screenHeight);
    if (IsTestSystem()) {
        m_spectrogram = 0;
        m_displayMode = kImpedanceDisplay;
        m_inputSampleRate = m_outputSampleRate = 44100;
    }
}

void CAppState::FinishStartupFixups() {
    m_sweepLength = 16384;
    if (m_displayMode == kFftDisplay) m_displayMode = kRtaDisplay;
}
