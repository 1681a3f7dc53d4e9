#pragma once
// Drawing contexts of a printed page: the printer's (or the print preview's)
// page, and an image of a page, which draws the same picture in pixels that
// tests can look at without a printer.

#include "platform/qt/DrawingPainter.h"
#include "platform/qt/ImageSurface.h"

class QPrinter;

namespace platform {

class PrinterContext : public PainterDrawingContext {
public:
    // Drawing starts the printer's job; it is finished when the context goes.
    explicit PrinterContext(QPrinter& printer);
    ~PrinterContext() override { EndPainting(); }

    bool IsPrinting() const override { return true; }
    void NewPage();

private:
    QPrinter& m_printer;
};

class PageImage : public ImageSurface {
public:
    using ImageSurface::ImageSurface;
    bool IsPrinting() const override { return true; }
};

}  // namespace platform
