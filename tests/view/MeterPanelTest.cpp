// The meter panel: what it measures from the running input, what it shows
// of the shown record, and where.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/RecordingDrawingContext.h"
#include "tests/view/ViewFixture.h"

using platform::RecordingDrawingContext;

namespace {

constexpr int kFftSize = 65536, kBlock = 8192;

class MeterPanel : public ::testing::Test {
protected:
    MeterPanel() {
        CAppState& app = *world.app;
        app.m_displayMode = kFftDisplay;  // the FFT display: grid and meters only
        app.m_dvmLevelCal = 3450.365;
        app.m_zeroDbuVolts = 0.774597;
        app.m_inputFramesPerBuffer = kBlock;
        app.m_dcLevel = 0;
        for (auto flag : {&CAppState::m_meterLevelInMv, &CAppState::m_meterLevelInDb,
                          &CAppState::m_meterCrestFactorRatio, &CAppState::m_meterCrestFactorInDb})
            app.*flag = 1;
        app.m_analyzerFftSize = kFftSize;
        world.Workbench().m_visible = 1;
        world.view.AttachWindow(&window);
    }
    ~MeterPanel() override { world.view.AttachWindow(nullptr); }

    // Draws one frame and returns the texts drawn at a value column or caption column.
    void Frame() {
        window.context.Clear();
        world.view.Invalidate();
        world.view.OnRenderTick();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& t : window.context.Texts()) texts.push_back(t.text);
        return texts;
    }
    int Count(const std::string& text) const {
        const auto texts = Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }

    viewtest::ViewWorld world;
    viewtest::FakeWindow window;
};

TEST_F(MeterPanel, SineOfZeroDbuReadsItsLevelPeakAndCrestFactor) {
    world.app->m_inputRunning = 1;
    const double amplitude = 0.774597 * std::sqrt(2.0) / 3.450365;
    world.host.frame.assign(kFftSize, 0.0);
    for (int b = 0; b < 8; ++b) {
        // Each new frame's newest block holds the next 8192 samples.
        for (int n = 0; n < kBlock; ++n)
            world.host.frame[7 * kBlock + n] = amplitude * std::sin(2 * M_PI * 1500 * (b * kBlock + n) / 48000.0);
        Frame();
    }
    EXPECT_NEAR(world.Workbench().m_rmsLevelMv, 774.597, 1e-3);
    EXPECT_EQ(Count("774.60"), 1) << testing::PrintToString(Texts());
    EXPECT_EQ(Count("0.0000"), 1);  // dBu rms
    EXPECT_EQ(Count("3.0103"), 2);  // dBu peak and crest factor in dB
    EXPECT_EQ(Count("1.4142"), 1);
    for (const char* caption : {"mV rms", "dBu peak", "dBu rms", "mV/mV", "dB"}) EXPECT_EQ(Count(caption), 1);
    // A repaint without a new frame measures nothing twice.
    world.host.frame.clear();
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_NEAR(world.Workbench().m_rmsLevelMv, 774.597, 1e-3);
}

TEST_F(MeterPanel, DcOffsetOfTenMillivolts) {
    world.app->m_inputRunning = 1;
    world.app->m_meterLevelInDc = 1;
    world.host.frame.assign(kFftSize, 0.0);
    world.view.m_dcSum = kFftSize * 10 / 3450.365;  // the pipeline's sum of a frame of 10 mV
    Frame();
    EXPECT_EQ(Count("10.000"), 1) << testing::PrintToString(Texts());
    EXPECT_EQ(Count("mVDC"), 1);
    EXPECT_NEAR(world.app->m_dcLevel, 10 / 3450.365, 1e-12);
}

TEST_F(MeterPanel, ValuesThatRoundToZeroHaveNoSignAndNoRecordShowsNoLevel) {
    // 774.5969 mV is -0.000001 dBu.
    world.Workbench().m_rmsLevelMv = world.Workbench().m_peakLevelMv = 774.5969;
    Frame();
    EXPECT_EQ(Count("0.0000"), 3) << testing::PrintToString(Texts());  // rms, peak, crest dB
    EXPECT_EQ(Count("-0.0000"), 0);

    world.Workbench().m_visible = 0;
    Frame();
    EXPECT_EQ(Count("-160.00"), 2) << testing::PrintToString(Texts());
    world.app->m_splMode = 1;
    Frame();
    EXPECT_EQ(Count("0.0000"), 5) << testing::PrintToString(Texts());  // SPL peak and average, mV, both crest factors
    EXPECT_EQ(Count("dB SPL avg"), 1);
}

TEST_F(MeterPanel, RowsAndColumnsFollowTheSwitches) {
    world.Workbench().m_rmsLevelMv = 12.5;
    world.Workbench().m_peakLevelMv = 25;
    world.app->m_meterLevelInMv = 0;
    world.app->m_meterCrestFactorRatio = 0;
    Frame();
    const auto* peak = window.context.FindText("dBu peak");
    const auto* crest = window.context.FindText("dB");
    ASSERT_TRUE(peak && crest);
    EXPECT_EQ(peak->logical.y, 0 + 16);  // row 1 without the mV level
    EXPECT_EQ(peak->logical.x, 45 + 105);
    EXPECT_EQ(crest->logical.y, 0 + 16);         // row 1 without the ratio
    EXPECT_EQ(crest->logical.x, 240 + 105 - 8);  // kx = 0.3 x 800

    world.app->m_meterLevelInMv = 1;
    Frame();
    EXPECT_EQ(Count("12.500"), 1);  // three decimals from 10 mV
    EXPECT_EQ(window.context.FindText("dBu rms")->logical.y, 62 + 16);

    // The oscilloscope's columns and its scale captions.
    world.app->m_displayMode = kScopeDisplay;
    world.app->m_showTimeVoltScales = 1;
    world.app->m_msPerDiv = 0.5;
    world.app->m_voltsPerDiv = 0.02;
    Frame();
    EXPECT_EQ(window.context.FindText("mV rms")->logical.x, 5 + 105);
    const auto* ms = window.context.FindText("0.5");
    const auto* volts = window.context.FindText("0.02");
    ASSERT_TRUE(ms && volts);
    EXPECT_EQ(ms->logical.x, 3);
    EXPECT_EQ(ms->logical.y, 600 - 15);
    EXPECT_EQ(volts->logical.x, 400 + 7);
}

TEST(MeterLevelBar, StandsAtTheLevelWithItsPeakMarkInTheRta) {
    // The RTA at 0..-100 dBu on 800 x 600: plot top 2, bottom 585, 5.83 pixels per dB.
    viewtest::ViewWorld world;
    world.app->m_meterLevelInDb = 1;
    world.Workbench().m_visible = 1;
    world.Workbench().m_rmsLevelMv = 77.4597;       // -20 dBu
    world.Workbench().m_peakLevelMv = 2 * 77.4597;  // crest factor 6.0206 dB
    RecordingDrawingContext dc;
    world.view.DrawFrame(dc);
    const auto& boxes = dc.Boxes();
    const auto bar = std::find_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.rect.left == 2; });
    ASSERT_NE(bar, boxes.end());
    EXPECT_EQ(bar->rect, (platform::DcRect{2, 118, 14, 585}));  // -20 dBu at trunc(2 + 116.6 + 0.3)
    int peakLines = 0;
    for (const auto& line : dc.Lines())
        if (line.from.x == 2 && line.to.x == 13 && (line.from.y == 83 || line.from.y == 84)) ++peakLines;
    EXPECT_EQ(peakLines, 2);  // -13.979 dBu at trunc(2 + 81.5 + 0.3) and the row below
}

}  // namespace
