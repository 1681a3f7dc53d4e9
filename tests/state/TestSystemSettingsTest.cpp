/*
 * Tests how CAppState reads and writes its settings through ProfileStore. LoadSettings hands over
 * to a loader chosen by the build constant given to the constructor, and LoadSettingsKelb fixes
 * some values whatever the file holds. The tests run in order: construct, load from a profile,
 * change fields, save, then load again into a fresh instance to compare.
 */
#include "platform/core/ProfileStore.h"
#include "state/AppState.h"

#include <gtest/gtest.h>

#include <memory>

using platform::ProfileStore;

namespace {

// Sample rates, display mode, scope scales, generator frequency and waveform, and the DVM level
// calibration take fixed values here. Print Meters and the user's company are still read from the
// file.
TEST(TestSystemSettings, FixedValuesWinOverWhatTheFileHolds) {
    auto app = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    app->LoadSettingsKelb(ProfileStore::fromText(
        "[Application Setup]\n3_Input Sample Rate=96000\n3_Output Sample Rate=96000\n3_Print Meters=0\n"
        "[FFTSetup]\n3_Mode=1\n[Generator]\n3_frequency=5000\n3_waveform=3\n"
        "[ScopeSetup]\n3_msec_per_div=50\n3_volts_per_div=5000\n"
        "[MeterSetup]\n3.5_DVM_Level_Cal=1\n"
        "[User Information]\n3_Company=Acme Audio\n"));
    EXPECT_EQ(app->m_inputSampleRate, 44100);
    EXPECT_EQ(app->m_outputSampleRate, 44100);
    EXPECT_EQ(app->m_displayMode, 4);
    EXPECT_DOUBLE_EQ(app->m_msPerDiv, 2.0);
    EXPECT_DOUBLE_EQ(app->m_voltsPerDiv, 0.2);
    EXPECT_DOUBLE_EQ(app->m_generatorFrequency, 200.0);
    EXPECT_EQ(app->m_waveform, 1);
    EXPECT_DOUBLE_EQ(app->m_dvmLevelCal, 4879.0063);
    EXPECT_DOUBLE_EQ(app->m_outputCalibration, 1.736651);
    EXPECT_EQ(app->m_printMeters, 0);
    EXPECT_EQ(app->m_userCompany, "Acme Audio");
}

// Keys that are missing give defaults, and values outside their range fall back to the default.
// The tolerance of 600 becomes 40; Lead Resistance 20000 (2.0 at the 10000-per-unit scale seen in
// the save tests) becomes 0.25; and a minimum frequency of 20000 Hz becomes 1 Hz.
TEST(TestSystemSettings, ReadsItsOwnKeysWithTheirDefaults) {
    auto app = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    app->LoadSettingsKelb(
        ProfileStore::fromText("[ImpedanceSetup]\n3_Bar Mode=1\n3_RnB_Fs_Tolerance=600\n3_RnB_Zmax_Tolerance=25\n"
                               "Lead Resistance=20000\n3_Z_MIN_F=20000\n"));
    EXPECT_EQ(app->m_barMode, 1);
    EXPECT_EQ(app->m_scopeInput, 3);
    EXPECT_EQ(app->m_triggerLeftChannel, 0);
    EXPECT_DOUBLE_EQ(app->m_rnbTestLevelDb, -30.0);
    EXPECT_DOUBLE_EQ(app->m_rnbFsTolerance, 40.0);  // 600 % is beyond the dialog's 0..500
    EXPECT_DOUBLE_EQ(app->m_rnbZmaxTolerance, 25.0);
    EXPECT_DOUBLE_EQ(app->m_leadResistance, 0.25);
    EXPECT_DOUBLE_EQ(app->m_zMinFreq, 1.0);  // not below the 20000 Hz upper limit
    EXPECT_DOUBLE_EQ(app->m_zMaxFreq, 20000.0);
    EXPECT_DOUBLE_EQ(app->m_maxZ, 50.0);
    EXPECT_DOUBLE_EQ(app->m_rtaMinDb, -140.0);
    EXPECT_EQ(app->m_fftModeSize, 8192);
}

// The same profile gives display mode 4 in the build with fixed values, and the file's 1 in the
// other build.
TEST(TestSystemSettings, LoadSettingsPicksTheEditionsLoader) {
    const auto profile = ProfileStore::fromText("[FFTSetup]\n3_Mode=1\n");
    auto kelb = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    kelb->LoadSettings(profile);
    EXPECT_EQ(kelb->m_displayMode, 4);
    auto analyzer = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
    analyzer->LoadSettings(profile);
    EXPECT_EQ(analyzer->m_displayMode, 1);
}

// What a first exit writes: the reduced key set in its order, nothing of the
// analyzer's RTA, FFT, meter or generator settings, and the keys the user
// added by hand where they were.
TEST(TestSystemSettings, TheWriterStoresItsKeySetAndKeepsKeysItDoesNotWrite) {
    // The only key in the file stays first in its section with its value. Every other key is
    // appended in the writer's order, and sections appear in that order too.
    auto app = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    ProfileStore store = ProfileStore::fromText("[Application Setup]\r\n3_Print Meters=0\r\n");
    app->LoadSettingsKelb(store);
    app->SaveSettings(store);
    EXPECT_EQ(store.toText(),
              "[Application Setup]\r\n3_Print Meters=0\r\n3_Background Color=1\r\n3_Memory Bar=1\r\n"
              "3_Print in Color=1\r\n3_Display Bold Lines=0\r\n3_Print Bold Lines=1\r\n"
              "3_Audio_Input_Device_Name=\r\n3_Audio_Output_Device_Name=\r\n"
              "[User Information]\r\n3_Name=\r\n3_Title=\r\n3_Company=\r\n3_Address=\r\n3_City State Zip=\r\n"
              "3_Phone=\r\n"
              "[ImpedanceSetup]\r\n3_Bar Mode=0\r\n3_MAX_Z=500\r\nLead Resistance=2500\r\nMetric Units Mode=0\r\n"
              "Use_Metric_Volumes=0\r\nSkip_Initial_Connect_Dialog=1\r\nParameters_Test_Method=1\r\n"
              "Alpha_Cal=10000\r\nAlpha_Cal_Resistor=1000\r\nAuto_Ranging=1\r\nZ_Phase_Plot_Mode=1\r\n"
              "3_Z_MIN_F=1\r\n3_Z_MAX_F=20000\r\n3_Grid In Front=0\r\n3_Measure_Le_at_10kHz=1\r\n"
              "3_RnB_Continuous_Testing=1\r\n3_RnB_Skip_Connect_Dlg=0\r\n3_RnB_Test_Level=170\r\n"
              "3_RnB_Fs_Tolerance=40\r\n3_RnB_Zmax_Tolerance=100\r\n"
              "3_Test Leads Calibration File Exists=0\r\n3_2.83V SPL Mode=0\r\n"
              "[ScopeSetup]\r\n3_ScopeInput=3\r\n3_msec_per_div=200\r\n3_volts_per_div=200\r\n3_Trig_L_Ch=0\r\n"
              "3_Disp_Time_Volt_Scales=1\r\n"
              "[WndProperties]\r\n3_x=-4\r\n3_y=-4\r\n3_height=608\r\n3_width=808\r\n");

    // The next start reads back what was written, and its exit writes the same file.
    auto next = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    // Loading what was written and saving again must give identical text, so the written set is
    // stable from the second run on.
    ProfileStore again = ProfileStore::fromText(store.toText());
    next->LoadSettingsKelb(again);
    next->SaveSettings(again);
    EXPECT_EQ(again.toText(), store.toText());
    EXPECT_EQ(next->m_printMeters, 0);
}

TEST(TestSystemSettings, ChangedValuesComeBackRoundedToTheNearestStep) {
    // Loading an empty profile fills every field with its default before the test changes some of
    // them.
    auto app = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    app->LoadSettingsKelb(ProfileStore{});
    app->m_leadResistance = 0.0299;      // 299.0 stored units, a hair below in binary
    app->m_impedanceCalFactor = 1.0007;  // 10006.99...
    app->m_maxZ = 123.45;
    app->m_rnbFsTolerance = 12.6;
    app->m_rnbTestLevelDb = -12.4;
    app->m_metricUnits = 1;
    app->m_userName = " Ann \"Bee\" ";
    ProfileStore store;
    app->SaveSettings(store);

    auto next = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    next->LoadSettingsKelb(ProfileStore::fromText(store.toText()));
    // Stored values are scaled and rounded to the nearest step. Lead Resistance and Alpha_Cal use
    // 10000 per unit, so 0.0299 is stored as 299 although it is a hair under 299 in binary. MAX_Z
    // uses 10 per unit, so 123.45 is stored as 1235. The test level is stored as 200 plus the dB
    // value, so -12.4 is stored as 188.
    EXPECT_EQ(store.readString("ImpedanceSetup", "Lead Resistance"), "299");
    EXPECT_EQ(store.readString("ImpedanceSetup", "Alpha_Cal"), "10007");
    EXPECT_EQ(store.readString("ImpedanceSetup", "3_MAX_Z"), "1235");
    EXPECT_EQ(store.readString("ImpedanceSetup", "3_RnB_Fs_Tolerance"), "13");
    EXPECT_EQ(store.readString("ImpedanceSetup", "3_RnB_Test_Level"), "188");
    // The reloaded values match the scaled, rounded ones exactly, and a name with blanks and
    // quotes at its ends comes back unchanged.
    EXPECT_DOUBLE_EQ(next->m_leadResistance, 0.0299);
    EXPECT_DOUBLE_EQ(next->m_impedanceCalFactor, 1.0007);
    EXPECT_EQ(next->m_metricUnits, 1);
    EXPECT_EQ(next->m_userName, " Ann \"Bee\" ");
}

// Flags edited by hand to values other than 0 and 1 come back as one of the two.
TEST(TestSystemSettings, HandEditedFlagsAreReadAsZeroOrOne) {
    for (const char* value : {"2", "-1", "yes"}) {
        auto app = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
        const std::string flags[] = {"Metric Units Mode", "Use_Metric_Volumes",    "Skip_Initial_Connect_Dialog",
                                     "Auto_Ranging",      "3_Measure_Le_at_10kHz", "3_2.83V SPL Mode"};
        std::string ini = "[ImpedanceSetup]\n";
        for (const auto& key : flags) ini += key + "=" + value + "\n";
        ini += "[Application Setup]\n3_Print in Color=" + std::string(value) + "\n3_Print Bold Lines=" + value +
               "\n3_Display Bold Lines=" + value + "\n";
        app->LoadSettingsKelb(ProfileStore::fromText(ini));
        // "2", "-1" and "yes" are each tried in all nine flags of both sections.
        for (int flag : {app->m_metricUnits, app->m_useMetricVolumes, app->m_skipInitialConnectDialog,
                         app->m_autoRanging, app->m_measureLeAt10kHz, app->m_spl283VMode, app->m_printInColor,
                         app->m_printBoldLines, app->m_displayBoldLines})
            EXPECT_TRUE(flag == 0 || flag == 1) << value << " read as " << flag;
    }
}

}  // namespace
