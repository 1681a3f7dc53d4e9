/*
 * Tests CommandRouter, which walks its targets in the order given to setTargets and lets the first
 * target with a matching handler run a command or report its status. Targets register command and
 * update handlers either for single ids or for inclusive ranges of ids. A single-id handler is
 * found before a range that covers the same id. A command's update handler may sit in a different
 * target from its command handler. A hold predicate set on the router greys out chosen commands
 * and stops them from running. Status queries run update handlers only, never command handlers.
 */
#include "platform/core/Commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Only the distinct ids and the span 200..204 matter; 204 runs and 205 does not, so ranges include
// both ends.
constexpr CommandId kShared = 100;
constexpr CommandId kAppOnly = 101;
constexpr CommandId kNobody = 102;
constexpr CommandId kRangeFirst = 200;
constexpr CommandId kRangeLast = 204;

// Four targets in routing order, each logging what it ran.
class RouterTest : public ::testing::Test {
protected:
    // The null entry between view and frame checks that the router skips null targets and goes on
    // to the next one.
    RouterTest() { router.setTargets({&view, nullptr, &frame, &app}); }

    // Each handler keeps its own copy of the text and appends it to the shared log, so the log
    // records which target ran and in what order.
    CommandHandler logger(const std::string& entry) {
        return [this, entry] { log.push_back(entry); };
    }

    CommandTarget view, frame, app;
    CommandRouter router;
    std::vector<std::string> log;
};

TEST_F(RouterTest, FirstTargetWithAHandlerWins) {
    view.onCommand(kShared, logger("view"));
    app.onCommand(kShared, logger("app"));
    app.onCommand(kAppOnly, logger("app"));

    // View comes first in the routing order, so kShared runs view's handler and app's is never
    // reached; kNobody finds no handler and returns false.
    EXPECT_TRUE(router.execute(kShared));
    EXPECT_TRUE(router.execute(kAppOnly));
    EXPECT_FALSE(router.execute(kNobody));
    EXPECT_EQ(log, (std::vector<std::string>{"view", "app"}));
}

TEST_F(RouterTest, RangeHandlersGetTheIdAndSingleIdsComeFirst) {
    frame.onCommandRange(kRangeFirst, kRangeLast, [this](CommandId id) { log.push_back(std::to_string(id)); });
    frame.onCommand(kRangeFirst + 2, logger("single"));

    // 200 and 204 reach the range handler with their own id; 202 goes to the single-id handler
    // although it lies inside the range; 205 is outside the range, so nothing is logged for it.
    for (CommandId id : {kRangeFirst, kRangeFirst + 2, kRangeLast, kRangeLast + 1}) router.execute(id);
    EXPECT_EQ(log, (std::vector<std::string>{"200", "single", "204"}));
}

TEST_F(RouterTest, UpdateStatusFollowsTheHandlers) {
    app.onCommand(kAppOnly, logger("app"));
    app.onCommand(kShared, logger("app"));
    // The update handler may live in another target than the command.
    view.onUpdate(kShared, [](CmdUI& ui) {
        ui.enable(false);
        ui.setCheck(true);
        ui.setText("S&top Audio Input");
    });
    // Only id 201 is checked, so 201 reports check 1 and 204 reports 0.
    frame.onUpdateRange(kRangeFirst, kRangeLast, [](CmdUI& ui) { ui.setCheck(ui.id() == kRangeFirst + 1); });

    const CommandStatus nobody = router.status(kNobody);
    EXPECT_FALSE(nobody.hasUpdateHandler);
    EXPECT_FALSE(nobody.hasCommandHandler);
    // With no handler of either kind the command reads as disabled; at 429, a command handler
    // without an update handler reads as enabled.
    EXPECT_FALSE(nobody.enabled());  // nobody handles it: disabled, as menus show it

    const CommandStatus plain = router.status(kAppOnly);
    EXPECT_FALSE(plain.hasUpdateHandler);
    EXPECT_TRUE(plain.enabled());

    const CommandStatus shared = router.status(kShared);
    EXPECT_TRUE(shared.hasUpdateHandler);
    // The update handler's explicit enable(false) overrides the enabled state that the existing
    // command handler would give.
    EXPECT_FALSE(shared.enabled());
    EXPECT_EQ(shared.ui.check(), 1);
    EXPECT_EQ(shared.ui.text(), "S&top Audio Input");

    // An update handler that only checks leaves enable and text as they are.
    const CommandStatus ranged = router.status(kRangeFirst + 1);
    EXPECT_EQ(ranged.ui.check(), 1);
    // enable and text are optionals that stay empty unless a handler sets them, while check()
    // reads back as an int, 1 for checked.
    EXPECT_FALSE(ranged.ui.enabled().has_value());
    EXPECT_FALSE(ranged.ui.text().has_value());
    EXPECT_EQ(router.status(kRangeLast).ui.check(), 0);
    EXPECT_TRUE(log.empty());  // querying ran no command
}

TEST_F(RouterTest, ExecuteIfEnabledRefusesADisabledCommand) {
    bool enabled = false;
    app.onCommand(kShared, logger("run"));
    app.onUpdate(kShared, [&enabled](CmdUI& ui) { ui.enable(enabled); });
    app.onCommand(kAppOnly, logger("no update handler"));

    // The update handler runs first, and its enable(false) stops the command. A command with no
    // update handler runs, and an id with no handler at all returns false.
    EXPECT_FALSE(router.executeIfEnabled(kShared));
    enabled = true;
    EXPECT_TRUE(router.executeIfEnabled(kShared));
    EXPECT_TRUE(router.executeIfEnabled(kAppOnly));
    EXPECT_FALSE(router.executeIfEnabled(kNobody));
    EXPECT_EQ(log, (std::vector<std::string>{"run", "no update handler"}));
}

TEST_F(RouterTest, AHeldCommandIsGreyedWithItsCheckMarkAndDoesNotRun) {
    bool holding = true;
    // The predicate is called on each query, so changing holding later takes effect without
    // registering anything again.
    router.setHold([&holding](CommandId id) { return holding && id == kShared; });
    app.onCommand(kShared, logger("held"));
    app.onUpdate(kShared, [](CmdUI& ui) { ui.setCheck(true); });
    app.onCommand(kAppOnly, logger("free"));

    // A held command still runs its update handler, keeping its check mark, but it is reported
    // disabled and neither execute nor executeIfEnabled runs it.
    const CommandStatus held = router.status(kShared);
    EXPECT_FALSE(held.enabled());
    EXPECT_EQ(held.ui.check(), 1);
    EXPECT_FALSE(router.status(kNobody).enabled());
    EXPECT_FALSE(router.execute(kShared));
    EXPECT_FALSE(router.executeIfEnabled(kShared));
    EXPECT_TRUE(router.execute(kAppOnly));
    holding = false;
    EXPECT_TRUE(router.status(kShared).enabled());
    EXPECT_TRUE(router.execute(kShared));
    EXPECT_EQ(log, (std::vector<std::string>{"free", "held"}));
}

// A frame that passes what it does not handle itself on to a bar of its own.
class ForwardingFrame : public CommandTarget {
public:
    CommandTarget bar;
    // Each lookup tries the frame's own registration first and only then the bar's, because ||
    // stops at the first true; so the frame's handlers win over the bar's.
    bool hasCommandHandler(CommandId id) const override {
        return CommandTarget::hasCommandHandler(id) || bar.hasCommandHandler(id);
    }
    bool hasUpdateHandler(CommandId id) const override {
        return CommandTarget::hasUpdateHandler(id) || bar.hasUpdateHandler(id);
    }
    bool handleCommand(CommandId id) override { return CommandTarget::handleCommand(id) || bar.handleCommand(id); }
    bool handleUpdate(CmdUI& ui) override { return CommandTarget::handleUpdate(ui) || bar.handleUpdate(ui); }
};

TEST(CommandRouter, TargetsCanForwardToObjectsOfTheirOwn) {
    ForwardingFrame frame;
    CommandTarget app;
    int barRuns = 0, appRuns = 0;
    frame.bar.onCommand(kShared, [&] { ++barRuns; });
    app.onCommand(kShared, [&] { ++appRuns; });
    CommandRouter router;
    router.setTargets({&frame, &app});

    // The router sees the bar's handler through the frame, and since the frame comes first, app's
    // handler never runs.
    EXPECT_TRUE(router.status(kShared).hasCommandHandler);
    EXPECT_TRUE(router.execute(kShared));
    EXPECT_EQ(barRuns, 1);
    EXPECT_EQ(appRuns, 0);
}

}  // namespace
}  // namespace platform
