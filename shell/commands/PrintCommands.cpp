// File > Print, Print Preview and Print Setup. The view prints (it is the
// print loop's client); the printer and its page settings live as long as
// the commands that use them.

#include <memory>

#include "platform/core/DocumentBase.h"
#include "platform/qt/Printer.h"
#include "shell/app/App.h"
#include "view/AppView.h"

using resources::Cmd;

namespace {

// The job's name, which the print dialog also offers as the PDF file's name.
std::string JobName(const CApp& app) { return app.Document() ? app.Document()->GetTitle() : app.ProgramName(); }

}  // namespace

void BindPrintCommands(CApp& app) {
    auto printer = std::make_shared<platform::Printer>();
    app.onCommand(app.Id(Cmd::FilePrintSetup), [printer] { printer->Setup(); });
    // Print and Print Preview are the view's commands.
    app.Hooks().createView = [makeView = app.Hooks().createView, printer](CApp& app, platform::FrameWindow& frame) {
        std::unique_ptr<platform::CommandTarget> target = makeView ? makeView(app, frame) : nullptr;
        if (auto* view = dynamic_cast<CAppView*>(target.get())) {
            view->onCommand(app.Id(Cmd::FilePrint), [&app, view, printer] { printer->Print(*view, JobName(app)); });
            view->onCommand(app.Id(Cmd::FilePrintPreview),
                            [&app, view, printer] { printer->Preview(*view, JobName(app)); });
        }
        return target;
    };
}
