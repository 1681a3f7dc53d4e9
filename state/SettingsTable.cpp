/*
 * Describes every settings key as data. Each Key names its section and entry, the CAppState field
 * it fills, how the field maps to the file's 32-bit integer (its Storage and factor), its default
 * and its legal values. The edition tables are joined once into static vectors that the loaders
 * and the writer walk. Decode, Encode, Keeps and KeptRange all convert between field values and
 * stored integers by the same Storage rules.
 */
#include "state/SettingsTable.h"

#include "state/AppState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace appstate::settings {
namespace {

using A = CAppState;

// The profile's section names are shared by both editions, so a key with the same section and name
// refers to the same entry in the file.
constexpr const char* kApp = "Application Setup";
constexpr const char* kRta = "RTASetup";
constexpr const char* kImp = "ImpedanceSetup";
constexpr const char* kFft = "FFTSetup";
constexpr const char* kScope = "ScopeSetup";
constexpr const char* kMeter = "MeterSetup";
constexpr const char* kGen = "Generator";
constexpr const char* kWnd = "WndProperties";

// Only the scope and RTA modes are accepted from the analyzer's file, and any other stored mode
// falls back to the RTA default.
constexpr int kAnalyzerModes[] = {kScopeDisplay, kRtaDisplay};
// Two-value Legal bounds over the enums' numbers: every number from the first to the last passes.
constexpr Legal kInputSelections{engine::kInputLeft, engine::kInputSum};
constexpr Legal kWindowCodes{engine::kWindowRectangular, engine::kWindowBlackHarris3};
constexpr Legal kWaveforms{engine::kSine, engine::kImpulse};

constexpr Legal kAny{};
constexpr Legal kFlag{0, 1};
// Positive values up to a bound far above any real setting: a negative number
// in the file reads as a huge unsigned one and must not pass.
constexpr Legal PositiveUpTo(double high) { return {0, high, true}; }
// Whole keys decode as unsigned, so these bounds also reject a negative number written to the
// file, which reads as a huge value.
constexpr Legal kFrequency{1, 96000};
// Everything the output calibration's integer holds below its largest value,
// which is what a factor too large for the file was once saturated to.
constexpr double kLargestOutputCalibration = (std::numeric_limits<std::uint32_t>::max() - 1) / 100000000.0;
// Level keys store dB + 1000, so this range covers stored values 800 to 1200.
constexpr Legal kDbLimit{-200, 200};
constexpr Legal Range(double low, double high) { return {low, high}; }
constexpr Legal OneOf(std::span<const int> values) { return {.set = values}; }

// The Key members are filled in order: section, name, stored default, storage, factor, field and
// legal values. Direction and the DefaultFrom source are left out.
constexpr Key Flag(const char* section, const char* name, int byDefault, IntField field) {
    return {section, name, byDefault, Storage::Int, 1, field, kFlag};
}
constexpr Key Integer(const char* section, const char* name, int byDefault, IntField field, Legal legal = kAny) {
    return {section, name, byDefault, Storage::Int, 1, field, legal};
}
// A named value: its number is stored, and its legal values are named too.
template <class Enum>
constexpr Key Named(const char* section, const char* name, Enum byDefault, Enum CAppState::*field, Legal legal) {
    // The field is a pointer to an enum member of CAppState, and ReadKeys converts the number back
    // to the enum through int.
    return {section, name, byDefault, Storage::Int, 1, field, legal};
}
// A stored -1 reads as 4294967295 and fails any bound below that.
constexpr Key Whole(const char* section, const char* name, int byDefault, RealField field, Legal legal) {
    return {section, name, byDefault, Storage::Whole, 1, field, legal};
}
constexpr Key Scaled(const char* section, const char* name, std::int64_t byDefault, double factor, RealField field,
                     Legal legal) {
    return {section, name, byDefault, Storage::Scaled, factor, field, legal};
}
// The default is given in stored units: 860 is -140 dB and 1010 is 10 dB.
constexpr Key LevelDb(const char* section, const char* name, int byDefault, RealField field) {
    return {section, name, byDefault, Storage::PlusThousand, 1, field, kDbLimit};
}
// Text keys carry no number: their default is 0, and they get no legal check when read.
constexpr Key Text(const char* section, const char* name, TextField field) {
    return {section, name, 0, Storage::String, 1, field, kAny};
}
// Loaded but never written back, so the file keeps whatever it held.
constexpr Key ReadOnly(Key key) {
    key.direction = Direction::ReadOnly;
    return key;
}
// Saved, but skipped by the loader and by KeyOf.
constexpr Key WriteOnly(Key key) {
    key.direction = Direction::WriteOnly;
    return key;
}
// defaultScale converts the source field into stored units. For 3_SPL_Cal, m_splCalDefault is
// multiplied by 1000, which matches the key's factor, so the default decodes back to the source
// field's value.
constexpr Key DefaultFrom(Key key, RealField field, double scale) {
    key.defaultFrom = field;
    key.defaultScale = scale;
    return key;
}

// The user's title block, read and written by both editions before their edition tables.
const Key kTitleBlock[] = {
    Text(kUserInfoSection, "3_Name", &A::m_userName),
    Text(kUserInfoSection, "3_Title", &A::m_userTitle),
    Text(kUserInfoSection, "3_Company", &A::m_userCompany),
    Text(kUserInfoSection, "3_Address", &A::m_userAddress),
    Text(kUserInfoSection, "3_City State Zip", &A::m_userCityStateZip),
    Text(kUserInfoSection, "3_Phone", &A::m_userPhone),
};

// Keys both editions read alike.
const Key kImpedanceKeys[] = {
    Scaled(kImp, "3_MAX_Z", 500, 10, &A::m_maxZ, PositiveUpTo(100000)),
    Scaled(kImp, "Lead Resistance", 2500, 10000, &A::m_leadResistance, {0, 1, true}),
    Flag(kImp, "Metric Units Mode", 0, &A::m_metricUnits),
    Flag(kImp, "Use_Metric_Volumes", 0, &A::m_useMetricVolumes),
    Flag(kImp, "Skip_Initial_Connect_Dialog", 1, &A::m_skipInitialConnectDialog),
    Integer(kImp, "Parameters_Test_Method", 1, &A::m_parametersTestMethod, Range(1, 4)),
    Scaled(kImp, "Alpha_Cal", 10000, 10000, &A::m_impedanceCalFactor, PositiveUpTo(100)),
    Scaled(kImp, "Alpha_Cal_Resistor", 1000, 1000, &A::m_calResistor, PositiveUpTo(1000000)),
    Flag(kImp, "Auto_Ranging", 1, &A::m_autoRanging),
    Integer(kImp, "Z_Phase_Plot_Mode", 1, &A::m_zPhasePlotMode, Range(1, 2)),
    Whole(kImp, "3_Z_MIN_F", 1, &A::m_zMinFreq, kFrequency),
    Whole(kImp, "3_Z_MAX_F", 20000, &A::m_zMaxFreq, kFrequency),
    Flag(kImp, "3_Grid In Front", 0, &A::m_impedanceGridInFront),
    Flag(kImp, "3_Measure_Le_at_10kHz", 1, &A::m_measureLeAt10kHz),
};

// Shared by both editions: the analyzer places these keys after the impedance keys, and the test
// system places them after the rub-and-buzz keys.
const Key kLeadsAndSplKeys[] = {
    Flag(kImp, "3_Test Leads Calibration File Exists", 0, &A::m_testLeadsCalExists),
    Flag(kImp, "3_2.83V SPL Mode", 0, &A::m_spl283VMode),
};

// Window position and size, last in both edition tables.
const Key kWindowKeys[] = {
    Integer(kWnd, "3_x", -4, &A::m_windowX),
    Integer(kWnd, "3_y", -4, &A::m_windowY),
    Integer(kWnd, "3_height", 608, &A::m_windowHeight),
    Integer(kWnd, "3_width", 808, &A::m_windowWidth),
};

// The analyzer edition, in the order of its writer.
const Key kAnalyzerSetupAndRta[] = {
    Integer(kApp, "3_Input Sample Rate", 44100, &A::m_inputSampleRate, OneOf(kInputRates)),
    Integer(kApp, "3_Output Sample Rate", 44100, &A::m_outputSampleRate, OneOf(kOutputRates)),
    Integer(kApp, "3_Background Color", 1, &A::m_backgroundColor, Range(1, 5)),
    Flag(kApp, "3_System Calibration File Exists", 0, &A::m_sysCalFileExists),
    Flag(kApp, "3_System Calibration File Used", 0, &A::m_sysCalUsed),
    Flag(kApp, "3_Show the Stop Warning", 1, &A::m_showStopWarning),
    Flag(kApp, "3_Mic Cal File Loaded", 0, &A::m_micCalLoaded),
    Flag(kApp, "3_Mic Cal File Used", 0, &A::m_micCalUsed),
    Text(kApp, "3_Mic Cal File Path", &A::m_micCalPath),
    Text(kApp, "3_Mic Cal File Name", &A::m_micCalName),
    Flag(kApp, "3_House Curve File Loaded", 0, &A::m_houseCurveLoaded),
    Flag(kApp, "3_House Curve File Used", 0, &A::m_houseCurveUsed),
    Text(kApp, "3_House Curve File Path", &A::m_houseCurvePath),
    Text(kApp, "3_House Curve File Name", &A::m_houseCurveName),
    Flag(kApp, "3_Memory Bar", 1, &A::m_memoryBarVisible),
    Flag(kApp, "3_Notes Bar", 1, &A::m_notesBarVisible),
    Flag(kApp, "3_Print in Color", 1, &A::m_printInColor),
    Flag(kApp, "3_Display Bold Lines", 0, &A::m_displayBoldLines),
    Flag(kApp, "3_Print Bold Lines", 1, &A::m_printBoldLines),
    Flag(kApp, "3_Print Meters", 1, &A::m_printMeters),
    Flag(kApp, "3_Auto_Notes", 1, &A::m_autoNotes),
    WriteOnly(Integer(kApp, "3_Input_Sound_System_ID", 55, &A::m_inputDeviceId)),
    WriteOnly(Integer(kApp, "3_Output_Sound_System_ID", 55, &A::m_outputDeviceId)),
    Text(kApp, "3_Audio_Input_Device_Name", &A::m_inputDeviceName),
    Text(kApp, "3_Audio_Output_Device_Name", &A::m_outputDeviceName),

    Integer(kRta, "3_Bars per Octave", 1, &A::m_barsPerOctave, OneOf(kBandsPerOctave)),
    Flag(kRta, "3_Bar Mode", 1, &A::m_barMode),
    Flag(kRta, "3_RTA_Bar", 1, &A::m_rtaBarVisible),
    Flag(kRta, "3_Grid In Front", 0, &A::m_rtaGridInFront),
    Flag(kRta, "3_Peak Hold", 0, &A::m_peakHold),
    Integer(kRta, "3_Speed Tradeoff", 2, &A::m_speedTradeoff, Range(0, 2)),
    Integer(kRta, "3_SweepDetectThreshold", 700, &A::m_sweepDetectThreshold),
    WriteOnly(Integer(kRta, "3_InterchannelSampleOffset", 1, &A::m_interchannelSampleOffset)),
    Flag(kRta, "3_SPL_Mode", 0, &A::m_splMode),
    DefaultFrom(Scaled(kRta, "3_SPL_Cal", 90000, 1000, &A::m_splCal, PositiveUpTo(300)), &A::m_splCalDefault, 1000),
    Whole(kRta, "3_RTA_MIN_F", 20, &A::m_rtaMinFreq, kFrequency),
    Whole(kRta, "3_RTA_MAX_F", 20000, &A::m_rtaMaxFreq, kFrequency),
    LevelDb(kRta, "3_RTA_MIN_DB", 860, &A::m_rtaMinDb),
    LevelDb(kRta, "3_RTA_MAX_DB", 1010, &A::m_rtaMaxDb),
    WriteOnly(Integer(kRta, "3_Spectrogram", 0, &A::m_spectrogram)),
    WriteOnly(Integer(kRta, "3_Split_Screen", 0, &A::m_splitScreen)),
    WriteOnly(Integer(kRta, "3_three_D", 0, &A::m_threeD)),
};

// The rest of the analyzer table: FFT, scope, meter and generator keys. 3_amplitude stores (dB +
// 200) × 100, so its default 19000 is -10 dB. 3_sq_duty_cycle's default 500000 over 1000000 is
// 0.5. 3_DC_level is SignedScaled, so a negative level survives.
const Key kAnalyzerFftScopeMeterGenerator[] = {
    Named(kFft, "3_FFTInput", engine::kInputLeft, &A::m_analyzerInput, kInputSelections),
    Integer(kFft, "3_FFTSize FFT", 8192, &A::m_fftModeSize, OneOf(kFftSizes)),
    Named(kFft, "3_FFTWindow", engine::kWindowBlackHarris2, &A::m_window, kWindowCodes),
    Named(kFft, "3_FFTWindow FFT", engine::kWindowBlackHarris2, &A::m_fftModeWindow, kWindowCodes),
    Integer(kFft, "3_CPUSpeed", 2, &A::m_cpuSpeed, Range(1, 5)),
    ReadOnly(Whole(kFft, "3_FFT_MIN_F", 20, &A::m_fftMinFreq, kFrequency)),
    ReadOnly(Whole(kFft, "3_FFT_MAX_F", 20000, &A::m_fftMaxFreq, kFrequency)),
    LevelDb(kFft, "3_FFT_MIN_DB", 860, &A::m_fftMinDb),
    LevelDb(kFft, "3_FFT_MAX_DB", 1010, &A::m_fftMaxDb),
    Named(kFft, "3_Mode", kRtaDisplay, &A::m_displayMode, OneOf(kAnalyzerModes)),
    Integer(kFft, "3_Averages", 1, &A::m_averages, Range(1, std::numeric_limits<int>::max())),
    Flag(kFft, "3_FFT_Bar", 1, &A::m_fftBarVisible),
    Flag(kFft, "3_Grid In Front", 0, &A::m_fftGridInFront),
    Integer(kFft, "FFTFFTSize", 8192, &A::m_fftLengthSetting, OneOf(kFftSizes)),

    WriteOnly(Integer(kScope, "3_Run", 0, &A::m_inputRunning)),
    Named(kScope, "3_ScopeInput", engine::kInputLeft, &A::m_scopeInput, kInputSelections),
    Flag(kScope, "3_ScopeBar", 1, &A::m_scopeBarVisible),
    Scaled(kScope, "3_msec_per_div", 200, 100, &A::m_msPerDiv, PositiveUpTo(10000)),
    Scaled(kScope, "3_volts_per_div", 200, 1000, &A::m_voltsPerDiv, PositiveUpTo(1000)),
    Flag(kScope, "3_Trig_L_Ch", 1, &A::m_triggerLeftChannel),
    Flag(kScope, "3_Disp_Time_Volt_Scales", 1, &A::m_showTimeVoltScales),
    Flag(kScope, "3_Grid In Front", 0, &A::m_scopeGridInFront),
    Flag(kScope, "3_Scope Line Mode", 1, &A::m_scopeLineMode),
    Flag(kScope, "3_Scope Remove DC", 0, &A::m_scopeRemoveDc),

    Flag(kMeter, "3_Disp_Lvl_in_mV", 0, &A::m_meterLevelInMv),
    Flag(kMeter, "3_Disp_Lvl_in_dB", 1, &A::m_meterLevelInDb),
    Flag(kMeter, "3_Disp_CrstFact_in_mVmV", 0, &A::m_meterCrestFactorRatio),
    Flag(kMeter, "3_Disp_CrstFact_in_dB", 1, &A::m_meterCrestFactorInDb),
    Flag(kMeter, "3_flg_CPU_Load", 0, &A::m_showCpuLoad),
    Flag(kMeter, "3_Disp_Lvl_in_DC", 0, &A::m_meterLevelInDc),
    DefaultFrom(Scaled(kMeter, "3.5_DVM_Level_Cal", 3450365, 1000, &A::m_dvmLevelCal, PositiveUpTo(1000000)),
                &A::m_dvmLevelCalDefault, 1),
    {kMeter, "3_DC_level", 0, Storage::SignedScaled, 1000, &A::m_dcLevel, kAny},

    Flag(kGen, "3_GenBar", 1, &A::m_generatorBarVisible),
    Whole(kGen, "3_frequency", 1000, &A::m_generatorFrequency, Range(1, 48000)),
    {kGen, "3_amplitude", 19000, Storage::GeneratorLevel, 1, &A::m_generatorLevelDb, Range(-200, 20)},
    DefaultFrom(Scaled(kGen, "3.5_Output Calibration", 117109258, 100000000, &A::m_outputCalibration,
                       PositiveUpTo(kLargestOutputCalibration)),
                &A::m_outputCalDefault, 1),
    Named(kGen, "3_waveform", engine::kSine, &A::m_waveform, kWaveforms),
    Scaled(kGen, "3_sq_duty_cycle", 500000, 1000000, &A::m_dutyCycle, Range(0, 1)),
};

// The test-system edition. Its loader forces the memory bar on, and its
// writer leaves the print-meters and spectrum grid keys as the file has them.
const Key kTestSystemSetup[] = {
    Integer(kApp, "3_Background Color", 1, &A::m_backgroundColor, Range(1, 5)),
    WriteOnly(Flag(kApp, "3_Memory Bar", 1, &A::m_memoryBarVisible)),
    Flag(kApp, "3_Print in Color", 1, &A::m_printInColor),
    Flag(kApp, "3_Display Bold Lines", 0, &A::m_displayBoldLines),
    Flag(kApp, "3_Print Bold Lines", 1, &A::m_printBoldLines),
    ReadOnly(Flag(kApp, "3_Print Meters", 1, &A::m_printMeters)),
    Text(kApp, "3_Audio_Input_Device_Name", &A::m_inputDeviceName),
    Text(kApp, "3_Audio_Output_Device_Name", &A::m_outputDeviceName),
    Flag(kImp, "3_Bar Mode", 0, &A::m_barMode),
    ReadOnly(Flag(kRta, "3_Grid In Front", 0, &A::m_rtaGridInFront)),
};

// Rub-and-buzz keys, in the test system only. 3_RnB_Test_Level is stored as dB + 200, so its
// default 170 is -30 dB.
const Key kRubAndBuzzKeys[] = {
    Flag(kImp, "3_RnB_Continuous_Testing", 1, &A::m_rnbContinuousTesting),
    Flag(kImp, "3_RnB_Skip_Connect_Dlg", 0, &A::m_rnbSkipConnectDialog),
    {kImp, "3_RnB_Test_Level", 170, Storage::PlusTwoHundred, 1, &A::m_rnbTestLevelDb, Range(-50, 0)},
    Whole(kImp, "3_RnB_Fs_Tolerance", 40, &A::m_rnbFsTolerance, Range(0, 500)),
    Whole(kImp, "3_RnB_Zmax_Tolerance", 100, &A::m_rnbZmaxTolerance, Range(0, 500)),
};

// Compared with the analyzer's scope keys, these default to both inputs and a trigger off the left
// channel, and they read the FFT grid flag without writing it.
const Key kTestSystemScope[] = {
    Named(kScope, "3_ScopeInput", engine::kInputBoth, &A::m_scopeInput, kInputSelections),
    Scaled(kScope, "3_msec_per_div", 200, 100, &A::m_msPerDiv, PositiveUpTo(10000)),
    Scaled(kScope, "3_volts_per_div", 200, 1000, &A::m_voltsPerDiv, PositiveUpTo(1000)),
    Flag(kScope, "3_Trig_L_Ch", 0, &A::m_triggerLeftChannel),
    Flag(kScope, "3_Disp_Time_Volt_Scales", 1, &A::m_showTimeVoltScales),
    ReadOnly(Flag(kFft, "3_Grid In Front", 0, &A::m_fftGridInFront)),
};

// Copies the tables into one vector in the order given, which becomes the order in which keys are
// read and written.
std::vector<Key> Joined(std::initializer_list<std::span<const Key>> parts) {
    std::vector<Key> keys;
    for (const auto part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

}  // namespace

// A non-empty set decides on its own and the bounds are ignored. Set items are ints compared with
// the decoded double, which matches exactly for whole numbers.
bool Legal::Accepts(double value) const {
    if (!set.empty()) return std::find(set.begin(), set.end(), value) != set.end();
    // Only the lower bound can be exclusive; the upper bound is always inclusive.
    return (minExclusive ? value > min : value >= min) && value <= max;
}

std::span<const Key> TitleBlockKeys() { return kTitleBlock; }
// Built on the first call and kept for the program's life, so the returned span stays valid.
// TestSystemKeys works the same way.
std::span<const Key> AnalyzerKeys() {
    static const std::vector<Key> keys =
        Joined({kAnalyzerSetupAndRta, kImpedanceKeys, kLeadsAndSplKeys, kAnalyzerFftScopeMeterGenerator, kWindowKeys});
    return keys;
}

std::span<const Key> TestSystemKeys() {
    static const std::vector<Key> keys =
        Joined({kTestSystemSetup, kImpedanceKeys, kRubAndBuzzKeys, kLeadsAndSplKeys, kTestSystemScope, kWindowKeys});
    return keys;
}

// A DefaultFrom default is computed from the current field at every call and truncated toward
// zero, so an m_splCalDefault of 90.0 with scale 1000 gives 90000.
std::int64_t StoredDefault(const Key& key, const CAppState& app) {
    if (key.defaultFrom) return static_cast<std::int64_t>(app.*key.defaultFrom * key.defaultScale);
    return key.storedDefault;
}

double Decode(const Key& key, std::uint32_t stored) {
    // The signed reading of the same 32 bits, used by the storages that may hold negatives, for
    // example 4294967295 becomes -1.
    const double asSigned = static_cast<std::int32_t>(stored);
    switch (key.storage) {
        case Storage::Int:
            return asSigned;
        case Storage::Whole:
            // Whole keeps the unsigned reading, so 4294967295 stays that large instead of becoming
            // -1.
            return stored;
        case Storage::Scaled:
            // An unsigned value divided by the factor, so a Scaled key never decodes to a negative
            // value.
            return stored / key.factor;
        case Storage::SignedScaled:
            return asSigned / key.factor;
        case Storage::PlusThousand:
            return stored - 1000.0;
        case Storage::GeneratorLevel:
            // This gives 0.01 dB resolution, for example 19000 gives 190 - 200 = -10 dB.
            return stored / 100.0 - 200.0;
        case Storage::PlusTwoHundred:
            return stored - 200.0;
        case Storage::String:
            // Strings have no numeric form, so Decode gives 0 for them.
            break;
    }
    return 0.0;
}

namespace {

// The value as the file's integer stands for it, before rounding.
double StoredNumber(const Key& key, double value) {
    // The inverse of Decode, before Encode and Keeps round the result to the file's integer.
    switch (key.storage) {
        case Storage::Int:
        case Storage::Whole:
        case Storage::String:
            return value;
        case Storage::Scaled:
        case Storage::SignedScaled:
            return value * key.factor;
        case Storage::PlusThousand:
            return value + 1000.0;
        case Storage::GeneratorLevel:
            return (value + 200.0) * 100.0;
        case Storage::PlusTwoHundred:
            return value + 200.0;
    }
    return value;
}

// The integers the key's reader takes: signed or unsigned 32-bit.
std::pair<double, double> StoredRange(const Key& key) {
    // Matches Decode: Int and SignedScaled read the 32 bits as signed, and every other storage
    // reads them as unsigned.
    if (key.storage == Storage::Int || key.storage == Storage::SignedScaled)
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    return {0.0, std::numeric_limits<std::uint32_t>::max()};
}

// The int64 step lets a negative signed value convert to the same 32 bits Decode reads, because
// conversion to an unsigned type wraps modulo 2^32.
double DecodeStored(const Key& key, double stored) {
    return Decode(key, static_cast<std::uint32_t>(static_cast<std::int64_t>(stored)));
}

}  // namespace

// Rounds to the nearest integer, then clamps into the storage's 32-bit range instead of wrapping.
// An output calibration of 50 becomes 5e9 and is saved as 4294967295. On reading, that decodes to
// above kLargestOutputCalibration and falls back to the default.
std::int64_t Encode(const Key& key, double value, std::int64_t defaultStored) {
    const double stored = std::round(StoredNumber(key, value));
    // Clamping NaN or infinity cannot give a usable integer, so the default is written instead.
    if (!std::isfinite(stored)) return defaultStored;
    const auto [low, high] = StoredRange(key);
    return static_cast<std::int64_t>(std::clamp(stored, low, high));
}

// True when the value survives a save and a load: its rounded stored number fits the storage's
// range and decodes to a value the key's legal values accept.
bool Keeps(const Key& key, double value) {
    const double stored = std::round(StoredNumber(key, value));
    const auto [low, high] = StoredRange(key);
    return stored >= low && stored <= high && key.legal.Accepts(DecodeStored(key, stored));
}

// The decodes of the storage's two ends, narrowed by the legal bounds. An exclusive minimum moves
// up by one stored step. For Lead Resistance (factor 10000, legal 0 exclusive to 1) this gives
// 0.0001 to 1.
std::pair<double, double> KeptRange(const Key& key) {
    const auto [low, high] = StoredRange(key);
    double smallest = std::max(DecodeStored(key, low), key.legal.min);
    if (key.legal.minExclusive && smallest == key.legal.min) smallest += Decode(key, 1) - Decode(key, 0);
    return {smallest, std::min(DecodeStored(key, high), key.legal.max)};
}

// Searches the running edition's table, and the first readable key in table order wins. It returns
// nullptr when the field has no such key, as for the RTA limits in the test system.
const Key* KeyOf(const CAppState& app, RealField field) {
    const std::span<const Key> keys = app.IsTestSystem() ? TestSystemKeys() : AnalyzerKeys();
    const auto found = std::find_if(keys.begin(), keys.end(), [field](const Key& key) {
        const auto* real = std::get_if<RealField>(&key.field);
        // WriteOnly keys are skipped because their values are never read back from the file.
        return real && *real == field && key.direction != Direction::WriteOnly;
    });
    return found == keys.end() ? nullptr : &*found;
}

}  // namespace appstate::settings
