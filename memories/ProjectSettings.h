#pragma once
// The block of application settings a project file carries: 56 items, each
// stored as the application holds it. A load reads the block into a
// ProjectSettings, checks it against what the program can run with, and only
// then commits it to the application.

#include <string>

class CAppState;

namespace memories {

class FieldReader;
class FieldWriter;

// Same names as the application's fields, so one field list serves both. The
// display mode, inputs, windows and waveform are staged as the numbers the file
// holds; they become the application's named values only once checked.
struct ProjectSettings {
    int m_inputSampleRate = 0, m_outputSampleRate = 0, m_backgroundColor = 0, m_memoryBarVisible = 0,
        m_notesBarVisible = 0, m_printInColor = 0, m_displayBoldLines = 0, m_printBoldLines = 0, m_printMeters = 0,
        m_barsPerOctave = 0, m_barMode = 0, m_rtaGridInFront = 0, m_peakHold = 0, m_speedTradeoff = 0, m_splMode = 0,
        m_analyzerInput = 0, m_fftModeSize = 0, m_window = 0, m_fftModeWindow = 0, m_cpuSpeed = 0;
    double m_rtaMinFreq = 0, m_rtaMaxFreq = 0, m_zMinFreq = 0, m_zMaxFreq = 0, m_rtaMinDb = 0, m_rtaMaxDb = 0;
    int m_displayMode = 0, m_averages = 0, m_rtaBarVisible = 0, m_fftGridInFront = 0, m_scopeInput = 0,
        m_scopeBarVisible = 0;
    double m_msPerDiv = 0, m_voltsPerDiv = 0;
    int m_triggerLeftChannel = 0, m_showTimeVoltScales = 0, m_scopeGridInFront = 0, m_meterLevelInMv = 0,
        m_meterLevelInDb = 0, m_meterCrestFactorRatio = 0, m_meterCrestFactorInDb = 0, m_generatorBarVisible = 0;
    double m_generatorFrequency = 0, m_generatorLevelDb = 0;
    int m_waveform = 0, m_sweepLength = 0, m_windowX = 0, m_windowY = 0, m_windowHeight = 0, m_windowWidth = 0,
        m_micCalLoaded = 0, m_micCalUsed = 0;
    std::string m_micCalPath, m_micCalName;
    int m_houseCurveLoaded = 0, m_houseCurveUsed = 0;
    std::string m_houseCurvePath, m_houseCurveName;
};

// Which items of the block a load takes over.
struct SettingsScope {
    bool testSystem = false;  // the frequency limits are the impedance ones, and ignored
    bool houseCurve = true;   // items 53 to 56
};

// Writes all 56 items from the application.
void WriteProjectSettings(FieldWriter& io, const CAppState& app);
// Reads all 56 items (items 53 to 56 only when scope.houseCurve) into `out`,
// which starts as a copy of the application's values.
void ReadProjectSettings(FieldReader& io, const CAppState& app, const SettingsScope& scope, ProjectSettings& out);
// The analyzer layout's own limits and fallbacks, in their order.
void ClampAnalyzerSettings(ProjectSettings& s);
// Puts back the application's value for every item the program cannot run
// with: a value outside its legal set, a limit that is not finite, not
// positive where it must be, or not below its partner.
void RefuseInvalidSettings(ProjectSettings& s, const CAppState& app, const SettingsScope& scope);
// Copies the items the load takes over into the application (never the
// background colour and the window placement).
void CommitProjectSettings(const ProjectSettings& s, CAppState& app, const SettingsScope& scope);

}  // namespace memories
