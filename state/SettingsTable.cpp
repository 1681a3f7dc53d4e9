#include "state/SettingsTable.h"

#include "state/AppState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace shell::settings {
namespace {

using A = CAppState;

constexpr const char* kApp = "Application Setup";
constexpr const char* kRta = "RTASetup";
constexpr const char* kImp = "ImpedanceSetup";
constexpr const char* kFft = "FFTSetup";
constexpr const char* kScope = "ScopeSetup";
constexpr const char* kMeter = "MeterSetup";
constexpr const char* kGen = "Generator";
constexpr const char* kWnd = "WndProperties";

constexpr int kAnalyzerModes[] = {1, 3};

constexpr Legal kAny{};
constexpr Legal kFlag{0, 1};
// Positive values up to a bound far above any real setting: a negative number
// in the file reads as a huge unsigned one and must not pass.
constexpr Legal positiveUpTo(double high) { return {0, high, true}; }
constexpr Legal kFrequency{1, 96000};
constexpr Legal kDbLimit{-200, 200};
constexpr Legal range(double low, double high) { return {low, high}; }
constexpr Legal oneOf(std::span<const int> values) { return {.set = values}; }

constexpr Key flag(const char* section, const char* name, int byDefault, IntField field) {
    return {section, name, byDefault, Storage::Int, 1, field, kFlag};
}
constexpr Key integer(const char* section, const char* name, int byDefault, IntField field, Legal legal = kAny) {
    return {section, name, byDefault, Storage::Int, 1, field, legal};
}
constexpr Key whole(const char* section, const char* name, int byDefault, RealField field, Legal legal) {
    return {section, name, byDefault, Storage::Whole, 1, field, legal};
}
constexpr Key scaled(const char* section, const char* name, std::int64_t byDefault, double factor,
                     RealField field, Legal legal) {
    return {section, name, byDefault, Storage::Scaled, factor, field, legal};
}
constexpr Key levelDb(const char* section, const char* name, int byDefault, RealField field) {
    return {section, name, byDefault, Storage::PlusThousand, 1, field, kDbLimit};
}
constexpr Key text(const char* section, const char* name, TextField field) {
    return {section, name, 0, Storage::String, 1, field, kAny};
}
constexpr Key readOnly(Key key) {
    key.direction = Direction::ReadOnly;
    return key;
}
constexpr Key writeOnly(Key key) {
    key.direction = Direction::WriteOnly;
    return key;
}
constexpr Key defaultFrom(Key key, RealField field, double scale) {
    key.defaultFrom = field;
    key.defaultScale = scale;
    return key;
}

const Key kTitleBlock[] = {
    text(kUserInfoSection, "3_Name", &A::m_userName),
    text(kUserInfoSection, "3_Title", &A::m_userTitle),
    text(kUserInfoSection, "3_Company", &A::m_userCompany),
    text(kUserInfoSection, "3_Address", &A::m_userAddress),
    text(kUserInfoSection, "3_City State Zip", &A::m_userCityStateZip),
    text(kUserInfoSection, "3_Phone", &A::m_userPhone),
};

// Keys both editions read alike.
const Key kImpedanceKeys[] = {
    scaled(kImp, "3_MAX_Z", 500, 10, &A::m_maxZ, positiveUpTo(100000)),
    scaled(kImp, "Lead Resistance", 2500, 10000, &A::m_leadResistance, {0, 1, true}),
    flag(kImp, "Metric Units Mode", 0, &A::m_metricUnits),
    flag(kImp, "Use_Metric_Volumes", 0, &A::m_useMetricVolumes),
    flag(kImp, "Skip_Initial_Connect_Dialog", 1, &A::m_skipInitialConnectDialog),
    integer(kImp, "Parameters_Test_Method", 1, &A::m_parametersTestMethod, range(1, 4)),
    scaled(kImp, "Alpha_Cal", 10000, 10000, &A::m_impedanceCalFactor, positiveUpTo(100)),
    scaled(kImp, "Alpha_Cal_Resistor", 1000, 1000, &A::m_calResistor, positiveUpTo(1000000)),
    flag(kImp, "Auto_Ranging", 1, &A::m_autoRanging),
    integer(kImp, "Z_Phase_Plot_Mode", 1, &A::m_zPhasePlotMode, range(1, 2)),
    whole(kImp, "3_Z_MIN_F", 1, &A::m_zMinFreq, kFrequency),
    whole(kImp, "3_Z_MAX_F", 20000, &A::m_zMaxFreq, kFrequency),
    flag(kImp, "3_Grid In Front", 0, &A::m_impedanceGridInFront),
    flag(kImp, "3_Measure_Le_at_10kHz", 1, &A::m_measureLeAt10kHz),
};

const Key kLeadsAndSplKeys[] = {
    flag(kImp, "3_Test Leads Calibration File Exists", 0, &A::m_testLeadsCalExists),
    flag(kImp, "3_2.83V SPL Mode", 0, &A::m_spl283VMode),
};

const Key kWindowKeys[] = {
    integer(kWnd, "3_x", -4, &A::m_windowX),
    integer(kWnd, "3_y", -4, &A::m_windowY),
    integer(kWnd, "3_height", 608, &A::m_windowHeight),
    integer(kWnd, "3_width", 808, &A::m_windowWidth),
};

// The analyzer edition, in the order of its writer.
const Key kAnalyzerSetupAndRta[] = {
    integer(kApp, "3_Input Sample Rate", 44100, &A::m_inputSampleRate, oneOf(kInputRates)),
    integer(kApp, "3_Output Sample Rate", 44100, &A::m_outputSampleRate, oneOf(kOutputRates)),
    integer(kApp, "3_Background Color", 1, &A::m_backgroundColor, range(1, 5)),
    flag(kApp, "3_System Calibration File Exists", 0, &A::m_sysCalFileExists),
    flag(kApp, "3_System Calibration File Used", 0, &A::m_sysCalUsed),
    flag(kApp, "3_Show the Stop Warning", 1, &A::m_showStopWarning),
    flag(kApp, "3_Mic Cal File Loaded", 0, &A::m_micCalLoaded),
    flag(kApp, "3_Mic Cal File Used", 0, &A::m_micCalUsed),
    text(kApp, "3_Mic Cal File Path", &A::m_micCalPath),
    text(kApp, "3_Mic Cal File Name", &A::m_micCalName),
    flag(kApp, "3_House Curve File Loaded", 0, &A::m_houseCurveLoaded),
    flag(kApp, "3_House Curve File Used", 0, &A::m_houseCurveUsed),
    text(kApp, "3_House Curve File Path", &A::m_houseCurvePath),
    text(kApp, "3_House Curve File Name", &A::m_houseCurveName),
    flag(kApp, "3_Memory Bar", 1, &A::m_memoryBarVisible),
    flag(kApp, "3_Notes Bar", 1, &A::m_notesBarVisible),
    flag(kApp, "3_Print in Color", 1, &A::m_printInColor),
    flag(kApp, "3_Display Bold Lines", 0, &A::m_displayBoldLines),
    flag(kApp, "3_Print Bold Lines", 1, &A::m_printBoldLines),
    flag(kApp, "3_Print Meters", 1, &A::m_printMeters),
    flag(kApp, "3_Auto_Notes", 1, &A::m_autoNotes),
    writeOnly(integer(kApp, "3_Input_Sound_System_ID", 55, &A::m_inputDeviceId)),
    writeOnly(integer(kApp, "3_Output_Sound_System_ID", 55, &A::m_outputDeviceId)),
    text(kApp, "3_Audio_Input_Device_Name", &A::m_inputDeviceName),
    text(kApp, "3_Audio_Output_Device_Name", &A::m_outputDeviceName),

    integer(kRta, "3_Bars per Octave", 1, &A::m_barsPerOctave, oneOf(kBandsPerOctave)),
    flag(kRta, "3_Bar Mode", 1, &A::m_barMode),
    flag(kRta, "3_RTA_Bar", 1, &A::m_rtaBarVisible),
    flag(kRta, "3_Grid In Front", 0, &A::m_rtaGridInFront),
    flag(kRta, "3_Peak Hold", 0, &A::m_peakHold),
    integer(kRta, "3_Speed Tradeoff", 2, &A::m_speedTradeoff, range(0, 2)),
    integer(kRta, "3_SweepDetectThreshold", 700, &A::m_sweepDetectThreshold),
    writeOnly(integer(kRta, "3_InterchannelSampleOffset", 1, &A::m_interchannelSampleOffset)),
    flag(kRta, "3_SPL_Mode", 0, &A::m_splMode),
    defaultFrom(scaled(kRta, "3_SPL_Cal", 90000, 1000, &A::m_splCal, positiveUpTo(300)), &A::m_splCalDefault, 1000),
    whole(kRta, "3_RTA_MIN_F", 20, &A::m_rtaMinFreq, kFrequency),
    whole(kRta, "3_RTA_MAX_F", 20000, &A::m_rtaMaxFreq, kFrequency),
    levelDb(kRta, "3_RTA_MIN_DB", 860, &A::m_rtaMinDb),
    levelDb(kRta, "3_RTA_MAX_DB", 1010, &A::m_rtaMaxDb),
    writeOnly(integer(kRta, "3_Spectrogram", 0, &A::m_spectrogram)),
    writeOnly(integer(kRta, "3_Split_Screen", 0, &A::m_splitScreen)),
    writeOnly(integer(kRta, "3_three_D", 0, &A::m_threeD)),
};

const Key kAnalyzerFftScopeMeterGenerator[] = {
    integer(kFft, "3_FFTInput", 1, &A::m_analyzerInput, range(1, 5)),
    integer(kFft, "3_FFTSize FFT", 8192, &A::m_fftModeSize, oneOf(kFftSizes)),
    integer(kFft, "3_FFTWindow", 5, &A::m_window, range(0, 6)),
    integer(kFft, "3_FFTWindow FFT", 5, &A::m_fftModeWindow, range(0, 6)),
    integer(kFft, "3_CPUSpeed", 2, &A::m_cpuSpeed, range(1, 5)),
    readOnly(whole(kFft, "3_FFT_MIN_F", 20, &A::m_fftMinFreq, kFrequency)),
    readOnly(whole(kFft, "3_FFT_MAX_F", 20000, &A::m_fftMaxFreq, kFrequency)),
    levelDb(kFft, "3_FFT_MIN_DB", 860, &A::m_fftMinDb),
    levelDb(kFft, "3_FFT_MAX_DB", 1010, &A::m_fftMaxDb),
    integer(kFft, "3_Mode", 3, &A::m_displayMode, oneOf(kAnalyzerModes)),
    integer(kFft, "3_Averages", 1, &A::m_averages, range(1, std::numeric_limits<int>::max())),
    flag(kFft, "3_FFT_Bar", 1, &A::m_fftBarVisible),
    flag(kFft, "3_Grid In Front", 0, &A::m_fftGridInFront),
    integer(kFft, "FFTFFTSize", 8192, &A::m_fftLengthSetting, oneOf(kFftSizes)),

    writeOnly(integer(kScope, "3_Run", 0, &A::m_inputRunning)),
    integer(kScope, "3_ScopeInput", 1, &A::m_scopeInput, range(1, 5)),
    flag(kScope, "3_ScopeBar", 1, &A::m_scopeBarVisible),
    scaled(kScope, "3_msec_per_div", 200, 100, &A::m_msPerDiv, positiveUpTo(10000)),
    scaled(kScope, "3_volts_per_div", 200, 1000, &A::m_voltsPerDiv, positiveUpTo(1000)),
    flag(kScope, "3_Trig_L_Ch", 1, &A::m_triggerLeftChannel),
    flag(kScope, "3_Disp_Time_Volt_Scales", 1, &A::m_showTimeVoltScales),
    flag(kScope, "3_Grid In Front", 0, &A::m_scopeGridInFront),
    flag(kScope, "3_Scope Line Mode", 1, &A::m_scopeLineMode),
    flag(kScope, "3_Scope Remove DC", 0, &A::m_scopeRemoveDc),

    flag(kMeter, "3_Disp_Lvl_in_mV", 0, &A::m_meterLevelInMv),
    flag(kMeter, "3_Disp_Lvl_in_dB", 1, &A::m_meterLevelInDb),
    flag(kMeter, "3_Disp_CrstFact_in_mVmV", 0, &A::m_meterCrestFactorRatio),
    flag(kMeter, "3_Disp_CrstFact_in_dB", 1, &A::m_meterCrestFactorInDb),
    flag(kMeter, "3_flg_CPU_Load", 0, &A::m_showCpuLoad),
    flag(kMeter, "3_Disp_Lvl_in_DC", 0, &A::m_meterLevelInDc),
    defaultFrom(scaled(kMeter, "3.5_DVM_Level_Cal", 3450365, 1000, &A::m_dvmLevelCal, positiveUpTo(1000000)),
                &A::m_dvmLevelCalDefault, 1),
    {kMeter, "3_DC_level", 0, Storage::SignedScaled, 1000, &A::m_dcLevel, kAny},

    flag(kGen, "3_GenBar", 1, &A::m_generatorBarVisible),
    whole(kGen, "3_frequency", 1000, &A::m_generatorFrequency, range(1, 48000)),
    {kGen, "3_amplitude", 19000, Storage::GeneratorLevel, 1, &A::m_generatorLevelDb, range(-200, 20)},
    defaultFrom(scaled(kGen, "3.5_Output Calibration", 117109258, 100000000, &A::m_outputCalibration, positiveUpTo(40)),
                &A::m_outputCalDefault, 1),
    integer(kGen, "3_waveform", 1, &A::m_waveform, range(1, 8)),
    scaled(kGen, "3_sq_duty_cycle", 500000, 1000000, &A::m_dutyCycle, range(0, 1)),
};

// The test-system edition.
const Key kTestSystemSetup[] = {
    integer(kApp, "3_Background Color", 1, &A::m_backgroundColor, range(1, 5)),
    flag(kApp, "3_Print in Color", 1, &A::m_printInColor),
    flag(kApp, "3_Display Bold Lines", 0, &A::m_displayBoldLines),
    flag(kApp, "3_Print Bold Lines", 1, &A::m_printBoldLines),
    flag(kApp, "3_Print Meters", 1, &A::m_printMeters),
    text(kApp, "3_Audio_Input_Device_Name", &A::m_inputDeviceName),
    text(kApp, "3_Audio_Output_Device_Name", &A::m_outputDeviceName),
    flag(kImp, "3_Bar Mode", 0, &A::m_barMode),
    flag(kRta, "3_Grid In Front", 0, &A::m_rtaGridInFront),
};

const Key kRubAndBuzzKeys[] = {
    flag(kImp, "3_RnB_Continuous_Testing", 1, &A::m_rnbContinuousTesting),
    flag(kImp, "3_RnB_Skip_Connect_Dlg", 0, &A::m_rnbSkipConnectDialog),
    {kImp, "3_RnB_Test_Level", 170, Storage::PlusTwoHundred, 1, &A::m_rnbTestLevelDb, range(-50, 0)},
    whole(kImp, "3_RnB_Fs_Tolerance", 40, &A::m_rnbFsTolerance, range(0, 500)),
    whole(kImp, "3_RnB_Zmax_Tolerance", 100, &A::m_rnbZmaxTolerance, range(0, 500)),
};

const Key kTestSystemScope[] = {
    integer(kScope, "3_ScopeInput", 3, &A::m_scopeInput, range(1, 5)),
    scaled(kScope, "3_msec_per_div", 200, 100, &A::m_msPerDiv, positiveUpTo(10000)),
    scaled(kScope, "3_volts_per_div", 200, 1000, &A::m_voltsPerDiv, positiveUpTo(1000)),
    flag(kScope, "3_Trig_L_Ch", 0, &A::m_triggerLeftChannel),
    flag(kScope, "3_Disp_Time_Volt_Scales", 1, &A::m_showTimeVoltScales),
    flag(kFft, "3_Grid In Front", 0, &A::m_fftGridInFront),
};

std::vector<Key> joined(std::initializer_list<std::span<const Key>> parts) {
    std::vector<Key> keys;
    for (const auto part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

}  // namespace

bool Legal::accepts(double value) const {
    if (!set.empty()) return std::find(set.begin(), set.end(), value) != set.end();
    return (minExclusive ? value > min : value >= min) && value <= max;
}

std::span<const Key> titleBlockKeys() { return kTitleBlock; }
std::span<const Key> analyzerKeys() {
    static const std::vector<Key> keys =
        joined({kAnalyzerSetupAndRta, kImpedanceKeys, kLeadsAndSplKeys, kAnalyzerFftScopeMeterGenerator, kWindowKeys});
    return keys;
}

std::span<const Key> testSystemKeys() {
    static const std::vector<Key> keys =
        joined({kTestSystemSetup, kImpedanceKeys, kRubAndBuzzKeys, kLeadsAndSplKeys, kTestSystemScope, kWindowKeys});
    return keys;
}

std::int64_t storedDefault(const Key& key, const CAppState& app) {
    if (key.defaultFrom) return static_cast<std::int64_t>(app.*key.defaultFrom * key.defaultScale);
    return key.storedDefault;
}

double decode(const Key& key, std::uint32_t stored) {
    const double asSigned = static_cast<std::int32_t>(stored);
    switch (key.storage) {
    case Storage::Int: return asSigned;
    case Storage::Whole: return stored;
    case Storage::Scaled: return stored / key.factor;
    case Storage::SignedScaled: return asSigned / key.factor;
    case Storage::PlusThousand: return stored - 1000.0;
    case Storage::GeneratorLevel: return stored / 100.0 - 200.0;
    case Storage::PlusTwoHundred: return stored - 200.0;
    case Storage::String: break;
    }
    return 0.0;
}

std::int64_t encode(const Key& key, double value, std::int64_t defaultStored) {
    double stored = value;
    switch (key.storage) {
    case Storage::Int:
    case Storage::Whole:
    case Storage::String: break;
    case Storage::Scaled:
    case Storage::SignedScaled: stored = value * key.factor; break;
    case Storage::PlusThousand: stored = value + 1000.0; break;
    case Storage::GeneratorLevel: stored = (value + 200.0) * 100.0; break;
    case Storage::PlusTwoHundred: stored = value + 200.0; break;
    }
    if (!std::isfinite(stored)) return defaultStored;
    const bool isSigned = key.storage == Storage::Int || key.storage == Storage::SignedScaled;
    const double low = isSigned ? std::numeric_limits<std::int32_t>::min() : 0.0;
    const double high = isSigned ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::int64_t>(std::clamp(std::round(stored), low, high));
}

}  // namespace shell::settings
