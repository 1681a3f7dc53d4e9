/*
 * These tests cover the analyzer's option commands run through the application fixture. Changing
 * resolution or speed trade-off while input runs reopens the stream and leaves relative mode
 * first. Relative mode flattens the averaged spectrum and restores it, and SPL mode relists the dB
 * lists at the same indices. The peak-hold, grid and bar-mode toggles act on their flags. A table
 * checks which commands each display mode and running state enables.
 */
#include "tests/shell/support/AppFixture.h"

#include "engine/dsp/BandLevels.h"

using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace {

class AnalyzerOptions : public AppFixture {};

TEST_F(AnalyzerOptions, ResolutionWhileRunningRestartsWithTheNewFftSizeAndLeavesRelativeMode) {
    ASSERT_TRUE(Start());
    StartInput();
    const std::size_t streams = fake->streams().size();
    const int before = App().m_analyzerFftSize;
    // Relative mode needs a non-zero reference. At 127 to 129 an all-zero spectrum is refused.
    View().m_averagedSpectrum.assign(View().m_averagedSpectrum.size(), 1.0);
    ASSERT_TRUE(Run(Cmd::RelativeMode));
    ASSERT_EQ(App().m_relativeMode, 1);
    View().m_averageCount = 7;

    ASSERT_TRUE(Run(Cmd::RtaResolution24));
    EXPECT_EQ(App().m_barsPerOctave, 24);
    EXPECT_EQ(App().m_relativeMode, 0);
    EXPECT_EQ(App().m_inputRunning, 1);
    // A stop and reopen adds one stream record, while only one stream stays open.
    EXPECT_EQ(fake->streams().size(), streams + 1);  // stopped and opened again
    EXPECT_EQ(fake->openStreamCount(), 1);
    EXPECT_NE(App().m_analyzerFftSize, before);
    EXPECT_EQ(View().m_averageCount, 1);
    // Index 4 of the resolution list is the 24-bands-per-octave entry.
    EXPECT_EQ(BarOf(Bar::Analyzer).selection(ControlId(Ctl::RtaResolution)), 4);
    EXPECT_TRUE(Status(Cmd::RtaResolution24).ui.check().value_or(0));
}

TEST_F(AnalyzerOptions, RelativeModeFlattensAndRestoresTheShownSpectrum) {
    ASSERT_TRUE(Start());
    // A 65536-point FFT gives 32768 bins. The bins hold 1 to 32768, and the fixed FFT size and
    // rate keep the expected flat value of 215.5 stable.
    Doc().m_rta[0].m_fftSize = 65536;
    App().m_inputSampleRate = 44100;
    auto& averaged = View().m_averagedSpectrum;
    for (std::size_t i = 0; i < averaged.size(); ++i) averaged[i] = static_cast<double>(i + 1);
    ASSERT_TRUE(Run(Cmd::RelativeMode));
    EXPECT_EQ(App().m_relativeMode, 1);
    // Every bin, first and last, becomes the same value.
    EXPECT_NEAR(averaged[0], 215.5, 1e-12);
    EXPECT_NEAR(averaged[32767], 215.5, 1e-12);
    ASSERT_TRUE(Run(Cmd::RelativeMode));
    EXPECT_EQ(App().m_relativeMode, 0);
    // Leaving relative mode gives back each bin's own value: bin 32767 held 32768.
    EXPECT_NEAR(averaged[32767], 32768, 1e-8);

    // Refused during a measurement sequence, and when the reference bins hold nothing.
    App().m_measurementRunning = 1;
    // The result is not asserted, since the command is expected to refuse.
    Run(Cmd::RelativeMode);
    EXPECT_EQ(App().m_relativeMode, 0);
    App().m_measurementRunning = 0;
    std::fill(averaged.begin(), averaged.end(), 0.0);
    Run(Cmd::RelativeMode);
    EXPECT_EQ(App().m_relativeMode, 0);
}

// Leaving relative mode after the restart would multiply the cleared spectrum by the reference.
TEST_F(AnalyzerOptions, SpeedTradeoffLeavesRelativeModeBeforeTheRestartClearsTheSpectrum) {
    ASSERT_TRUE(Start());
    StartInput();
    auto& averaged = View().m_averagedSpectrum;
    for (std::size_t i = 0; i < averaged.size(); ++i) averaged[i] = 1.0 + static_cast<double>(i % 7);
    ASSERT_TRUE(Run(Cmd::RelativeMode));
    // Each pass re-enters relative mode if the previous trade-off change left it.
    for (Cmd speed : {Cmd::SpeedTradeoff20, Cmd::SpeedTradeoff40}) {
        if (App().m_relativeMode == 0) {
            ASSERT_TRUE(Run(Cmd::RelativeMode));
        }
        ASSERT_TRUE(Run(speed));
        EXPECT_EQ(App().m_relativeMode, 0);
        // After the restart the bins sit at the floor. They are not the reference-scaled values
        // that leaving relative mode after clearing would produce.
        EXPECT_EQ(averaged[3], engine::kBandPowerFloor);
        EXPECT_EQ(averaged[5], engine::kBandPowerFloor);
    }
    // The last command run, SpeedTradeoff40, leaves the flag and its list selection at 1.
    EXPECT_EQ(App().m_speedTradeoff, 1);
    EXPECT_EQ(BarOf(Bar::Analyzer).selection(ControlId(Ctl::SpeedTradeoff)), 1);
}

TEST_F(AnalyzerOptions, SplModeRelistsTheLevelListsKeepingTheirPlaces) {
    ASSERT_TRUE(Start());
    platform::DialogBar& analyzer = BarOf(Bar::Analyzer);
    // Both lists are set to index 2 so the relisting can be checked for keeping that place.
    analyzer.select(ControlId(Ctl::RtaDbTop), 2);
    analyzer.select(ControlId(Ctl::RtaDbBottom), 2);
    ASSERT_TRUE(Run(Cmd::SplMode));
    // Index 2 reads 160 dB SPL in SPL mode and 0 dBu otherwise. The bottom list stays 10 dB lower
    // in both.
    EXPECT_EQ(analyzer.text(ControlId(Ctl::RtaDbTop)), "160 dB SPL");
    EXPECT_EQ(analyzer.text(ControlId(Ctl::RtaDbBottom)), "150 dB SPL");
    EXPECT_EQ(analyzer.selection(ControlId(Ctl::RtaDbTop)), 2);
    ASSERT_TRUE(Run(Cmd::SplMode));
    EXPECT_EQ(analyzer.text(ControlId(Ctl::RtaDbTop)), "0 dBu");
    EXPECT_EQ(analyzer.text(ControlId(Ctl::RtaDbBottom)), "-10 dBu");
}

TEST_F(AnalyzerOptions, TogglesActOnTheirFlags) {
    ASSERT_TRUE(Start());
    // Grid-in-front toggles even in the array simulation display.
    App().m_displayMode = kArraySimDisplay;
    const int grid = App().m_rtaGridInFront;
    ASSERT_TRUE(Run(Cmd::GridInFront));
    EXPECT_EQ(App().m_rtaGridInFront, !grid);
    App().m_displayMode = kRtaDisplay;

    Doc().m_rta[0].m_level[3] = -20;
    App().m_peakHold = 0;
    ASSERT_TRUE(Run(Cmd::PeakHold));
    EXPECT_EQ(App().m_peakHold, 1);
    // Turning peak hold on resets each held level to kNoLevel. Turning it off at 180 leaves the
    // levels untouched.
    EXPECT_EQ(Doc().m_rta[0].m_level[3], CDocRTA::kNoLevel);  // held levels start again
    Doc().m_rta[0].m_level[3] = -20;
    ASSERT_TRUE(Run(Cmd::PeakHold));
    EXPECT_EQ(App().m_peakHold, 0);
    EXPECT_EQ(Doc().m_rta[0].m_level[3], -20);

    const int bars = App().m_barMode;
    ASSERT_TRUE(Run(Cmd::RtaBarMode));
    EXPECT_EQ(App().m_barMode, !bars);
    // Changing bar mode asks the view to rebuild its drawing objects.
    EXPECT_EQ(View().m_recreateGdi, 1);
}

TEST_F(AnalyzerOptions, UpdateHandlersFollowTheModeAndTheRunningAnalyzer) {
    ASSERT_TRUE(Start());
    const struct {
        Cmd cmd;
        DisplayMode mode;
        bool running;
        bool enabled;
    } cases[] = {
        {Cmd::PeakHold, kScopeDisplay, false, false},
        {Cmd::PeakHold, kRtaDisplay, false, true},
        {Cmd::RelativeMode, kImpedanceDisplay, false, false},
        {Cmd::SplMode, kFftDisplay, false, false},
        {Cmd::SplMode, kArraySimDisplay, false, true},
        {Cmd::RtaResolution3, kFftDisplay, false, false},
        {Cmd::RtaBarMode, kScopeDisplay, false, false},
        {Cmd::KeyboardReference, kScopeDisplay, false, false},
        {Cmd::FileOpen, kRtaDisplay, true, false},
        {Cmd::FileOpen, kRtaDisplay, false, true},
        {Cmd::AppAbout, kRtaDisplay, true, false},
        {Cmd::LineOutCalibration, kRtaDisplay, true, false},
        {Cmd::LineOutCalibration, kRtaDisplay, false, true},
        {Cmd::SoundSystemCalibration, kRtaDisplay, true, false},
        {Cmd::ExportRtaData, kScopeDisplay, false, false},
        {Cmd::ExportRtaData, kRtaDisplay, true, false},
    };
    // Each row sets a mode and a running flag by hand, then compares the command's enabled state.
    for (const auto& c : cases) {
        App().m_displayMode = c.mode;
        App().m_inputRunning = c.running;
        EXPECT_EQ(Status(c.cmd).enabled(), c.enabled)
            << static_cast<int>(c.cmd) << " in mode " << c.mode << (c.running ? " running" : "");
    }
    // The loop set the running flag without opening a stream, so a stopped RTA display is put
    // back.
    App().m_inputRunning = 0;
    App().m_displayMode = kRtaDisplay;
}

}  // namespace
