// The radio buttons of the program's dialogs and bars as assistive tools see
// and work them: each is a radio button, and a press or toggle through the
// accessibility interface takes the choice as a click does: the others of
// its set go off and the choice is what the program keeps.

#include "tests/shell/support/AppFixture.h"

#include "resources/MemoryUtilityDialogs.h"
#include "tests/support/QtUser.h"

#include <functional>

using platform::ModalDialog;
using resources::Cmd;
using resources::Ctl;

namespace {

// Selects which accessibility action Take fires on a button.
enum class Way { Press, Toggle };

// Maps the Way to Qt's press or toggle action name and fires it through the accessibility
// interface, not through a mouse click.
void Take(QWidget* button, Way way) {
    testsupport::accessibleAction(button, way == Way::Press ? QAccessibleActionInterface::pressAction()
                                                            : QAccessibleActionInterface::toggleAction());
}

class RadioChoices : public AppFixture {
protected:
    // Settings are forgotten between Exit and Start, so a choice saved by one case does not carry
    // into the next build.
    void Restart(const appstate::EditionBuild& build) {
        Exit();
        ForgetSettings();
        ASSERT_TRUE(Start(build));
    }
    // Looks up the id in the Kelb edition's controls whatever build is running; the cases that use
    // it all start kKelbBuild.
    int KelbId(Ctl ctl) const { return resources::ControlId(resources::Edition::Kelb, ctl); }
    void StoreMemory(int m, double level) {
        CDocRTA& record = Doc().m_rta[static_cast<std::size_t>(m)];
        record.m_hasData = 1;
        // Every band gets the same level, so MemoryLevel can read band 0 alone.
        record.m_level.fill(level);
    }
    double MemoryLevel(int m) { return Doc().m_rta[static_cast<std::size_t>(m)].m_level[0]; }
};

TEST_F(RadioChoices, DialogsTakeTheChoiceOfAnAssistiveTool) {
    struct Case {
        const appstate::EditionBuild& build;
        const char* what;
        Cmd command;
        int chosen, wasOn;
        Way way;
        std::function<void()> before;
        std::function<bool()> took;
    };
    // Memories 1 and 3 both hold 60 and the remembered shift is 6, so OK shifts whichever memory
    // is chosen by 6 dB.
    const auto shiftBefore = [this] {
        StoreMemory(1, 60);
        StoreMemory(3, 60);
        App().m_lastCurveShiftDb = 6;
    };
    // Memory 3 at 66 with memory 1 still at 60 shows that the choice moved from memory 1 to memory
    // 3.
    const auto shiftTook = [this] { return MemoryLevel(3) == 66 && MemoryLevel(1) == 60; };
    const int memory1 = resources::kShiftMemoryButtons[0], memory3 = resources::kShiftMemoryButtons[2];
    // Each case names the button to choose, the one that must be on beforehand, the action to use,
    // the state to set first and the check after OK; the shift case runs on both builds, with the
    // toggle action in one and the press action in the other.
    const Case cases[] = {
        {appstate::kKelbBuild, "L(e) at 1 kHz", Cmd::Preferences, KelbId(Ctl::LeAt1kHz), KelbId(Ctl::LeAt10kHz),
         Way::Toggle, [this] { App().m_measureLeAt10kHz = 1; }, [this] { return App().m_measureLeAt10kHz == 0; }},
        {appstate::kKelbBuild, "SPL per 2.83 V", Cmd::Preferences, KelbId(Ctl::SplPer283V), KelbId(Ctl::SplPerWatt),
         Way::Press, [this] { App().m_spl283VMode = 0; }, [this] { return App().m_spl283VMode == 1; }},
        {appstate::kQuorvixBuild, "shift memory 3", Cmd::UtilityShift, memory3, memory1, Way::Toggle, shiftBefore,
         shiftTook},
        {appstate::kKelbBuild, "shift memory 3", Cmd::UtilityShift, memory3, memory1, Way::Press, shiftBefore,
         shiftTook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.build.programName << ": " << c.what);
        Restart(c.build);
        // Runs before the command so that the dialog opens with `wasOn` checked.
        c.before();
        platform::ScopedModalDriver driver([&](ModalDialog& d) {
            QWidget* button = d.qtControl(c.chosen);
            EXPECT_EQ(testsupport::accessibleRole(button), QAccessible::RadioButton);
            ASSERT_TRUE(d.isChecked(c.wasOn));
            Take(button, c.way);
            // Polls the event loop until the chosen button is checked, instead of requiring the
            // change at once.
            EXPECT_TRUE(processEventsUntil([&] { return d.isChecked(c.chosen); }));
            EXPECT_FALSE(d.isChecked(c.wasOn)) << "one choice at a time";
            testsupport::click(d.qtControl(platform::kIdOk));
        });
        // Run returns once the dialog has closed through OK; only then does `took` read the
        // program's state.
        ASSERT_TRUE(Run(c.command));
        EXPECT_TRUE(c.took());
    }
}

// The bars' radio buttons: the V(as) method, and the scope's trigger
// channel, whose buttons run commands.
TEST_F(RadioChoices, BarsTakeTheChoiceOfAnAssistiveTool) {
    struct Case {
        const appstate::EditionBuild& build;
        resources::Bar bar;
        std::function<int()> chosen, wasOn;  // ids, known once the edition runs
        std::function<void()> before;
        std::function<bool()> took;
    };
    // Parameters case: V(as) method 1 shows the test-box button on, and choosing added mass must
    // set both the bar's test method and the record's method to 2. Scope case: left channel 1
    // shows trigger-left on, and choosing trigger-right must set it to 0.
    const Case cases[] = {
        {appstate::kKelbBuild, resources::Bar::Parameters, [this] { return ControlId(Ctl::AddedMassMethod); },
         [this] { return ControlId(Ctl::TestBoxMethod); },
         [this] {
             Doc().m_z[0].m_vasMethod = 1;
             Frame().ShowParameters();
         },
         [this] { return App().m_parametersTestMethod == 2 && Doc().m_z[0].m_vasMethod == 2; }},
        {appstate::kQuorvixBuild, resources::Bar::Scope, [this] { return App().Id(Cmd::TriggerRight); },
         [this] { return App().Id(Cmd::TriggerLeft); }, [this] { App().m_triggerLeftChannel = 1; },
         [this] { return App().m_triggerLeftChannel == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build.programName);
        Restart(c.build);
        // Looked up after Restart, since each start builds new bars.
        platform::DialogBar& bar = BarOf(c.bar);
        c.before();
        // Refreshes the bar from the state `before` has just set, so `wasOn` is checked before the
        // action.
        bar.updateUi();
        ASSERT_TRUE(bar.isChecked(c.wasOn()));
        QWidget* button = bar.qtControl(c.chosen());
        EXPECT_EQ(testsupport::accessibleRole(button), QAccessible::RadioButton);
        Take(button, Way::Toggle);
        // Bars have no OK: the choice must reach the program state straight after the action.
        EXPECT_TRUE(c.took());
        EXPECT_TRUE(bar.isChecked(c.chosen()));
        EXPECT_FALSE(bar.isChecked(c.wasOn())) << "one choice at a time";
    }
}

}  // namespace
