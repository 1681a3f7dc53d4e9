/*
 * Puts the settings back to defaults: RestoreAnalyzerDefaults and RestoreImpedanceDefaults each
 * start from the shared defaults, then set their own group. PressEscape counts Escape presses and
 * returns true on the third in order.
 */
#include "state/DefaultRestores.h"

#include "state/AppState.h"

namespace appstate {
namespace {

// What both editions put back the same way.
void RestoreSharedDefaults(CAppState& a) {
    a.m_inputSampleRate = a.m_outputSampleRate = 44100;
    a.m_backgroundColor = 1;
    a.m_memoryBarVisible = a.m_notesBarVisible = 1;
    a.m_printInColor = 1;
    a.m_displayBoldLines = 0;
    a.m_printBoldLines = 1;
    a.m_inputDeviceName.clear();
    a.m_outputDeviceName.clear();
    // The calibrations come from scaled defaults, the DVM one divided by 1000 and the output one
    // by 100000000, so the test-system edition's constructor defaults give it other values.
    a.m_dvmLevelCal = a.m_dvmLevelCalDefault / 1000;
    a.m_waveform = engine::kSine;
    a.m_generatorLevelDb = -10;
    // With the default 117109258.0 the output calibration becomes 1.17109258.
    a.m_outputCalibration = a.m_outputCalDefault / 100000000;
}

}  // namespace

void RestoreAnalyzerDefaults(CAppState& a) {
    RestoreSharedDefaults(a);
    // Both the loaded and the used flag of each curve are cleared and its path and name emptied,
    // so a loaded curve is dropped, not just switched off.
    a.m_sysCalFileExists = a.m_sysCalUsed = 0;
    a.m_showStopWarning = 1;
    a.m_micCalLoaded = a.m_micCalUsed = 0;
    a.m_micCalPath.clear();
    a.m_micCalName.clear();
    a.m_houseCurveLoaded = a.m_houseCurveUsed = 0;
    a.m_houseCurvePath.clear();
    a.m_houseCurveName.clear();
    a.m_printMeters = 1;
    a.m_autoNotes = 1;

    a.m_barsPerOctave = 1;
    a.m_barMode = 1;
    a.m_rtaBarVisible = 1;
    a.m_rtaGridInFront = 0;
    a.m_peakHold = 0;
    a.m_speedTradeoff = 2;
    a.m_sweepDetectThreshold = 700;
    a.m_interchannelSampleOffset = 1;
    a.m_splMode = 0;
    a.m_spectrogram = a.m_splitScreen = a.m_threeD = 0;
    a.m_analyzerInput = engine::kInputLeft;
    a.m_fftModeSize = 8192;
    // The FFT display's window is set to the analyzer's, not to the rectangular window the
    // constructor gives it.
    a.m_window = a.m_fftModeWindow = engine::kWindowBlackHarris2;
    a.m_cpuSpeed = 2;
    a.m_displayMode = kRtaDisplay;
    a.m_averages = 1;
    a.m_splCal = a.m_splCalDefault;
    a.m_rtaMinFreq = a.m_fftMinFreq = 20;
    a.m_rtaMaxFreq = a.m_fftMaxFreq = 20000;
    a.m_fftMinDb = -140;
    a.m_fftMaxDb = 10;

    a.m_msPerDiv = 2;
    a.m_voltsPerDiv = 0.2;
    a.m_fftBarVisible = 1;
    a.m_fftGridInFront = 0;
    a.m_fftLengthSetting = 8192;
    a.m_scopeDcEstimateL = a.m_scopeDcEstimateR = 0;
    // Only the flag is cleared; nothing here touches a running stream.
    a.m_inputRunning = 0;
    a.m_scopeInput = engine::kInputLeft;
    a.m_dcLevel = 0;
    a.m_scopeBarVisible = 1;
    a.m_triggerLeftChannel = 1;
    a.m_showTimeVoltScales = 1;
    a.m_scopeGridInFront = 0;
    a.m_scopeLineMode = 1;
    a.m_scopeRemoveDc = 0;
    a.m_meterLevelInMv = 0;
    a.m_meterLevelInDb = 1;
    a.m_meterCrestFactorRatio = 0;
    a.m_meterCrestFactorInDb = 1;
    a.m_showCpuLoad = 0;
    a.m_meterLevelInDc = 0;

    a.m_generatorBarVisible = 1;
    // 800 x 600 at 0, 0, larger than the 640 x 480 that the window size rule puts back.
    a.m_windowX = a.m_windowY = 0;
    a.m_windowHeight = 600;
    a.m_windowWidth = 800;
    a.m_generatorFrequency = 1000;
    a.m_dutyCycle = 0.5;
}

void RestoreImpedanceDefaults(CAppState& a) {
    RestoreSharedDefaults(a);
    a.m_measureLeAt10kHz = 1;

    a.m_leadResistance = 0.25;
    // All 65536 entries of both lead curves are zeroed and marked absent, so the leads need
    // calibrating again.
    a.m_leadCalMagnitude.fill(0);
    a.m_leadCalPhase.fill(0);
    a.m_testLeadsCalExists = 0;

    a.m_metricUnits = 0;
    a.m_useMetricVolumes = 0;
    a.m_skipInitialConnectDialog = 1;
    a.m_parametersTestMethod = 1;
    a.m_impedanceCalFactor = 1.0;
    a.m_calResistor = 1.0;
    a.m_zMinFreq = 1;
    a.m_zMaxFreq = 20000;
    a.m_autoRanging = 1;
    a.m_zPhasePlotMode = 1;
    a.m_maxZ = 50;
    a.m_impedanceGridInFront = 0;
    // Each restore sets its own display mode, so of the two the one called last decides it.
    a.m_displayMode = kImpedanceDisplay;
    a.m_rnbContinuousTesting = 1;
    a.m_rnbSkipConnectDialog = 0;
    a.m_rnbTestLevelDb = -30;
    a.m_rnbFsTolerance = 40;
    a.m_rnbZmaxTolerance = 100;
}

// One stage flag is set per press, in order 1, 2, 3. Flags out of that order, e.g. stage 2 set
// without stage 1, make a press set nothing, and it returns false until they are cleared
// elsewhere.
bool PressEscape(CAppState& a) {
    if (a.m_escStage1) {
        if (a.m_escStage2 && !a.m_escStage3)
            a.m_escStage3 = 1;
        else if (!a.m_escStage2 && !a.m_escStage3)
            a.m_escStage2 = 1;
    } else if (!a.m_escStage2 && !a.m_escStage3) {
        a.m_escStage1 = 1;
    }
    // On the third press all three flags are cleared before returning true, so a fourth press
    // starts a new count.
    if (!(a.m_escStage1 && a.m_escStage2 && a.m_escStage3)) return false;
    a.m_escStage1 = a.m_escStage2 = a.m_escStage3 = 0;
    return true;
}

}  // namespace appstate
