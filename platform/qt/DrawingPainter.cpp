/*
 * Implements the drawing primitives on one QPainter that is begun lazily on the target device and
 * kept open until EndPainting or a new target. Solid one-pixel lines that run straight across or
 * down, and rectangles framed by such pens, become FillSpan calls; other shapes use the painter's
 * pen, which SetPen replaces only when the requested pen differs. Fonts are translated and
 * measured once per change of font, and text is placed with its cell's top at the given point.
 */
#include "platform/qt/DrawingPainter.h"

#include "platform/qt/QtText.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace platform {

namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QPen ToQPen(const Pen& devicePen) {
    QPen pen(ToQColor(devicePen.color));
    pen.setStyle(devicePen.style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    if (devicePen.width <= 1) {
        pen.setWidth(0);                 // cosmetic: exactly one pixel
        pen.setCapStyle(Qt::SquareCap);  // covers the last point given
    } else {
        pen.setWidth(devicePen.width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

// Four face names are drawn with three other families; any other face name goes to Qt unchanged.
QString FamilyFor(const std::string& face) {
    if (face == "Arial" || face == "Arial Black") return QStringLiteral("Liberation Sans");
    if (face == "Times New Roman") return QStringLiteral("Liberation Serif");
    if (face == "Courier New") return QStringLiteral("Liberation Mono");
    return QString::fromStdString(face);
}

// A face whose stand-in has other proportions: its own cell (ascent and
// descent per em) is kept, so that its text stands where it would and is as
// large within the cell; the glyphs come from the stand-in.
struct CellPerEm {
    double ascent, descent;
};
// Only this face gets a fixed cell; every other face takes its cell from Qt's metrics through
// CellRatio.
std::optional<CellPerEm> ForeignCell(const std::string& face) {
    if (face == "Arial Black") return CellPerEm{2254.0 / 2048, 634.0 / 2048};
    return std::nullopt;
}

// Pixel size whose cell (ascent + descent) is one pixel, per family, weight and slant.
// Drawing happens on the UI thread only, so the cache needs no lock.
double CellRatio(const QFont& font) {
    static std::map<std::tuple<QString, int, bool>, double> ratios;
    auto key = std::make_tuple(font.family(), static_cast<int>(font.weight()), font.italic());
    auto it = ratios.find(key);
    if (it != ratios.end()) return it->second;
    QFont probe = font;
    // Measured at 1000 pixels so rounding in the metrics hardly affects the ratio: ascent plus
    // descent of 1150 gives 1.15.
    probe.setPixelSize(1000);
    QFontMetricsF fm(probe);
    double ratio = (fm.ascent() + fm.descent()) / 1000.0;
    // The negated test also catches NaN; 1 keeps the division in ToQFont finite.
    if (!(ratio > 0)) ratio = 1.0;
    return ratios[key] = ratio;
}

}  // namespace

QFont PainterDrawingContext::ToQFont(const Font& deviceFont) {
    QFont font(FamilyFor(deviceFont.face));
    font.setStyleStrategy(QFont::PreferAntialias);
    if (deviceFont.face == "Arial Black")
        font.setWeight(QFont::Black);
    else
        font.setWeight(deviceFont.weight >= kFontBold ? QFont::Bold : QFont::Normal);
    font.setItalic(deviceFont.italic);
    const std::optional<CellPerEm> foreign = ForeignCell(deviceFont.face);
    const double ratio = foreign ? foreign->ascent + foreign->descent : CellRatio(font);
    // Pixel size is the wanted cell height over the ratio, rounded and at least 1: height 23 with
    // ratio 1.15 gives 20, and height 0 gives 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(deviceFont.height / ratio))));
    return font;
}

const PainterDrawingContext::CachedFont& PainterDrawingContext::FontFor(const Font& deviceFont) const {
    // Only the last font is kept, so alternating between two fonts rebuilds the entry on every
    // call.
    if (!m_font || m_font->source != deviceFont) {
        QFont font = ToQFont(deviceFont);
        QFontMetrics metrics(font);
        int ascent = metrics.ascent(), descent = metrics.descent();
        if (const std::optional<CellPerEm> foreign = ForeignCell(deviceFont.face)) {
            // The fixed cell scaled by the pixel size replaces Qt's ascent and descent, so
            // placement and measuring agree with ToQFont's sizing.
            ascent = static_cast<int>(std::lround(font.pixelSize() * foreign->ascent));
            descent = static_cast<int>(std::lround(font.pixelSize() * foreign->descent));
        }
        // m_font is mutable so the const measuring methods can fill it.
        m_font.emplace(CachedFont{deviceFont, font, metrics, ascent, descent});
    }
    return *m_font;
}

void PainterDrawingContext::SetTarget(QPaintDevice* device) {
    // The painter is ended on the old device before the target changes, so the next Painter call
    // begins on the new one.
    EndPainting();
    m_target = device;
}

void PainterDrawingContext::EndPainting() {
    if (m_painter.isActive()) m_painter.end();
}

void PainterDrawingContext::SetPen(QPainter& painter, const Pen& devicePen) {
    if (m_painterPen == devicePen) return;
    painter.setPen(ToQPen(devicePen));
    m_painterPen = devicePen;
}

QPainter* PainterDrawingContext::Painter() {
    if (!m_target) return nullptr;
    if (!m_painter.isActive()) {
        // If begin fails the callers get null and draw nothing.
        if (!m_painter.begin(m_target)) return nullptr;
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        // begin resets the painter's state, so the remembered pen no longer holds and the clip
        // must be applied again.
        m_painterPen.reset();
        ApplyClip(m_painter);
    }
    return &m_painter;
}

void PainterDrawingContext::ClipChanged() {
    // With no active painter the clip is applied when Painter next begins.
    if (m_painter.isActive()) ApplyClip(m_painter);
}

void PainterDrawingContext::ApplyClip(QPainter& painter) const {
    if (const std::optional<DcRect>& clip = DeviceClip())
        painter.setClipRect(clip->left, clip->top, clip->Width(), clip->Height());
    else
        painter.setClipping(false);
}

// One-pixel solid pens are the plots' everyday case: their horizontal and
// vertical lines and frames are filled spans, much faster than the rasteriser.
static bool IsHairline(const Pen& pen) { return pen.width <= 1 && pen.style == PenStyle::Solid; }

void PainterDrawingContext::PaintLine(DcPoint from, DcPoint to, const Pen& devicePen) {
    QPainter* p = Painter();
    if (!p) return;
    // A hairline from (5,3) to (2,3) fills the span {2, 3, 6, 4}, covering both end points, since
    // right and bottom lie outside.
    if (IsHairline(devicePen) && (from.x == to.x || from.y == to.y)) {
        FillSpan(
            {std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1},
            devicePen.color);
        return;
    }
    SetPen(*p, devicePen);
    if (from == to)
        p->drawPoint(from.x, from.y);
    else
        p->drawLine(from.x, from.y, to.x, to.y);
}

void PainterDrawingContext::PaintRectangle(const DcRect& r, const Pen& devicePen, const Brush& brush) {
    QPainter* p = Painter();
    if (!p) return;
    if (IsHairline(devicePen)) {
        const Rgb edge = devicePen.color;
        // For {0, 0, 10, 5} the inside is {1, 1, 9, 4} and the edges are one-pixel spans along
        // each side; at a width or height of 2 or less the edges alone cover it.
        if (r.Width() > 2 && r.Height() > 2) FillSpan({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, brush.color);
        FillSpan({r.left, r.top, r.right, r.top + 1}, edge);
        FillSpan({r.left, r.bottom - 1, r.right, r.bottom}, edge);
        FillSpan({r.left, r.top, r.left + 1, r.bottom}, edge);
        FillSpan({r.right - 1, r.top, r.right, r.bottom}, edge);
        return;
    }
    p->fillRect(r.left, r.top, r.Width(), r.Height(), ToQColor(brush.color));
    SetPen(*p, devicePen);
    p->setBrush(Qt::NoBrush);
    // The frame runs along the outermost pixels inside the rectangle.
    p->drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
}

void PainterDrawingContext::PaintFill(const DcRect& r, Rgb color) { FillSpan(r, color); }

void PainterDrawingContext::FillSpan(const DcRect& r, Rgb color) {
    if (QPainter* p = Painter()) p->fillRect(r.left, r.top, r.Width(), r.Height(), ToQColor(color));
}

void PainterDrawingContext::PaintText(DcPoint, DcPoint device, std::string_view text, const Font& deviceFont, Rgb color,
                                      TextAlign align) {
    QPainter* p = Painter();
    if (!p) return;
    const CachedFont& cached = FontFor(deviceFont);
    const QFontMetrics& fm = cached.metrics;
    QString s = qtString(text);
    int width = fm.horizontalAdvance(s);
    int x = device.x;
    // Right alignment treats x as the right end and Center as the middle, with integer halving: a
    // width of 41 moves x back by 20.
    if (align == TextAlign::Right)
        x -= width;
    else if (align == TextAlign::Center)
        x -= width / 2;
    p->setFont(cached.font);
    // A one-pixel pen, so that drawing many texts in one colour keeps the same pen and SetPen
    // skips.
    SetPen(*p, Pen{color, 1});
    // device.y is the top of the cell; the baseline lies ascent pixels below it.
    p->drawText(x, device.y + cached.ascent, s);
}

DcSize PainterDrawingContext::MeasureText(std::string_view text, const Font& deviceFont) const {
    const CachedFont& cached = FontFor(deviceFont);
    // The height is the cell's ascent plus descent, not Qt's line spacing.
    return {cached.metrics.horizontalAdvance(qtString(text)), cached.ascent + cached.descent};
}

TextMetrics PainterDrawingContext::MeasureFont(const Font& deviceFont) const {
    const CachedFont& cached = FontFor(deviceFont);
    return {cached.ascent + cached.descent, cached.ascent, cached.descent, cached.metrics.averageCharWidth()};
}

}  // namespace platform
