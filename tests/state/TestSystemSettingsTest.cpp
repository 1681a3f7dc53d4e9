#include "platform/core/ProfileStore.h"
#include "state/AppState.h"

#include <gtest/gtest.h>

#include <memory>

using platform::ProfileStore;

namespace {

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

TEST(TestSystemSettings, LoadSettingsPicksTheEditionsLoaderAndKelbWritesNothingYet) {
    const auto profile = ProfileStore::fromText("[FFTSetup]\n3_Mode=1\n");
    auto kelb = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
    kelb->LoadSettings(profile);
    EXPECT_EQ(kelb->m_displayMode, 4);
    auto analyzer = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
    analyzer->LoadSettings(profile);
    EXPECT_EQ(analyzer->m_displayMode, 1);

    ProfileStore out = ProfileStore::fromText("[Settings]\r\nPreviewPages=1\r\n");
    kelb->SaveSettings(out);
    EXPECT_EQ(out.toText(), "[Settings]\r\nPreviewPages=1\r\n");
}

}  // namespace
