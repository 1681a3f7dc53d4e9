/*
 * Tests how CAppState reads its settings from a ProfileStore with LoadSettingsQuorvix3 and writes
 * them back with SaveSettings. The helpers build a fresh analyzer-edition state, load it from INI
 * text and render the store it saves as text, so each test compares whole files or single lines.
 * The file keeps scaled values as whole numbers. On load each key is checked against its legal
 * range or set, and a failing key falls back to its default. On save each value is rounded to the
 * nearest step and clamped to the stored integer range, and NaN or infinity is written as the
 * default.
 */
#include "platform/core/ProfileStore.h"
#include "state/AppState.h"
#include "state/SettingsTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using platform::ProfileStore;

namespace {

// Every test starts from a new state, so no field carries over between cases.
std::unique_ptr<CAppState> analyzerState() { return std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u); }

std::unique_ptr<CAppState> loadedFrom(const std::string& ini) {
    auto app = analyzerState();
    app->LoadSettingsQuorvix3(ProfileStore::fromText(ini));
    return app;
}

// SaveSettings is const and writes into an empty store here, so the text holds only the keys it
// writes, in its own section order with CRLF line ends.
std::string savedText(const CAppState& app) {
    ProfileStore store;
    app.SaveSettings(store);
    return store.toText();
}

// What a first start (no settings file) writes at exit.
const char* const kFreshAnalyzerIni =
    "[User Information]\r\n3_Name=\r\n3_Title=\r\n3_Company=\r\n3_Address=\r\n3_City State Zip=\r\n3_Phone=\r\n"
    "[Application Setup]\r\n3_Input Sample Rate=44100\r\n3_Output Sample Rate=44100\r\n3_Background Color=1\r\n"
    "3_System Calibration File Exists=0\r\n3_System Calibration File Used=0\r\n3_Show the Stop Warning=1\r\n"
    "3_Mic Cal File Loaded=0\r\n3_Mic Cal File Used=0\r\n3_Mic Cal File Path=\r\n3_Mic Cal File Name=\r\n"
    "3_House Curve File Loaded=0\r\n3_House Curve File Used=0\r\n3_House Curve File Path=\r\n"
    "3_House Curve File Name=\r\n3_Memory Bar=1\r\n3_Notes Bar=1\r\n3_Print in Color=1\r\n"
    "3_Display Bold Lines=0\r\n3_Print Bold Lines=1\r\n3_Print Meters=1\r\n3_Auto_Notes=1\r\n"
    "3_Input_Sound_System_ID=55\r\n3_Output_Sound_System_ID=55\r\n3_Audio_Input_Device_Name=\r\n"
    "3_Audio_Output_Device_Name=\r\n"
    "[RTASetup]\r\n3_Bars per Octave=1\r\n3_Bar Mode=1\r\n3_RTA_Bar=1\r\n3_Grid In Front=0\r\n3_Peak Hold=0\r\n"
    "3_Speed Tradeoff=2\r\n3_SweepDetectThreshold=700\r\n3_InterchannelSampleOffset=1\r\n3_SPL_Mode=0\r\n"
    "3_SPL_Cal=90000\r\n3_RTA_MIN_F=20\r\n3_RTA_MAX_F=20000\r\n3_RTA_MIN_DB=860\r\n3_RTA_MAX_DB=1010\r\n"
    "3_Spectrogram=0\r\n3_Split_Screen=0\r\n3_three_D=0\r\n"
    "[ImpedanceSetup]\r\n3_MAX_Z=500\r\nLead Resistance=2500\r\nMetric Units Mode=0\r\nUse_Metric_Volumes=0\r\n"
    "Skip_Initial_Connect_Dialog=1\r\nParameters_Test_Method=1\r\nAlpha_Cal=10000\r\nAlpha_Cal_Resistor=1000\r\n"
    "Auto_Ranging=1\r\nZ_Phase_Plot_Mode=1\r\n3_Z_MIN_F=1\r\n3_Z_MAX_F=20000\r\n3_Grid In Front=0\r\n"
    "3_Measure_Le_at_10kHz=1\r\n3_Test Leads Calibration File Exists=0\r\n3_2.83V SPL Mode=0\r\n"
    "[FFTSetup]\r\n3_FFTInput=1\r\n3_FFTSize FFT=8192\r\n3_FFTWindow=5\r\n3_FFTWindow FFT=5\r\n3_CPUSpeed=2\r\n"
    "3_FFT_MIN_DB=860\r\n3_FFT_MAX_DB=1010\r\n3_Mode=3\r\n3_Averages=1\r\n3_FFT_Bar=1\r\n3_Grid In Front=0\r\n"
    "FFTFFTSize=8192\r\n"
    "[ScopeSetup]\r\n3_Run=0\r\n3_ScopeInput=1\r\n3_ScopeBar=1\r\n3_msec_per_div=200\r\n3_volts_per_div=200\r\n"
    "3_Trig_L_Ch=1\r\n3_Disp_Time_Volt_Scales=1\r\n3_Grid In Front=0\r\n3_Scope Line Mode=1\r\n"
    "3_Scope Remove DC=0\r\n"
    "[MeterSetup]\r\n3_Disp_Lvl_in_mV=0\r\n3_Disp_Lvl_in_dB=1\r\n3_Disp_CrstFact_in_mVmV=0\r\n"
    "3_Disp_CrstFact_in_dB=1\r\n3_flg_CPU_Load=0\r\n3_Disp_Lvl_in_DC=0\r\n3.5_DVM_Level_Cal=3450365\r\n"
    "3_DC_level=0\r\n"
    "[Generator]\r\n3_GenBar=1\r\n3_frequency=1000\r\n3_amplitude=19000\r\n3.5_Output Calibration=117109258\r\n"
    "3_waveform=1\r\n3_sq_duty_cycle=500000\r\n"
    "[WndProperties]\r\n3_x=-4\r\n3_y=-4\r\n3_height=608\r\n3_width=808\r\n";

TEST(AnalyzerSettings, AFirstStartWritesEveryKeyWithItsDefault) {
    // An empty file makes every key fall back. Each stored integer maps to its field by a fixed
    // step or offset: RTA_MIN_DB 860 is 860 − 1000 = −140 dB, amplitude 19000 is (19000 −
    // 20000)/100 = −10 dB, and Lead Resistance 2500 is 0.25. The level calibration comes back as
    // 3450.365, the default counted in the file's whole thousandths.
    const auto app = loadedFrom("");
    EXPECT_EQ(app->m_displayMode, 3);
    EXPECT_EQ(app->m_barsPerOctave, 1);
    EXPECT_DOUBLE_EQ(app->m_rtaMinDb, -140.0);
    EXPECT_DOUBLE_EQ(app->m_rtaMaxDb, 10.0);
    EXPECT_DOUBLE_EQ(app->m_fftMinFreq, 20.0);
    EXPECT_DOUBLE_EQ(app->m_fftMaxFreq, 20000.0);
    EXPECT_DOUBLE_EQ(app->m_generatorLevelDb, -10.0);
    EXPECT_DOUBLE_EQ(app->m_dvmLevelCal, 3450.365);
    EXPECT_DOUBLE_EQ(app->m_outputCalibration, 1.17109258);
    EXPECT_DOUBLE_EQ(app->m_leadResistance, 0.25);
    EXPECT_EQ(app->m_interchannelSampleOffset, 1);
    // The save must match the fresh file byte for byte, which pins down key order, spelling and
    // line ends as well as the values.
    EXPECT_EQ(savedText(*app), kFreshAnalyzerIni);
}

// The checks are per key. Bars per octave take 24 but not 5, the input rate takes 8000 but not
// 12345, and the output rate refuses 22050. The waveform takes 8 but not 5 or 9, and the FFT size
// takes 65536 but neither 5000 nor 131072. Modes 2 and 4 both end as 3. An output calibration of
// 4294967295, the largest 32-bit unsigned value, falls back while one less is kept. Text that is
// no number also falls back, and a width of 50 loads as written.
TEST(AnalyzerSettings, ValuesOutsideTheirLegalRangeTakeTheDefault) {
    using Check = std::function<double(const CAppState&)>;
    const struct {
        const char* section;
        const char* line;
        Check field;
        double expected;
    } cases[] = {
        {"FFTSetup", "3_Mode=4", [](auto& a) { return a.m_displayMode; }, 3},
        {"FFTSetup", "3_Mode=2", [](auto& a) { return a.m_displayMode; }, 3},
        {"FFTSetup", "3_Mode=1", [](auto& a) { return a.m_displayMode; }, 1},
        {"Application Setup", "3_Background Color=6", [](auto& a) { return a.m_backgroundColor; }, 1},
        {"FFTSetup", "3_FFTWindow=7", [](auto& a) { return a.m_window; }, 5},
        {"FFTSetup", "3_FFTWindow FFT=-1", [](auto& a) { return a.m_fftModeWindow; }, 5},
        {"FFTSetup", "3_CPUSpeed=0", [](auto& a) { return a.m_cpuSpeed; }, 2},
        {"RTASetup", "3_Bars per Octave=5", [](auto& a) { return a.m_barsPerOctave; }, 1},
        {"RTASetup", "3_Bars per Octave=24", [](auto& a) { return a.m_barsPerOctave; }, 24},
        {"Application Setup", "3_Input Sample Rate=12345", [](auto& a) { return a.m_inputSampleRate; }, 44100},
        {"Application Setup", "3_Input Sample Rate=8000", [](auto& a) { return a.m_inputSampleRate; }, 8000},
        {"Application Setup", "3_Output Sample Rate=22050", [](auto& a) { return a.m_outputSampleRate; }, 44100},
        {"Generator", "3_waveform=9", [](auto& a) { return a.m_waveform; }, 1},
        {"Generator", "3_waveform=5", [](auto& a) { return a.m_waveform; }, 1},
        {"Generator", "3_waveform=8", [](auto& a) { return a.m_waveform; }, 8},
        {"RTASetup", "3_Speed Tradeoff=3", [](auto& a) { return a.m_speedTradeoff; }, 2},
        {"ScopeSetup", "3_ScopeInput=0", [](auto& a) { return a.m_scopeInput; }, 1},
        {"FFTSetup", "3_FFTInput=6", [](auto& a) { return a.m_analyzerInput; }, 1},
        {"FFTSetup", "3_FFTSize FFT=5000", [](auto& a) { return a.m_fftModeSize; }, 8192},
        {"FFTSetup", "3_FFTSize FFT=131072", [](auto& a) { return a.m_fftModeSize; }, 8192},
        {"FFTSetup", "3_FFTSize FFT=65536", [](auto& a) { return a.m_fftModeSize; }, 65536},
        {"FFTSetup", "3_Averages=0", [](auto& a) { return a.m_averages; }, 1},
        {"FFTSetup", "3_Averages=-3", [](auto& a) { return a.m_averages; }, 1},
        {"Generator", "3.5_Output Calibration=0", [](auto& a) { return a.m_outputCalibration; }, 1.17109258},
        {"Generator", "3.5_Output Calibration=4294967295", [](auto& a) { return a.m_outputCalibration; }, 1.17109258},
        {"Generator", "3.5_Output Calibration=4294967294", [](auto& a) { return a.m_outputCalibration; }, 42.94967294},
        {"MeterSetup", "3.5_DVM_Level_Cal=0", [](auto& a) { return a.m_dvmLevelCal; }, 3450.365},
        {"RTASetup", "3_SPL_Cal=0", [](auto& a) { return a.m_splCal; }, 90.0},
        {"ImpedanceSetup", "Alpha_Cal=0", [](auto& a) { return a.m_impedanceCalFactor; }, 1.0},
        {"ImpedanceSetup", "3_MAX_Z=0", [](auto& a) { return a.m_maxZ; }, 50.0},
        {"ScopeSetup", "3_msec_per_div=0", [](auto& a) { return a.m_msPerDiv; }, 2.0},
        {"ScopeSetup", "3_volts_per_div=-5", [](auto& a) { return a.m_voltsPerDiv; }, 0.2},
        {"Generator", "3_sq_duty_cycle=1500000", [](auto& a) { return a.m_dutyCycle; }, 0.5},
        {"Generator", "3_amplitude=25000", [](auto& a) { return a.m_generatorLevelDb; }, -10.0},
        {"Generator", "3_frequency=0", [](auto& a) { return a.m_generatorFrequency; }, 1000.0},
        {"ImpedanceSetup", "Lead Resistance=0", [](auto& a) { return a.m_leadResistance; }, 0.25},
        {"ImpedanceSetup", "Lead Resistance=20000", [](auto& a) { return a.m_leadResistance; }, 0.25},
        {"ImpedanceSetup", "Lead Resistance=10000", [](auto& a) { return a.m_leadResistance; }, 1.0},
        {"Application Setup", "3_Print Meters=2", [](auto& a) { return a.m_printMeters; }, 1},
        {"Application Setup", "3_Print Meters=not a number", [](auto& a) { return a.m_printMeters; }, 1},
        {"WndProperties", "3_width=50", [](auto& a) { return a.m_windowWidth; }, 50},
        {"MeterSetup", "3_DC_level=-500", [](auto& a) { return a.m_dcLevel; }, -0.5},
    };
    for (const auto& c : cases) {
        // Each case is a one-section file with bare LF line ends, and the expected values show
        // these lines are read as well as CRLF ones.
        const auto app = loadedFrom(std::string("[") + c.section + "]\n" + c.line + "\n");
        EXPECT_DOUBLE_EQ(c.field(*app), c.expected) << c.line;
    }
}

// A reversed or equal pair makes both sides fall back, not just the bad one. RTA dB 960 and 960
// are equal and give −140 and 10. FFT dB 900 and 1000 are −100 and 0 and are kept, and the
// impedance pair of 10 to 2000 Hz is in order and kept.
TEST(AnalyzerSettings, LimitsOutOfOrderTakeBothDefaults) {
    const auto app = loadedFrom(
        "[RTASetup]\n3_RTA_MIN_F=5000\n3_RTA_MAX_F=1000\n3_RTA_MIN_DB=960\n3_RTA_MAX_DB=960\n"
        "[ImpedanceSetup]\n3_Z_MIN_F=10\n3_Z_MAX_F=2000\n"
        "[FFTSetup]\n3_FFT_MIN_F=20000\n3_FFT_MAX_F=20\n3_FFT_MIN_DB=900\n3_FFT_MAX_DB=1000\n");
    EXPECT_DOUBLE_EQ(app->m_rtaMinFreq, 20.0);
    EXPECT_DOUBLE_EQ(app->m_rtaMaxFreq, 20000.0);
    EXPECT_DOUBLE_EQ(app->m_rtaMinDb, -140.0);
    EXPECT_DOUBLE_EQ(app->m_rtaMaxDb, 10.0);
    EXPECT_DOUBLE_EQ(app->m_zMinFreq, 10.0);
    EXPECT_DOUBLE_EQ(app->m_zMaxFreq, 2000.0);
    EXPECT_DOUBLE_EQ(app->m_fftMinFreq, 20.0);
    EXPECT_DOUBLE_EQ(app->m_fftMaxFreq, 20000.0);
    EXPECT_DOUBLE_EQ(app->m_fftMinDb, -100.0);
    EXPECT_DOUBLE_EQ(app->m_fftMaxDb, 0.0);
}

// Each value is written as its nearest whole step: 0.29 ms in hundredths gives 29, −10.07 dB gives
// 20000 − 1007 = 18993, −139.6 dB gives 860.4 and so 860, and 1059.46 Hz gives 1059. NaN and
// infinity write the key's default. An unsigned key clamps 1e12 down to 4294967295 and −1 up to 0,
// and the signed DC level clamps to the 32-bit signed range.
TEST(AnalyzerSettings, ScaledValuesAreStoredToTheNearestStep) {
    const struct {
        std::function<void(CAppState&)> set;
        const char* expected;
    } cases[] = {
        {[](auto& a) { a.m_msPerDiv = 0.29; }, "3_msec_per_div=29\r\n"},
        {[](auto& a) { a.m_splCal = 91.001; }, "3_SPL_Cal=91001\r\n"},
        {[](auto& a) { a.m_dvmLevelCal = 3450.365; }, "3.5_DVM_Level_Cal=3450365\r\n"},
        {[](auto& a) { a.m_leadResistance = 0.2345; }, "Lead Resistance=2345\r\n"},
        {[](auto& a) { a.m_dutyCycle = 0.29; }, "3_sq_duty_cycle=290000\r\n"},
        {[](auto& a) { a.m_generatorLevelDb = -10.07; }, "3_amplitude=18993\r\n"},
        {[](auto& a) { a.m_rtaMinDb = -139.6; }, "3_RTA_MIN_DB=860\r\n"},
        {[](auto& a) { a.m_generatorFrequency = 1059.46; }, "3_frequency=1059\r\n"},
        {[](auto& a) { a.m_dcLevel = -0.5; }, "3_DC_level=-500\r\n"},
        {[](auto& a) { a.m_msPerDiv = std::numeric_limits<double>::quiet_NaN(); }, "3_msec_per_div=200\r\n"},
        {[](auto& a) { a.m_splCal = std::numeric_limits<double>::infinity(); }, "3_SPL_Cal=90000\r\n"},
        {[](auto& a) { a.m_maxZ = 1e12; }, "3_MAX_Z=4294967295\r\n"},
        {[](auto& a) { a.m_voltsPerDiv = -1.0; }, "3_volts_per_div=0\r\n"},
        {[](auto& a) { a.m_dcLevel = -1e10; }, "3_DC_level=-2147483648\r\n"},
        {[](auto& a) { a.m_dcLevel = 1e10; }, "3_DC_level=2147483647\r\n"},
    };
    for (const auto& c : cases) {
        auto app = loadedFrom("");
        c.set(*app);
        // The leading LF makes the match a whole line, so a key that only ends with the same text
        // cannot satisfy it.
        EXPECT_NE(savedText(*app).find(std::string("\n") + c.expected), std::string::npos) << c.expected;
    }
}

// Loading and saving twice must give the same text, so one pass already reaches a stable file.
// Sections the state does not use, such as the recent file list, keep their lines. A section
// spelled in lower case with an upper-case key is still read (0.29 ms) and keeps its own spelling.
// Values the state reads, like SPL_Cal 91001, come back as written.
TEST(AnalyzerSettings, LoadSaveLoadSaveGivesTheSameFile) {
    const std::string edited =
        "[Recent File List]\r\nFile1=/home/ann/Woofer.rta\r\nFile2=/home/ann/Tweeter.rta\r\n"
        "[Settings]\r\nPreviewPages=2\r\n"
        "[User Information]\r\n3_Name=Ann Smith\r\n3_City State Zip=Springfield, IL 62704\r\n"
        "[scopesetup]\r\n3_MSEC_PER_DIV=29\r\n; tuned by hand\r\n"
        "[RTASetup]\r\n3_SPL_Cal=91001\r\n3_RTA_MIN_DB=900\r\n3_Bars per Octave=12\r\n"
        "[Generator]\r\n3_amplitude=18993\r\n3_sq_duty_cycle=290000\r\n3_waveform=4\r\n"
        "[MeterSetup]\r\n3.5_DVM_Level_Cal=3450366\r\n3_DC_level=-500\r\n"
        "[ImpedanceSetup]\r\nLead Resistance=2345\r\n3_MAX_Z=7\r\n";
    auto store = ProfileStore::fromText(edited);
    auto first = analyzerState();
    first->LoadSettingsQuorvix3(store);
    // Saving into the store it was just loaded from keeps every line the state does not write.
    first->SaveSettings(store);
    const std::string once = store.toText();

    auto again = ProfileStore::fromText(once);
    auto second = analyzerState();
    second->LoadSettingsQuorvix3(again);
    second->SaveSettings(again);
    EXPECT_EQ(again.toText(), once);

    for (const char* kept : {"[Recent File List]\r\nFile1=/home/ann/Woofer.rta\r\nFile2=/home/ann/Tweeter.rta\r\n",
                             "[Settings]\r\nPreviewPages=2\r\n", "[scopesetup]\r\n3_MSEC_PER_DIV=29\r\n",
                             "3_SPL_Cal=91001\r\n", "3_amplitude=18993\r\n", "3.5_DVM_Level_Cal=3450366\r\n",
                             "3_DC_level=-500\r\n", "Lead Resistance=2345\r\n", "3_sq_duty_cycle=290000\r\n"})
        EXPECT_NE(once.find(kept), std::string::npos) << kept;
    EXPECT_EQ(second->m_userCityStateZip, "Springfield, IL 62704");
    EXPECT_DOUBLE_EQ(second->m_msPerDiv, 0.29);
    // RTA_MIN_DB 900 is 900 − 1000 = −100 dB, and MAX_Z 7 is counted in tenths, as the default 500
    // is 50.
    EXPECT_DOUBLE_EQ(second->m_rtaMinDb, -100.0);
    EXPECT_DOUBLE_EQ(second->m_maxZ, 0.7);
}

// A calibration comes back at the next start exactly when the settings say
// they keep it (the calibration commands refuse the others when made). The
// file holds each as a whole number of its step: the output calibration in
// 1e-8 V, the level and SPL calibrations and the calibration resistor in
// thousandths, the impedance factor and the lead resistance in ten
// thousandths; a value kept comes back within half that step.
TEST(AnalyzerSettings, CalibrationsComeBackExactlyWhenTheSettingsKeepThem) {
    // Each case checks what Keeps predicts for a value against a real save and reload. The level
    // calibration takes 1e6 but not 1.5e6, though both fit 32 bits in thousandths, and SPL takes
    // 300 but not 300.5. So the limits come from each key's range, not only from the integer
    // width.
    constexpr double kOutputStep = 1e-8, kThousandth = 1e-3, kTenThousandth = 1e-4;
    const struct {
        double CAppState::*field;
        double step;
        double value;
        bool kept;
    } cases[] = {
        {&CAppState::m_outputCalibration, kOutputStep, 1.17109258, true},
        {&CAppState::m_outputCalibration, kOutputStep, 42.9, true},
        {&CAppState::m_outputCalibration, kOutputStep, 42.95, false},  // beyond the file's 32 bits
        {&CAppState::m_outputCalibration, kOutputStep, 47.8, false},   // 10 V at -10 dBu
        {&CAppState::m_outputCalibration, kOutputStep, 4e-9, false},   // stored as 0
        {&CAppState::m_dvmLevelCal, kThousandth, 3450.365, true},
        {&CAppState::m_dvmLevelCal, kThousandth, 1e6, true},
        {&CAppState::m_dvmLevelCal, kThousandth, 1.5e6, false},
        {&CAppState::m_dvmLevelCal, kThousandth, 0.0004, false},
        {&CAppState::m_splCal, kThousandth, 124.0, true},
        {&CAppState::m_splCal, kThousandth, 123.456, true},
        {&CAppState::m_splCal, kThousandth, 300.0, true},
        {&CAppState::m_splCal, kThousandth, 300.5, false},
        {&CAppState::m_splCal, kThousandth, -10.0, false},  // a negative number reads back unsigned
        {&CAppState::m_splCal, kThousandth, 0.0, false},
        {&CAppState::m_impedanceCalFactor, kTenThousandth, 0.75, true},  // the impedance calibration's range
        {&CAppState::m_impedanceCalFactor, kTenThousandth, 1.4, true},
        {&CAppState::m_impedanceCalFactor, kTenThousandth, 0.9876, true},
        {&CAppState::m_calResistor, kThousandth, 0.5, true},  // the calibration resistors taken
        {&CAppState::m_calResistor, kThousandth, 2.0, true},
        {&CAppState::m_calResistor, kThousandth, 8.234, true},
        {&CAppState::m_leadResistance, kTenThousandth, 1.0, true},
        {&CAppState::m_leadResistance, kTenThousandth, 0.1234, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto app = analyzerState();
        // KeyOf finds the settings entry for a member pointer; a field with no entry gives null
        // and stops the case here.
        const appstate::settings::Key* key = appstate::settings::KeyOf(*app, c.field);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(appstate::settings::Keeps(*key, c.value), c.kept);
        (*app).*c.field = c.value;
        // The restart is a fresh state loaded from the saved text, so a value Keeps refuses comes
        // back more than half a step away from what was set.
        const auto restarted = loadedFrom(savedText(*app));
        EXPECT_EQ(std::abs((*restarted).*c.field - c.value) <= c.step / 2, c.kept);
    }
}

// The spectrogram, split screen, 3D and run flags end at 0, and the interchannel offset ends at 1,
// whatever the file or the state before loading holds.
TEST(AnalyzerSettings, FixedValuesOverrideTheFile) {
    auto app = analyzerState();
    app->m_spectrogram = app->m_splitScreen = app->m_threeD = app->m_inputRunning = 1;
    app->LoadSettingsQuorvix3(
        ProfileStore::fromText("[RTASetup]\n3_Spectrogram=1\n3_InterchannelSampleOffset=9\n[ScopeSetup]\n3_Run=1\n"
                               "[FFTSetup]\n3_FFT_MIN_F=100\n3_FFT_MAX_F=5000\n"));
    EXPECT_EQ(app->m_spectrogram + app->m_splitScreen + app->m_threeD + app->m_inputRunning, 0);
    EXPECT_EQ(app->m_interchannelSampleOffset, 1);
    // The FFT range is read though never written.
    EXPECT_DOUBLE_EQ(app->m_fftMinFreq, 100.0);
    EXPECT_DOUBLE_EQ(app->m_fftMaxFreq, 5000.0);
    EXPECT_EQ(savedText(*app).find("3_FFT_MIN_F"), std::string::npos);
}

}  // namespace
