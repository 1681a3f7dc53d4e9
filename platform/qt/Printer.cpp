/*
 * Keeps one QPrinter across jobs, made on first use, and fixes its page to 300 dpi with minimum
 * margins when it is made and after each accepted dialog. Print runs the job once the client's
 * preparation succeeds; Preview prepares once and redraws the job on each paint request. Each job
 * records the page size, then draws through a PrinterContext that supplies the new-page step.
 */
#include "platform/qt/Printer.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/qt/PrintedPage.h"
#include "platform/qt/QtText.h"

namespace platform {

namespace {

// The page as the printer has it now: 300 dpi, the smallest margins it can print with.
void FixPage(QPrinter& printer) {
    printer.setResolution(kPrinterDotsPerInch);
    printer.setFullPage(false);
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
}

void DescribePage(QPrinter& printer, PrintInfo& info) {
    info.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // With full-page off, width and height are the printable area in device pixels: a printable
    // area 8 inches wide at 300 dpi gives 2400.
    info.pageSize = {printer.width(), printer.height()};
}

void RunJob(PrintClient& client, QPrinter& printer, PrintInfo& info) {
    DescribePage(printer, info);
    PrinterContext dc(printer);
    RunPrintJob(client, dc, info, [&dc] { dc.NewPage(); });
}

}  // namespace

struct Printer::Impl {
    // Made at first use: a printer needs the application object.
    QPrinter& Get() {
        if (!printer) {
            printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            FixPage(*printer);
        }
        return *printer;
    }
    std::unique_ptr<QPrinter> printer;
};

Printer::Printer() : m_impl(std::make_unique<Impl>()) {}
Printer::~Printer() = default;

void Printer::Print(PrintClient& client, const std::string& documentName) {
    QPrinter& printer = m_impl->Get();
    printer.setDocName(qtString(documentName));
    PrintInfo info;
    // Stored for the client's preparation to call; it offers the job's page range as both the
    // limits and the selection, and false means the user cancelled.
    info.printDialog = [&printer](PrintInfo& job) {
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setMinMax(job.minPage, job.maxPage);
        dialog.setFromTo(job.minPage, job.maxPage);
        if (dialog.exec() != QDialog::Accepted) return false;
        // The dialog may have changed the resolution or margins, so the page is fixed again.
        FixPage(printer);
        return true;
    };
    if (!client.OnPreparePrinting(info)) return;
    RunJob(client, printer, info);
}

void Printer::Preview(PrintClient& client, const std::string& documentName) {
    QPrinter& printer = m_impl->Get();
    printer.setDocName(qtString(documentName));
    PrintInfo info;
    info.preview = true;
    if (!client.OnPreparePrinting(info)) return;
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    // Drawn again whenever the preview changes its page (orientation, paper),
    // and onto the printer when the user prints from the preview.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&client, &info](QPrinter* page) {
        // Each redraw starts from the prepared info, not from one that an earlier draw changed.
        PrintInfo job = info;
        RunJob(client, *page, job);
    });
    dialog.exec();
}

void Printer::Setup() {
    QPrinter& printer = m_impl->Get();
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() == QDialog::Accepted) FixPage(printer);
}

}  // namespace platform
