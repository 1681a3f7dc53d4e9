// What the Workbench holds after the analyzer stopped is a measurement: the
// commands that choose the next measurement's FFT size (the resolution, the
// display mode, the default settings) leave its FFT size, rate and bin width
// as they were, and it draws all its bands at every resolution.

#include "tests/shell/support/AppFixture.h"

#include "tests/support/RecordingDrawingContext.h"
#include "view/ColorSchemes.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using platform::MsgAnswer;
using resources::Cmd;

namespace {

class StoppedMeasurement : public AppFixture {
protected:
    // White noise at 1/24 octave, 48 kHz and speed 80 Hz (an FFT of 16384),
    // until the pipeline has analysed it; then the analyzer stops.
    void MeasureNoise() {
        App().m_inputSampleRate = 48000;
        App().m_speedTradeoff = 2;
        ASSERT_TRUE(Run(Cmd::RtaResolution24));
        StartInput();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        std::vector<float> buffer(2 * static_cast<size_t>(App().m_inputFramesPerBuffer));
        CDocRTA& wb = Doc().m_rta[0];
        wb.m_binWidth = 0;
        for (int buffers = 0; buffers < 200 && wb.m_binWidth == 0; ++buffers) {
            for (float& sample : buffer) sample = noise(random);
            ASSERT_TRUE(fake->deliverInput(buffer.data(), buffer.size() / 2));
            App().Hooks().renderTick(App());
        }
        ASSERT_TRUE(Run(Cmd::StopAudioInput));
        ASSERT_EQ(App().m_inputRunning, 0);
    }

    // The right end of the Workbench's curve, drawn as a line through the
    // band centres, in Hz.
    double CurveEndHz() {
        App().m_barMode = 0;
        platform::RecordingDrawingContext screen;
        View().DrawFrame(screen);
        const platform::Rgb colour = view::kScreenColours[App().m_backgroundColor - 1].curves[0];
        int right = 0;
        for (const auto& line : screen.Lines())
            if (line.pen.color == colour) right = std::max({right, line.from.x, line.to.x});
        const CDocRTA& wb = Doc().m_rta[0];
        return std::pow(10.0, (right - wb.m_xOrigin) / wb.m_xScale);
    }
};

TEST_F(StoppedMeasurement, KeepsItsFftSizeRateAndBinWidthAndDrawsAllItsBandsAtEveryResolution) {
    ASSERT_TRUE(Start());
    MeasureNoise();
    if (HasFatalFailure()) return;
    const CDocRTA& wb = Doc().m_rta[0];
    ASSERT_EQ(wb.m_fftSize, 16384);
    ASSERT_EQ(wb.m_sampleRate, 48000);
    ASSERT_EQ(wb.m_binWidth, 48000.0 / 16384);

    const struct {
        const char* what;
        std::vector<Cmd> commands;
    } cases[] = {
        {"1/1 octave", {Cmd::RtaResolution1}},
        {"1/3 octave", {Cmd::RtaResolution3}},
        {"the FFT display and back", {Cmd::FftMode, Cmd::RtaMode}},
        {"the default settings", {Cmd::RestoreDefaultSettings}},
        {"1/24 octave again", {Cmd::RtaResolution24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (Cmd cmd : c.commands) {
            if (cmd == Cmd::RestoreDefaultSettings) messages.queueAnswer(MsgAnswer::Ok);
            ASSERT_TRUE(Run(cmd));
        }
        EXPECT_EQ(wb.m_fftSize, 16384);
        EXPECT_EQ(wb.m_sampleRate, 48000);
        EXPECT_EQ(wb.m_binWidth, 48000.0 / 16384);
        // The curve runs on to the band of 16 kHz and beyond.
        EXPECT_GT(CurveEndHz(), 16000) << App().m_barsPerOctave << " bands per octave";
    }
}

}  // namespace
