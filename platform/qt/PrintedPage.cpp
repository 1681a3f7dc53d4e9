/*
 * Draws onto a printer; a next page is requested only while a painter exists.
 */
#include "platform/qt/PrintedPage.h"

#include <QPrinter>

namespace platform {

PrinterContext::PrinterContext(QPrinter& printer) : m_printer(printer) { SetTarget(&printer); }

void PrinterContext::NewPage() {
    if (Painter()) m_printer.newPage();
}

}  // namespace platform
