#pragma once
// The drawing context on a QPainter: the window and image backends
// all draw through it. Geometry is aliased; text is antialiased.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <optional>

#include "platform/core/DrawingContext.h"

namespace platform {

class PainterDrawingContext : public DrawingContext {
public:
    PainterDrawingContext() = default;
    ~PainterDrawingContext() override { EndPainting(); }

    // Drawing goes to this device from now on; null stops drawing.
    void SetTarget(QPaintDevice* device);
    // Finishes the drawing so far, so that the device may be read or copied.
    void EndPainting();

    // The Qt font for a font of this interface whose height is in device pixels.
    static QFont ToQFont(const Font& deviceFont);

protected:
    void PaintLine(DcPoint from, DcPoint to, const Pen& devicePen) override;
    void PaintRectangle(const DcRect& device, const Pen& devicePen, const Brush& brush) override;
    void PaintFill(const DcRect& device, Rgb color) override;
    void PaintText(DcPoint logical, DcPoint device, std::string_view text, const Font& deviceFont, Rgb color,
                   TextAlign align) override;
    DcSize MeasureText(std::string_view text, const Font& deviceFont) const override;
    TextMetrics MeasureFont(const Font& deviceFont) const override;
    void ClipChanged() override;

    QPainter* Painter();
    // Fills a rectangle with one colour (right and bottom outside); every
    // solid fill, hairline frame and straight hairline ends here.
    virtual void FillSpan(const DcRect& device, Rgb color);

private:
    // A plot draws many texts in one font: the Qt font and its metrics are
    // kept for the last font used.
    struct CachedFont {
        Font source;
        QFont font;
        QFontMetrics metrics;
        int ascent, descent;  // the cell the text is placed in
    };
    const CachedFont& FontFor(const Font& deviceFont) const;

    void ApplyClip(QPainter& painter) const;
    // Sets the painter's pen unless it is set already.
    void SetPen(QPainter& painter, const Pen& devicePen);

    QPaintDevice* m_target = nullptr;
    QPainter m_painter;
    std::optional<Pen> m_painterPen;  // the pen the painter holds now
    mutable std::optional<CachedFont> m_font;
};

}  // namespace platform
