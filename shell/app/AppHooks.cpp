/*
 * Runs the render tick's stages and names the hooks left empty. Both renderTick and keepTicking
 * walk kTickStages through member pointers, so the stages keep that fixed order whatever order the
 * features were bound in.
 */
#include "shell/app/AppHooks.h"

#include <algorithm>
#include <utility>

namespace shell {

void AppHooks::renderTick(CApp& app) const {
    // Each stage's run is called without a check; an empty one would throw std::bad_function_call,
    // which Unwired lets start-up report first.
    for (TickStage AppHooks::*stage : kTickStages) (this->*stage).run(app);
}

std::vector<std::string_view> AppHooks::Unwired() const {
    // Tick stages are tested by their run only; their wantsAnotherTick may stay empty.
    const std::pair<bool, std::string_view> entries[] = {
        {bool(createDocument), "createDocument"},
        {bool(createMainFrame), "createMainFrame"},
        {bool(createView), "createView"},
        {bool(prepareWorkbench), "prepareWorkbench"},
        {bool(loadCalibrationFiles), "loadCalibrationFiles"},
        {bool(reloadCurveFiles), "reloadCurveFiles"},
        {bool(invalidateView), "invalidateView"},
        {bool(showSplash), "showSplash"},
        {bool(composeFirstFrame), "composeFirstFrame"},
        {bool(initAudioHardware), "initAudioHardware"},
        {bool(computeBufferSize), "computeBufferSize"},
        {bool(resetViewCounters), "resetViewCounters"},
        {bool(turnOnSplMode), "turnOnSplMode"},
        {bool(pollEngine.run), "pollEngine"},
        {bool(stepSequence.run), "stepSequence"},
        {bool(composeView.run), "composeView"},
        {bool(updateFrame.run), "updateFrame"},
        {bool(commandDone), "commandDone"},
        {bool(buildMeasurementNotes), "buildMeasurementNotes"},
        {bool(stopStreams), "stopStreams"},
        {bool(terminateAudio), "terminateAudio"},
        {bool(openWorkbenchFile), "openWorkbenchFile"},
    };
    std::vector<std::string_view> unwired;
    for (const auto& [wired, name] : entries)
        if (!wired) unwired.push_back(name);
    return unwired;
}

bool AppHooks::keepTicking(CApp& app) const {
    // One stage asking is enough: with pollEngine empty and stepSequence returning true, the
    // result is true, and any_of stops there.
    return std::ranges::any_of(kTickStages, [&](TickStage AppHooks::*stage) {
        const auto& wants = (this->*stage).wantsAnotherTick;
        // An empty predicate counts as not wanting another tick.
        return wants && wants(app);
    });
}

}  // namespace shell
