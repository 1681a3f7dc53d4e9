#pragma once
// The print loop a view takes part in, without naming the toolkit.
//
// A print job runs, in this order: OnPreparePrinting (which shows the print
// dialog through PrintInfo::DoPreparePrinting and may cancel the job), then
// on the printer's drawing context OnBeginPrinting, for each page OnPrepareDC
// and OnPrint, and last OnEndPrinting. Print preview runs the same calls on a
// preview page, without the dialog, each time the preview draws the page.
// platform/qt's Printer runs the loop on a real printer or PDF file; tests
// run it on an image of a page (RunPrintJob).

#include <functional>

#include "platform/core/DrawingContext.h"

namespace platform {

struct PrintInfo {
    int minPage = 1, maxPage = 1;
    int currentPage = 1;
    bool preview = false;
    // The printer's, from OnBeginPrinting on: its orientation and its printable
    // area in device pixels (the page's width and height as the printer sees it).
    bool landscape = false;
    DcSize pageSize;
    // The print dialog; false when the user cancelled.
    std::function<bool(PrintInfo&)> printDialog;

    // Shows the print dialog when there is one (never in preview); false when the user cancelled.
    bool DoPreparePrinting() { return !printDialog || printDialog(*this); }
};

class PrintClient {
public:
    virtual ~PrintClient() = default;
    // Sets the page range and calls info.DoPreparePrinting(); false ends the job.
    virtual bool OnPreparePrinting(PrintInfo& info) = 0;
    virtual void OnBeginPrinting(DrawingContext& dc, PrintInfo& info) {}
    // Sets the page's mapping.
    virtual void OnPrepareDC(DrawingContext& dc, PrintInfo& info) {}
    virtual void OnPrint(DrawingContext& dc, PrintInfo& info) = 0;
    virtual void OnEndPrinting(DrawingContext& dc, PrintInfo& info) {}
};

// Everything of a job after the dialog, on a printing context: begin, each
// page of the range (newPage runs between two pages), end.
void RunPrintJob(PrintClient& client, DrawingContext& dc, PrintInfo& info, const std::function<void()>& newPage = {});

}  // namespace platform
