/*
 * Drives the memory utility commands (average, difference, sum, shift and smoothing) through their
 * modal dialogs with a scripted user, then checks which template opened and what the document's
 * memories hold afterwards. Store fills a memory with -40 in every band and a chosen level at
 * kSlot, so a result at kSlot shows the arithmetic alone. RunWith installs a ScopedModalDriver
 * that records the dialog's template id in `opened` and hands the dialog to the test's lambda,
 * then runs the command. Memory reads the results back.
 */
#include "tests/shell/support/AppFixture.h"

#include "resources/MemoryUtilityDialogs.h"
#include "tests/support/QtUser.h"

#include <functional>

using platform::ModalDialog;
using resources::Cmd;

namespace {

// Index into m_level where each test plants its distinct level; every other band stays at the -40
// fill.
constexpr std::size_t kSlot = 69;  // a 1/3-octave band

class MemoryUtilityDialogs : public AppFixture {
protected:
    void SetUp() override {
        // ASSERT_TRUE in SetUp stops the test before its body if the program does not start; every
        // test then runs in the RTA display mode.
        ASSERT_TRUE(Start());
        App().m_displayMode = kRtaDisplay;
    }
    // Memory `m` with data, every level -40 and the test band at `level`.
    CDocRTA& Store(int m, double level) {
        // No bounds check here: `m` must be a valid memory index. The reference is returned so a
        // test can alter further bands, as the smoothing test does.
        CDocRTA& record = Doc().m_rta[static_cast<std::size_t>(m)];
        record.m_hasData = 1;
        record.m_level.fill(-40);
        record.m_level[kSlot] = level;
        return record;
    }
    CDocRTA& Memory(int m) { return Doc().m_rta[static_cast<std::size_t>(m)]; }
    // Runs the command with `user` acting on its dialog.
    void RunWith(Cmd cmd, std::function<void(ModalDialog&)> user) {
        // The driver captures by reference and overwrites `opened` each time a dialog comes up, so
        // after RunWith it holds the id of the last dialog shown; if none opens, it keeps its
        // earlier value.
        platform::ScopedModalDriver driver([&](ModalDialog& dialog) {
            opened = dialog.TemplateId();
            user(dialog);
        });
        // ASSERT_TRUE in this void helper returns from RunWith only; the calling test goes on to
        // its own checks.
        ASSERT_TRUE(Run(cmd));
    }

    int opened = 0;
};

void Click(ModalDialog& dialog, int id) { testsupport::click(dialog.qtControl(id)); }
void Type(ModalDialog& dialog, int id, const char* text) { testsupport::typeInto(dialog.qtControl(id), text); }

}  // namespace

TEST_F(MemoryUtilityDialogs, AverageOfTheTickedMemoriesGoesIntoTheChosenOne) {
    // Traced: memories 1 to 3 hold 60, 70 and 80 at kSlot; their average is 70, and the +5 dB
    // shift makes the expected 75.
    Store(1, 60);
    Store(2, 70);
    Store(3, 80);
    RunWith(Cmd::UtilityAverage, [](ModalDialog& d) {
        // Empty memories cannot be ticked; the first result and no shift are chosen.
        EXPECT_TRUE(d.isEnabled(resources::kAverageInputBoxes[2]));
        // Box index 2 is memory 3, which holds data; index 4 is memory 5, which is empty.
        EXPECT_FALSE(d.isEnabled(resources::kAverageInputBoxes[4]));
        EXPECT_TRUE(d.isChecked(resources::kAverageResultButtons[0]));
        EXPECT_TRUE(d.isChecked(resources::kAverageShiftButtons[0].id));
        // Ticks memories 1 to 3 (box indexes 0 to 2).
        for (int m = 0; m < 3; ++m) Click(d, resources::kAverageInputBoxes[m]);
        // Result button index 9 is memory 10, where the checks below look.
        Click(d, resources::kAverageResultButtons[9]);
        EXPECT_FALSE(d.isChecked(resources::kAverageResultButtons[0]));
        EXPECT_TRUE(d.isChecked(resources::kAverageResultButtons[9]));
        Click(d, 1196);  // +5 dB
        Click(d, platform::kIdOk);
    });
    // 171 is the average dialog's template id in the default build.
    EXPECT_EQ(opened, 171);
    EXPECT_DOUBLE_EQ(Memory(10).m_level[kSlot], 75.0);
    EXPECT_EQ(Memory(10).m_hasData, 1);
    EXPECT_EQ(Memory(10).m_visible, 1);

    // Cancel computes nothing (memory 2 would go into memory 1).
    RunWith(Cmd::UtilityAverage, [](ModalDialog& d) {
        Click(d, resources::kAverageInputBoxes[1]);
        Click(d, platform::kIdCancel);
    });
    // Memory 1 still holds its stored 60.
    EXPECT_DOUBLE_EQ(Memory(1).m_level[kSlot], 60.0);
}

TEST_F(MemoryUtilityDialogs, DifferenceAndSumTakeTheirThreeMemories) {
    Store(3, 80);
    // Traced: the difference 80 - 74.5 gives 5.5, and the sum 80 + 74.5 gives 154.5.
    Store(4, 74.5);
    // The defaults 1 and 2 are chosen even though they are empty: OK says so and closes.
    RunWith(Cmd::UtilityDifference, [](ModalDialog& d) {
        EXPECT_FALSE(d.isEnabled(resources::kFirstMemoryButtons[0]));
        EXPECT_TRUE(d.isChecked(resources::kFirstMemoryButtons[0]));
        EXPECT_TRUE(d.isChecked(resources::kSecondMemoryButtons[1]));
        EXPECT_TRUE(d.isChecked(resources::kCombineResultButtons[9]));
        EXPECT_TRUE(d.isEnabled(resources::kCombineResultButtons[0]));
        Click(d, platform::kIdOk);
    });
    // OK with the empty defaults ends with this message and no result.
    EXPECT_EQ(messages.lastText(), "Differencing cannot proceed");

    // Builds a user from 1-based memory numbers, turning each into its 0-based button index.
    const auto choose = [](int first, int second, int result) {
        return [=](ModalDialog& d) {
            Click(d, resources::kFirstMemoryButtons[first - 1]);
            Click(d, resources::kSecondMemoryButtons[second - 1]);
            Click(d, resources::kCombineResultButtons[result - 1]);
            Click(d, platform::kIdOk);
        };
    };
    RunWith(Cmd::UtilityDifference, choose(3, 4, 4));  // into the memory subtracted
    EXPECT_EQ(opened, 354);
    EXPECT_DOUBLE_EQ(Memory(4).m_level[kSlot], 5.5);
    // The difference has overwritten memory 4, so its 74.5 is stored again before the sum.
    Store(4, 74.5);
    RunWith(Cmd::UtilitySum, choose(3, 4, 12));
    EXPECT_EQ(opened, 353);
    EXPECT_DOUBLE_EQ(Memory(12).m_level[kSlot], 154.5);
}

TEST_F(MemoryUtilityDialogs, ShiftProposesTheLastShiftAndRefusesOneOutOfRange) {
    Store(1, 60);
    std::string proposed;
    RunWith(Cmd::UtilityShift, [&](ModalDialog& d) {
        proposed = d.text(resources::kShiftEdit);
        Type(d, resources::kShiftEdit, "-3.5");
        Click(d, platform::kIdOk);
    });
    EXPECT_EQ(opened, 352);
    EXPECT_EQ(proposed, "0");
    // The shift is added to every band: 60 becomes 56.5 and the -40 fill becomes -43.5.
    EXPECT_DOUBLE_EQ(Memory(1).m_level[kSlot], 56.5);
    EXPECT_DOUBLE_EQ(Memory(1).m_level[0], -43.5);

    RunWith(Cmd::UtilityShift, [&](ModalDialog& d) {
        proposed = d.text(resources::kShiftEdit);
        Type(d, resources::kShiftEdit, "250");
        Click(d, platform::kIdOk);  // refused: the dialog stays open
        Click(d, platform::kIdCancel);
    });
    // The second dialog proposes the shift that was last applied, kept in
    // App().m_lastCurveShiftDb.
    EXPECT_EQ(proposed, "-3.5");
    // Exactly one message so far: the first, accepted shift raised none.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.lastText(), "Please enter a number between -200 and 200.");
    // Neither the refused 250 nor the cancel changes the memory or the remembered shift.
    EXPECT_DOUBLE_EQ(Memory(1).m_level[kSlot], 56.5);
    EXPECT_DOUBLE_EQ(App().m_lastCurveShiftDb, -3.5);
}

TEST_F(MemoryUtilityDialogs, SmoothingTakesItsRangeAndShift) {
    CDocRTA& m = Store(2, 60);
    // Band 200 gets a 0 dB dip between -40 neighbours, so the smoothing shows at that band.
    m.m_level[200] = 0;  // a dip in the 1/6-octave block
    std::string proposed;
    RunWith(Cmd::UtilitySmooth, [&](ModalDialog& d) {
        proposed = d.text(resources::kSmoothRangeEdit);
        // Button index 1 chooses memory 2, the one stored above.
        Click(d, resources::kSmoothMemoryButtons[1]);
        Type(d, resources::kSmoothRangeEdit, ".333");
        Click(d, 1226);  // -5 dB
        Click(d, platform::kIdOk);
    });
    EXPECT_EQ(opened, 107);
    // The range box opens with this proposal before the test types .333.
    EXPECT_EQ(proposed, "0.167");
    EXPECT_DOUBLE_EQ(m.m_level[kSlot], 55.0);  // 1/3 octave is not narrower than .333
    // Traced: 0.499 × -80 is 0.499 × -40 for each of two neighbours, and 1.998 is 1 + 2 × 0.499;
    // that gives -19.98, and -5 dB makes about -24.98.
    EXPECT_NEAR(m.m_level[200], (0 + 0.499 * -80) / 1.998 - 5, 1e-9);
}

TEST_F(MemoryUtilityDialogs, TheTestSystemHasItsOwnTemplateNumbers) {
    // The fixture's SetUp has already started the default build, so it is ended before the Kelb
    // build starts.
    Exit();
    ASSERT_TRUE(Start(appstate::kKelbBuild));
    // In the Kelb build the difference, sum and shift dialogs have their own ids, while smoothing
    // and average keep 107 and 171.
    const std::pair<Cmd, int> templates[] = {{Cmd::UtilityDifference, 205},
                                             {Cmd::UtilitySum, 204},
                                             {Cmd::UtilityShift, 203},
                                             {Cmd::UtilitySmooth, 107},
                                             {Cmd::UtilityAverage, 171}};
    for (const auto& [cmd, number] : templates) {
        RunWith(cmd, [](ModalDialog& d) { Click(d, platform::kIdCancel); });
        EXPECT_EQ(opened, number);
    }
}
