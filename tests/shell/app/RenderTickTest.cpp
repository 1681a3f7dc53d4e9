// The render tick's stages: every part fills in its own, and they run in one
// order whatever the order the parts were bound in.

#include "shell/app/AppHooks.h"
#include "tests/shell/support/AppSession.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using shell::AppHooks;

TEST(RenderTick, RunsEachPartsStageInTheirOrder) {
    AppSession session;
    session.run(appstate::kQuorvixBuild, {}, {}, [](CApp& app) {
        const std::pair<AppHooks::TickStage AppHooks::*, std::string> stages[] = {
            {&AppHooks::pollEngine, "engine poll"},
            {&AppHooks::stepSequence, "sequence"},
            {&AppHooks::composeView, "view"},
            {&AppHooks::updateFrame, "frame"},
        };
        std::vector<std::string> ran;
        std::vector<AppHooks::Step> parts;
        for (const auto& [stage, name] : stages) {
            AppHooks::Step& run = (app.Hooks().*stage).run;
            ASSERT_TRUE(run) << "nothing runs as the " << name << " stage";
            parts.push_back(run);
            run = [&ran, name, part = run](CApp& app) {
                ran.push_back(name);
                part(app);
            };
        }
        app.Hooks().renderTick(app);
        EXPECT_EQ(ran, (std::vector<std::string>{"engine poll", "sequence", "view", "frame"}));
        for (std::size_t i = 0; i < parts.size(); ++i)
            (app.Hooks().*stages[i].first).run = parts[i];  // `ran` ends here
    });
}

}  // namespace
