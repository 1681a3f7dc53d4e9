// The text export and import commands of the File menu: RTA data in the
// analyzer, impedance data (with the CLIO layout) in the test system.

#include "memories/AppDoc.h"
#include "memories/CurveExport.h"
#include "memories/CurveImport.h"
#include "shell/app/App.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "shell/sequences/MeasurementSequences.h"

void BindCurveTextCommands(CApp& app) {
    using resources::Cmd;
    const std::pair<Cmd, void (*)(CApp&, CAppDoc&)> commands[] = {
        {Cmd::ExportRtaData, [](CApp&, CAppDoc& doc) { memories::ExportRtaData(doc); }},
        {Cmd::ImportRtaData,
         [](CApp&, CAppDoc& doc) {
             doc.RunEdit(memories::ProjectParts::Workbench(), [&] { memories::ImportRtaData(doc); });
         }},
        {Cmd::ExportImpedanceData, [](CApp&, CAppDoc& doc) { memories::ExportImpedanceData(doc); }},
        {Cmd::ExportImpedanceDataClio, [](CApp&, CAppDoc& doc) { memories::ExportImpedanceDataClio(doc); }},
        // An imported curve gives the driver's free-air parameters, as a measured one does.
        {Cmd::ImportImpedanceData,
         [](CApp& app, CAppDoc& doc) {
             doc.RunEdit(memories::ProjectParts::Workbench(), [&] {
                 if (memories::ImportImpedanceData(doc)) shell::ProceduresOf(app).FinishFreeAirMeasurement();
             });
         }},
    };
    for (const auto& [cmd, run] : commands) {
        app.onCommand(app.Id(cmd), [&app, run] {
            if (auto* doc = dynamic_cast<CAppDoc*>(app.Document())) run(app, *doc);
        });
    }
    app.onUpdate(app.Id(Cmd::ExportRtaData),
                 [&app](platform::CmdUI& ui) { ui.enable(!app.m_inputRunning && app.m_displayMode == kRtaDisplay); });
    // A running measurement would overwrite an imported curve, and its own end
    // (a calibration's above all) must not take the imported one for its result.
    for (const Cmd import : {Cmd::ImportRtaData, Cmd::ImportImpedanceData})
        app.onUpdate(app.Id(import), [&app](platform::CmdUI& ui) {
            ui.enable(!app.m_measurementRunning && !shell::SequencesOf(app).Runner().Running());
        });
}
