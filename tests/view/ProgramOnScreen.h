#pragma once
// Quorvix from end to end: the program on a private Xvfb display with a
// private JACK dummy server as its sound card, its settings written first,
// Alt+Space pressed, and a sine from a JACK client of the test fed into its
// left input once the stream is open. Screenshots are taken of the whole
// display; the view is found by the background colour of its scheme.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/DrawingContext.h"
#include "tests/support/TempDir.h"

namespace viewtest {

struct ViewOnScreen {
    int left = 0, top = 0, width = 0, height = 0;
};
// The view is the region painted in the scheme's background colour.
std::optional<ViewOnScreen> FindView(const QImage& shot, platform::Rgb background);

class ProgramOnScreen : public ::testing::Test {
protected:
    ProgramOnScreen();
    ~ProgramOnScreen() override;
    // Skips without a JACK server, the X tools or a free JACK server slot.
    void SetUp() override;

    // The sample rate of the private server (the feeder plays at it).
    int SampleRate() const;
    // Starts the program with the settings `settings(rate)`, presses Alt+Space
    // and feeds a sine of `hz` and `amplitude` (full scale 1) into the
    // stream's left input; fails the test when any step does not happen.
    void Launch(const std::function<std::string(int rate)>& settings, double hz, float amplitude);
    // Keeps the sine playing into the program's first input: a feeder the
    // server closed is replaced. True while it is connected.
    bool Feed();
    // Whether the feeder still plays, for messages.
    std::string FeederState() const;
    // A screenshot of the display; null when none could be taken.
    QImage Shot();
    // Keeps `shot` as $QUORVIX_ARTIFACTS/<name>.png.
    static void Keep(const QImage& shot, const std::string& name);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    double m_hz = 1000;
    float m_amplitude = 0.1f;
    int m_feederRestarts = 0;
    testsupport::TempDir m_dir;
};

}  // namespace viewtest
