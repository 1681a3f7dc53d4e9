// Both programs under a window manager that maximises every window as it appears: the
// content fills the maximised window to the screen's edges (no bare screen shows beside
// or below it), and the placement of the settings is kept for the next start. The
// screenshots are kept in $QUORVIX_ARTIFACTS.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/ProfileStore.h"
#include "tests/support/WaitFor.h"
#include "tests/view/ProgramOnScreen.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kPlacement = "[WndProperties]\n3_x=100\n3_y=150\n3_width=900\n3_height=700\n";

// Pixels of the screen's right column below the title bar and of its bottom row that
// show the bare screen (Xvfb's is black): none once the window covers the screen.
int BareScreenAtTheEdges(const QImage& shot) {
    int bare = 0;
    const auto isBare = [&](int x, int y) { return (shot.pixel(x, y) & 0xFFFFFF) == 0; };
    for (int y = 40; y < shot.height(); ++y) bare += isBare(shot.width() - 1, y);
    for (int x = 0; x < shot.width(); ++x) bare += isBare(x, shot.height() - 1);
    return bare;
}

class MaximisedEndToEnd : public viewtest::ProgramOnScreen {
protected:
    void SetUp() override {
        ProgramOnScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        UseOpenbox(testsupport::OpenboxRules::MaximiseEveryWindow);
    }

    void ExpectTheContentFillsTheScreen(const viewtest::Program& program) {
        Start(program, kPlacement);
        if (HasFatalFailure()) return;
        QImage shot;
        // Drawn some time after the window shows: until the edges are covered.
        testsupport::waitFor(
            [&] {
                shot = Shot();
                return !shot.isNull() && BareScreenAtTheEdges(shot) == 0;
            },
            20s, nullptr);
        Keep(shot, std::string(program.name) + "-maximised");
        ASSERT_FALSE(shot.isNull()) << "no screenshot";
        EXPECT_EQ(BareScreenAtTheEdges(shot), 0) << "the content does not reach the screen's edges";
        const auto settings = platform::ProfileStore::fromText(EndProgram(program));
        const std::pair<const char*, std::uint32_t> kept[] = {
            {"3_x", 100}, {"3_y", 150}, {"3_width", 900}, {"3_height", 700}};
        for (const auto& [key, value] : kept) EXPECT_EQ(settings.readUInt("WndProperties", key), value) << key;
    }
};

TEST_F(MaximisedEndToEnd, QuorvixFillsTheWindowAndKeepsItsPlacement) {
    ExpectTheContentFillsTheScreen(viewtest::kQuorvix);
}

TEST_F(MaximisedEndToEnd, KelbFillsTheWindowAndKeepsItsPlacement) { ExpectTheContentFillsTheScreen(viewtest::kKelb); }

}  // namespace
