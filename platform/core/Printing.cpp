/*
 * Runs the client's begin, per-page and end hooks over info's page range on one drawing context.
 */
#include "platform/core/Printing.h"

namespace platform {

void RunPrintJob(PrintClient& client, DrawingContext& dc, PrintInfo& info, const std::function<void()>& newPage) {
    client.OnBeginPrinting(dc, info);
    for (int page = info.minPage; page <= info.maxPage; ++page) {
        // Only between pages: none before the first page or after the last.
        if (page > info.minPage && newPage) newPage();
        info.currentPage = page;
        client.OnPrepareDC(dc, info);
        client.OnPrint(dc, info);
    }
    client.OnEndPrinting(dc, info);
}

}  // namespace platform
