#include "shell/app/AppHooks.h"

#include <algorithm>

namespace shell {

void AppHooks::renderTick(CApp& app) const {
    for (TickStage AppHooks::*stage : kTickStages)
        if (const Step& run = (this->*stage).run) run(app);
}

bool AppHooks::keepTicking(CApp& app) const {
    return std::ranges::any_of(kTickStages, [&](TickStage AppHooks::*stage) {
        const auto& wants = (this->*stage).wantsAnotherTick;
        return wants && wants(app);
    });
}

}  // namespace shell
