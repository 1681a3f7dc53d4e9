// The text export and import commands of the File menu: RTA data in the
// analyzer, impedance data (with the CLIO layout) in the test system.

#include "memories/AppDoc.h"
#include "memories/CurveExport.h"
#include "memories/CurveImport.h"
#include "shell/App.h"

void BindCurveTextCommands(CApp& app) {
    using resources::Cmd;
    const std::pair<Cmd, void (*)(CAppDoc&)> commands[] = {
        {Cmd::ExportRtaData, memories::ExportRtaData},
        {Cmd::ImportRtaData, [](CAppDoc& doc) { memories::ImportRtaData(doc); }},
        {Cmd::ExportImpedanceData, memories::ExportImpedanceData},
        {Cmd::ExportImpedanceDataClio, memories::ExportImpedanceDataClio},
        {Cmd::ImportImpedanceData, [](CAppDoc& doc) { memories::ImportImpedanceData(doc); }},
    };
    for (const auto& [cmd, run] : commands) {
        app.onCommand(app.Id(cmd), [&app, run] {
            if (auto* doc = dynamic_cast<CAppDoc*>(app.Document())) run(*doc);
        });
    }
    app.onUpdate(app.Id(Cmd::ExportRtaData),
                 [&app](platform::CmdUI& ui) { ui.enable(!app.m_inputRunning && app.m_displayMode == kRtaDisplay); });
}
