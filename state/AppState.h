#pragma once
// The application's state: every field of the application object with its
// constructor default, the white and pink noise tables, the edition's settings
// loaders and writer. `class CApp : public CAppState` adds the lifecycle and the
// command handlers; memories/ and view/ read and write these fields directly.
//
// The object holds some 12 MB (noise tables, 65536-point curves): it must only
// ever live on the heap (std::make_unique), never on the stack or as a member
// of a stack object.

#include "engine/audio/InputSelect.h"
#include "engine/audio/Waveform.h"
#include "engine/dsp/FftWindow.h"
#include "state/DisplayMode.h"
#include "state/EditionBuild.h"
#include "state/NoiseTables.h"

#include <array>
#include <cstdint>
#include <string>

class CMainFrame;
class CAppDoc;
class CAppView;

namespace platform {
class ProfileStore;
}

class CAppState {
public:
    static constexpr int kMaxFftSize = 65536;
    static constexpr int kNoiseBlockLength = 131072;
    static constexpr int kNoiseBlocks = 5;
    static constexpr int kNoiseTableLength = kNoiseBlocks * kNoiseBlockLength;
    static constexpr int kDeviceNameSlots = 1100;
    static constexpr int kDeviceNamesCleared = 1000;

    // The noise tables are made from `noiseSeed`; by default the clock in
    // seconds, so two starts within one second make the same tables.
    explicit CAppState(const appstate::EditionBuild& build, std::uint32_t noiseSeed = appstate::NoiseSeedFromClock());
    virtual ~CAppState();
    CAppState(const CAppState&) = delete;
    CAppState& operator=(const CAppState&) = delete;

    bool IsTestSystem() const { return m_editionId == "Kelb"; }

    // Settings: read once at start-up by the edition's loader, written once at
    // exit. LoadSettings picks the loader by the edition identifier.
    void LoadSettings(const platform::ProfileStore& profile);
    void LoadSettingsQuorvix3(const platform::ProfileStore& profile);
    void LoadSettingsKelb(const platform::ProfileStore& profile);
    // Writes the edition's key set into `profile` (the caller saves the file);
    // keys the edition does not write keep what the file holds.
    void SaveSettings(platform::ProfileStore& profile) const;

    // A 640 x 480 screen or a window below 100 pixels puts the window at 0, 0
    // with 640 x 480.
    void ApplyWindowSizeRule(int screenWidth, int screenHeight);
    // Start-up fix-ups right after the settings are loaded: the window size
    // rule; the test-system edition always starts in the impedance display at
    // 44100 Hz.
    void ApplyStartupFixups(int screenWidth, int screenHeight);
    // The last fix-ups of start-up: the log-sweep length and no start in the
    // FFT display.
    void FinishStartupFixups();

    // ---- Fields, in declaration order -------------------------------------
    int m_inputGainOn = 0;
    float m_inputGain = 1.0f;
    std::string m_editionId;
    CMainFrame* m_pFrame = nullptr;
    CAppDoc* m_pDoc = nullptr;
    CAppView* m_pView = nullptr;
    int m_startingUp = 1;
    std::string m_userName, m_userTitle, m_userCompany, m_userAddress, m_userCityStateZip, m_userPhone;
    std::string m_version;
    double m_rtaRecordVersion = 5.0;
    double m_zRecordVersion = 1.0;
    DisplayMode m_displayMode = kRtaDisplay;
    int m_scopeBarVisible = 0, m_rtaBarVisible = 0, m_fftBarVisible = 0, m_generatorBarVisible = 0;
    int m_notesBarVisible = 1, m_memoryBarVisible = 0, m_impedanceBarVisible = 1, m_parametersBarVisible = 1;
    int m_triggerLeftChannel = 0;
    int m_autoTrigger = 1;
    int m_scopeLineMode = 1;
    int m_scopeRemoveDc = 0;
    int m_showTimeVoltScales = 0;
    int m_meterLevelInMv = 0, m_meterLevelInDb = 0, m_meterCrestFactorRatio = 0, m_meterCrestFactorInDb = 0;
    int m_inputRunning = 0;
    int m_generatorOn = 0;
    int m_printInColor = 0, m_printBoldLines = 1, m_displayBoldLines = 0, m_printMeters = 0;
    int m_spectrogram = 0, m_splitScreen = 0;
    int m_threeD = 0;
    int m_peakHold = 0;
    int m_measurementRunning = 0;
    int m_impedanceSweepRunning = 0;
    int m_sweepFinished = 0;
    int m_showCpuLoad = 0;
    int m_meterLevelInDc = 0;
    int m_scopeGridInFront = 0, m_fftGridInFront = 0, m_rtaGridInFront = 0, m_impedanceGridInFront = 0;
    int m_speedTradeoff = 0;
    int m_relativeMode = 0;
    int m_sysCalPending = 0;
    int m_sysCalFileExists = 0;
    int m_sysCalUsed = 0;
    int m_testLeadsCalExists = 0;
    int m_showStopWarning = 0;
    int m_duplexCapturePosition = 0;
    int m_duplexBufferCount = 0;
    int m_interchannelSampleOffset = 0;
    int m_sweepDetectThreshold = 0;
    int m_keyboardStrip = 0;
    int m_escStage1 = 0, m_escStage2 = 0, m_escStage3 = 0;
    engine::GeneratorWaveform m_waveform{};  // none until the settings are loaded
    engine::GeneratorWaveform m_savedWaveform{};
    double m_generatorFrequency = 0.0;
    double m_generatorLevelDb = -10.0;
    double m_zSweepLevelDb = 5.0;
    double m_outputCalibration = 0.0;
    int m_sweepLength = 0;
    engine::InputSelect m_scopeInput{}, m_analyzerInput{};  // none until the settings are loaded
    int m_averages = 0;
    double m_scopeVoltsFactor = 0.00012523;
    double m_analyzerVoltsFactor = 0.001834;
    double m_dvmLevelCal = 0.0;
    double m_zeroDbuVolts = 0.774597;
    double m_dcLevel = 0.0;
    double m_scopeDcEstimateL = 0.0, m_scopeDcEstimateR = 0.0;
    double m_lastCurveShiftDb = 0.0;
    int m_backgroundColor = 0;
    int m_barMode = 0;
    int m_barsPerOctave = 0;
    int m_fftModeSize = 0;
    int m_fftLengthSetting = 0;
    // The FFT size N the analyzer measures with, as the sizing, the FFT-length
    // commands and the sweeps choose it; each analysed frame writes it into the
    // Workbench with its rate and bin width, so a stopped measurement keeps
    // the size it was measured with whatever the next one will use.
    int m_analyzerFftSize = 65536;
    engine::FftWindow m_window = engine::kWindowBlackHarris2;
    engine::FftWindow m_fftModeWindow = engine::kWindowRectangular;
    int m_cpuSpeed = 0;
    double m_fftMinFreq = 0.0, m_fftMaxFreq = 0.0;
    double m_rtaMinFreq = 0.0, m_rtaMaxFreq = 0.0;
    double m_zMinFreq = 0.0, m_zMaxFreq = 0.0;
    double m_rtaMinDb = 0.0, m_rtaMaxDb = 0.0;
    double m_fftMinDb = 0.0, m_fftMaxDb = 0.0;
    double m_msPerDiv = 0.0;
    double m_voltsPerDiv = 0.0;
    int m_maxFftSize = kMaxFftSize;
    std::array<double, kMaxFftSize> m_sweepReference{};
    std::array<double, kMaxFftSize> m_sysCalCurve{};
    std::array<double, kMaxFftSize> m_leadCalMagnitude{};
    std::array<double, kMaxFftSize> m_leadCalPhase{};
    // The input rate the lead curve was measured at: its bins belong to that
    // rate, and a sweep at another rate does not subtract it.
    double m_leadCalSampleRate = 0.0;
    double m_splCalDefault = 90.0;
    double m_splCal = 90.0;
    int m_splOffsetInt = 0;
    int m_splMode = 0;
    int m_windowX = 0, m_windowY = 0, m_windowHeight = 0, m_windowWidth = 0;
    int m_outputSampleRate = 0, m_inputSampleRate = 0;
    int m_inputFramesPerBuffer = 8192, m_inputChannels = 2;
    int m_outputFramesPerBuffer = 8192, m_outputChannels = 1;
    int m_deviceCount = 0;
    int m_blocksPerFrame = 1;
    int m_autoNotes = 0;
    int m_micCalUsed = 0, m_micCalLoaded = 0;
    std::string m_micCalPath, m_micCalName;
    int m_houseCurveUsed = 0, m_houseCurveLoaded = 0;
    std::string m_houseCurvePath, m_houseCurveName;
    std::string m_importPath, m_importName, m_memoryFilePath, m_memoryFileName;
    double m_dvmLevelCalDefault = 3450365.1;
    double m_outputCalDefault = 117109258.0;
    int m_noiseBlockLength = kNoiseBlockLength;
    std::array<double, 7> m_pinkState{};
    double m_sineFrequency = 300.0;
    float m_generatorAmplitude = 10165.0f;
    double m_levelFactorPink = 0.414, m_levelFactorWhite = 1.2481, m_levelFactorSweep = 1.601,
           m_levelFactorSquare = 0.706, m_levelFactorTriangle = 1.2245, m_levelFactorSawtooth = 1.235,
           m_levelFactorImpulse = 3.201;
    double m_sineCoefficient = 0.0;
    std::array<double, kNoiseTableLength> m_pinkNoise{};
    std::array<double, kNoiseTableLength> m_whiteNoise{};
    int m_noiseBlocks = kNoiseBlocks;
    double m_samplesPerPeriod = 0.0;
    double m_periodPosition = 0.0;
    double m_dutyCycle = 0.5;
    int m_useMetricVolumes = 0, m_metricUnits = 0, m_spl283VMode = 0;
    int m_parametersTestMethod = 0;
    int m_impedanceBufferCount = 0;
    int m_showPhase = 1;
    int m_zPhasePlotMode = 1;
    int m_autoRanging = 0, m_measureLeAt10kHz = 0, m_skipInitialConnectDialog = 0;
    int m_rnbAwaitingReference = 0;
    int m_inputDeviceFound = 0, m_outputDeviceFound = 0, m_audioReady = 0;
    int m_inputDeviceId = 55, m_outputDeviceId = 55;
    double m_impedanceCalFactor = 0.0;
    double m_previousImpedanceCalFactor = 0.0;
    double m_maxZ = 0.0;
    double m_boxVolumeLiters = 0.0, m_boxVolumeCuFt = 0.0, m_procedureSpl = 0.0, m_addedMassGrams = 0.0;
    double m_leadResistance = 0.0;
    double m_previousLeadResistance = 0.0;
    double m_pistonDiameterMm = 0.0;
    double m_calResistor = 0.0;
    double m_rnbTestLevelDb = 0.0, m_rnbFsTolerance = 0.0, m_rnbFsError = 0.0, m_rnbZmaxTolerance = 0.0,
           m_rnbZmaxError = 0.0;
    int m_rnbContinuousTesting = 0, m_rnbSkipConnectDialog = 0;
    double m_estimatedRe = 0.0;
    int m_resonanceBin = 0;
    int m_plotRealImaginary = 0;
    std::array<std::string, kDeviceNameSlots> m_inputDeviceNames;
    std::array<std::string, kDeviceNameSlots> m_outputDeviceNames;
    std::string m_inputDeviceName, m_outputDeviceName;
};
