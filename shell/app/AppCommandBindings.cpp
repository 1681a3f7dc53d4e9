#include "shell/app/AppCommandBindings.h"

#include "shell/app/App.h"

// Each feature of the shell binds its Commands (and fills its hooks) in a function of its
// own file; list it here, once.
void BindFileCommands(CApp& app);
void BindViewFeature(CApp& app);
void BindPrintCommands(CApp& app);
void BindMainFrame(CApp& app);
void BindMeasurementSequences(CApp& app);
void BindSequenceHolds(CApp& app);
void BindLoudspeakerProcedures(CApp& app);
void BindAudioCommands(CApp& app);
void BindCurveFileCommands(CApp& app);
void BindImpedanceDisplayCommands(CApp& app);
void BindCurveTextCommands(CApp& app);
void BindMeasurementNotes(CApp& app);
void BindMemoryUtilityCommands(CApp& app);
void BindAnalyzerOptionCommands(CApp& app);
void BindCalibrationCommands(CApp& app);
void BindDefaultRestoreCommands(CApp& app);
void BindDriverEditor(CApp& app);
void BindWorkbenchFiles(CApp& app);
void BindHelpTopics(CApp& app);

namespace shell {

void BindAppFeatures(CApp& app) {
    BindFileCommands(app);
    BindViewFeature(app);
    // Printing adds its commands to the view the view feature makes.
    BindPrintCommands(app);
    BindMainFrame(app);
    BindMeasurementSequences(app);
    BindSequenceHolds(app);
    BindLoudspeakerProcedures(app);
    BindAudioCommands(app);
    BindCurveFileCommands(app);
    BindImpedanceDisplayCommands(app);
    BindCurveTextCommands(app);
    BindMeasurementNotes(app);
    BindMemoryUtilityCommands(app);
    BindAnalyzerOptionCommands(app);
    BindCalibrationCommands(app);
    BindDefaultRestoreCommands(app);
    BindDriverEditor(app);
    BindWorkbenchFiles(app);
    BindHelpTopics(app);
}

}  // namespace shell
