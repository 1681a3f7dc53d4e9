/*
 * Implements the drawing model on top of a backend: selections and the mapping live here, and
 * every drawing call is mapped to device pixels and passed to a PaintLine, PaintRectangle,
 * PaintFill or PaintText override unless painting is held. Measurements run the other way: text is
 * measured by the backend in a font sized in device pixels, then converted back to logical units.
 * Text boxes are built in layers. BreakLine splits off one line, DrawTextLine draws it with tabs
 * expanded, and DrawText loops over both. The clip is kept in device pixels, and each new clip is
 * intersected with the one before.
 */
#include "platform/core/DrawingContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Gives -1, 0 or 1 by the sign of v.
int Sign(int v) { return (v > 0) - (v < 0); }

// Orders the corners so that left <= right and top <= bottom; a negative extent in the mapping can
// swap them.
DcRect Normalised(DcPoint a, DcPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The length in bytes of the longest start of `word` that `fits`, cut
// between characters, never inside one's UTF-8 bytes; one character at least,
// so that a box narrower than a character still takes the text line by line.
template <class Fits>
size_t FittingPrefix(std::string_view word, Fits fits) {
    // A byte whose top two bits are 10 continues a UTF-8 character, so i is an end only where the
    // next byte starts a new one: for "a" followed by a two-byte character, ends is {1, 3}.
    std::vector<size_t> ends;  // the end of each character
    for (size_t i = 1; i <= word.size(); ++i)
        if (i == word.size() || (static_cast<unsigned char>(word[i]) & 0xC0) != 0x80) ends.push_back(i);
    // Widths grow with the length: the first end that no longer fits, less one.
    const auto tooWide =
        std::partition_point(ends.begin() + 1, ends.end(), [&](size_t end) { return fits(word.substr(0, end)); });
    // The search starts at the second end, so the first character is kept even when it does not
    // fit.
    return *(tooWide - 1);
}

}  // namespace

Pen DrawingContext::SelectPen(const Pen& pen) { return std::exchange(m_pen, pen); }
Brush DrawingContext::SelectBrush(const Brush& brush) { return std::exchange(m_brush, brush); }
Font DrawingContext::SelectFont(const Font& font) { return std::exchange(m_font, font); }
Rgb DrawingContext::SetTextColor(Rgb color) { return std::exchange(m_textColor, color); }
TextAlign DrawingContext::SetTextAlign(TextAlign align) { return std::exchange(m_align, align); }

// A window extent of 0 would divide by zero: such a mapping is treated as 1:1.
double DrawingContext::ScaleX() const {
    // In the text mode the extents are ignored; only the origins shift points.
    if (m_mapMode == MapMode::Text || m_windowExt.cx == 0) return 1.0;
    // For example, a viewport extent of 200 over a window extent of 100 gives 2.0; opposite signs
    // give a negative scale, which flips that axis.
    return static_cast<double>(m_viewportExt.cx) / m_windowExt.cx;
}

double DrawingContext::ScaleY() const {
    if (m_mapMode == MapMode::Text || m_windowExt.cy == 0) return 1.0;
    return static_cast<double>(m_viewportExt.cy) / m_windowExt.cy;
}

DcPoint DrawingContext::LogicalToDevice(DcPoint p) const {
    // Subtracts the window origin, scales, rounds, then adds the viewport origin: with window
    // origin 10, scale 2 and viewport origin 5, x = 15 maps to 5 * 2 + 5 = 15.
    return {static_cast<int>(std::lround((p.x - m_windowOrg.x) * ScaleX())) + m_viewportOrg.x,
            static_cast<int>(std::lround((p.y - m_windowOrg.y) * ScaleY())) + m_viewportOrg.y};
}

DcPoint DrawingContext::DeviceToLogical(DcPoint p) const {
    double sx = ScaleX(), sy = ScaleY();
    // A viewport extent of 0 makes the scale 0, so the division uses 1 instead; rounding means a
    // round trip can be off by one unit.
    return {static_cast<int>(std::lround((p.x - m_viewportOrg.x) / (sx == 0 ? 1.0 : sx))) + m_windowOrg.x,
            static_cast<int>(std::lround((p.y - m_viewportOrg.y) / (sy == 0 ? 1.0 : sy))) + m_windowOrg.y};
}

Font DrawingContext::DeviceFont() const {
    Font f = m_font;
    // Only the vertical scale sizes text, and abs keeps the height positive on a flipped axis. A
    // height of 12 at scale 0.5 gives 6; at 0.01 it rounds to 0 and is raised to 1.
    f.height = std::max(1, static_cast<int>(std::lround(std::abs(m_font.height * ScaleY()))));
    return f;
}

Pen DrawingContext::DevicePen() const {
    Pen p = m_pen;
    // A width of 0 or less is one device pixel whatever the mapping; any other width follows the
    // horizontal scale and is at least 1.
    p.width = m_pen.width <= 0 ? 1 : std::max(1, static_cast<int>(std::lround(std::abs(m_pen.width * ScaleX()))));
    return p;
}

int DrawingContext::ToLogicalWidth(int device) const {
    double s = std::abs(ScaleX());
    // abs keeps measured widths positive on a flipped axis; a zero scale leaves the value in
    // device units.
    return s == 0 ? device : static_cast<int>(std::lround(device / s));
}

int DrawingContext::ToLogicalHeight(int device) const {
    double s = std::abs(ScaleY());
    return s == 0 ? device : static_cast<int>(std::lround(device / s));
}

void DrawingContext::LineTo(int x, int y) {
    DcPoint from = LogicalToDevice(m_position);
    DcPoint to = LogicalToDevice({x, y});
    // The position moves even when nothing is painted, so the next LineTo starts here.
    m_position = {x, y};
    if (from == to || m_paintingHeld) return;
    // Step back one pixel along the longer axis, so that consecutive segments
    // of a polyline never draw their shared point twice (in doubles: a line
    // to a far-off point is longer than a product of ints can hold).
    int dx = to.x - from.x, dy = to.y - from.y;
    DcPoint last;
    if (std::abs(dx) >= std::abs(dy)) {
        int n = std::abs(dx);
        // The minor axis is interpolated at step n - 1 of n: from (0,0) to (4,2) the last pixel is
        // (3, 2). With n = 1 the factor is 0 and only the start pixel is painted.
        last = {to.x - Sign(dx), from.y + static_cast<int>(std::lround(dy * ((n - 1) / static_cast<double>(n))))};
    } else {
        int n = std::abs(dy);
        last = {from.x + static_cast<int>(std::lround(dx * ((n - 1) / static_cast<double>(n)))), to.y - Sign(dy)};
    }
    PaintLine(from, last, DevicePen());
}

void DrawingContext::Rectangle(int left, int top, int right, int bottom) {
    DcRect device = Normalised(LogicalToDevice({left, top}), LogicalToDevice({right, bottom}));
    // A rectangle that maps to zero width or height paints nothing, not even its frame.
    if (device.Width() <= 0 || device.Height() <= 0 || m_paintingHeld) return;
    PaintRectangle(device, DevicePen(), m_brush);
}

void DrawingContext::FillRect(const DcRect& rect, const Brush& brush) {
    DcRect device = Normalised(LogicalToDevice({rect.left, rect.top}), LogicalToDevice({rect.right, rect.bottom}));
    if (device.Width() <= 0 || device.Height() <= 0 || m_paintingHeld) return;
    PaintFill(device, brush.color);
}

void DrawingContext::TextOut(int x, int y, std::string_view text) {
    if (text.empty() || m_paintingHeld) return;
    // The position is mapped but the text is not scaled; the backend gets both points and a font
    // sized in device pixels.
    PaintText({x, y}, LogicalToDevice({x, y}), text, DeviceFont(), m_textColor, m_align);
}

DcSize DrawingContext::GetTextExtent(std::string_view text) const {
    // Measured in the device font, then scaled back: at scale 2 a 12-unit font is measured at 24
    // pixels, and 100 pixels of width come back as 50 units.
    DcSize device = MeasureText(text, DeviceFont());
    return {ToLogicalWidth(device.cx), ToLogicalHeight(device.cy)};
}

TextMetrics DrawingContext::GetTextMetrics() const {
    TextMetrics device = MeasureFont(DeviceFont());
    // Heights are converted by the vertical scale and the average character width by the
    // horizontal one.
    return {ToLogicalHeight(device.height), ToLogicalHeight(device.ascent), ToLogicalHeight(device.descent),
            ToLogicalWidth(device.averageCharWidth)};
}

int DrawingContext::TabStop(const TextBoxFormat& format) const {
    // Kept at least 1 because LineWidth and DrawTextLine divide by it.
    return format.tabStop > 0 ? format.tabStop : std::max(1, 8 * GetTextMetrics().averageCharWidth);
}

int DrawingContext::LineWidth(std::string_view line, const TextBoxFormat& format) const {
    // Other alignments draw the line in one piece, so tabs are measured as the backend measures
    // them.
    if (format.align != TextAlign::Left) return GetTextExtent(line).cx;
    const int tab = TabStop(format);
    int x = 0;
    size_t start = 0;
    for (size_t t; (t = line.find('\t', start)) != std::string_view::npos; start = t + 1)
        x = ((x + GetTextExtent(line.substr(start, t - start)).cx) / tab + 1) * tab;
    return x + GetTextExtent(line.substr(start)).cx;
}

TextLine DrawingContext::BreakLine(std::string_view text, int width, const TextBoxFormat& format) const {
    // Only the first line is handled; a trailing "\r" of a "\r\n" end is cut off below. "a\n"
    // gives "a", an empty rest and last false, so the empty line after it is still drawn.
    const size_t end = text.find('\n');
    const bool lastParagraph = end == std::string_view::npos;
    const std::string_view next = lastParagraph ? std::string_view{} : text.substr(end + 1);
    std::string_view paragraph = text.substr(0, end);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    // An empty line fits any box, however narrow.
    if (!format.wordBreak || paragraph.empty() || LineWidth(paragraph, format) <= width)
        return {paragraph, next, lastParagraph};

    // Greedy breaking between words; a word wider than the box (a long
    // path) is broken between characters at the box's right side.
    size_t fits = 0;
    for (size_t i = 1; i <= paragraph.size(); ++i) {
        // A word ends where a non-blank is followed by a blank or by the paragraph's end.
        const bool wordEnd = (i == paragraph.size() || paragraph[i] == ' ') && paragraph[i - 1] != ' ';
        if (!wordEnd) continue;
        // Widths grow with the prefix, so the first word end that is too wide stops the search.
        if (LineWidth(paragraph.substr(0, i), format) > width) break;
        fits = i;
    }
    // fits is 0 only when the first word alone is wider than the box.
    if (fits == 0) {
        // The first word runs to the next blank or to the paragraph's end.
        const std::string_view word = paragraph.substr(0, std::min(paragraph.find(' ', 1), paragraph.size()));
        fits = FittingPrefix(word, [&](std::string_view part) { return LineWidth(part, format) <= width; });
    }
    // The blanks at a break belong to no line.
    const size_t restStart = paragraph.find_first_not_of(' ', fits);
    // When only blanks follow the break, no extra line is made, and the rest and the last flag are
    // those of the whole paragraph.
    if (restStart == std::string_view::npos) return {paragraph.substr(0, fits), next, lastParagraph};
    // restStart indexes paragraph, which starts at text's start, so the rest still holds this
    // paragraph's remaining words, its line end and the lines after it.
    return {paragraph.substr(0, fits), text.substr(restStart), false};
}

void DrawingContext::DrawTextLine(std::string_view line, const DcRect& box, const TextBoxFormat& format) {
    // The box's alignment is used for this line only; the previous one is restored at the end.
    const TextAlign saved = SetTextAlign(format.align);
    if (format.align != TextAlign::Left) {
        // The reference point is the right edge, or the middle of the box; tabs are not expanded
        // here.
        TextOut(format.align == TextAlign::Right ? box.right : (box.left + box.right) / 2, box.top, line);
    } else {
        const int tab = TabStop(format);
        int x = 0;
        size_t start = 0;
        for (size_t t; (t = line.find('\t', start)) != std::string_view::npos; start = t + 1) {
            const std::string_view piece = line.substr(start, t - start);
            // Empty pieces, such as those between two tabs, paint nothing because TextOut ignores
            // empty text.
            TextOut(box.left + x, box.top, piece);
            x = ((x + GetTextExtent(piece).cx) / tab + 1) * tab;
        }
        TextOut(box.left + x, box.top, line.substr(start));
    }
    SetTextAlign(saved);
}

int DrawingContext::DrawText(std::string_view text, const DcRect& box, const TextBoxFormat& format) {
    // Every line is one cell height tall.
    const int lineHeight = GetTextMetrics().height;
    int y = box.top;
    // The loop starts with last false, so even empty text makes one line and returns one line
    // height.
    for (TextLine line{{}, text, false}; !line.last; y += lineHeight) {
        line = BreakLine(line.rest, box.Width(), format);
        // A clipped line is not drawn but y still advances, so the result counts every line.
        if (!format.clip || y + lineHeight <= box.bottom)
            DrawTextLine(line.text, {box.left, y, box.right, y + lineHeight}, format);
    }
    return y - box.top;
}

std::string DrawingContext::CutWithEllipsis(std::string_view line, int width, const TextBoxFormat& format) const {
    // Blanks before the cut would stand between the text and the mark.
    const auto marked = [](std::string_view start) {
        // When start is all blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, leaving
        // the mark alone.
        return std::string(start.substr(0, start.find_last_not_of(' ') + 1)) + std::string(kEllipsis);
    };
    if (line.empty()) return std::string(kEllipsis);
    // Each candidate start is measured with the mark appended, so the mark is added even when the
    // whole line fits with it.
    const std::string cut = marked(line.substr(
        0, FittingPrefix(line, [&](std::string_view start) { return LineWidth(marked(start), format) <= width; })));
    // FittingPrefix keeps one character even where none fits.
    return LineWidth(cut, format) <= width ? cut : std::string(kEllipsis);
}

std::optional<DcRect> DrawingContext::ClipTo(const DcRect& logical) {
    DcRect device =
        Normalised(LogicalToDevice({logical.left, logical.top}), LogicalToDevice({logical.right, logical.bottom}));
    // The new clip is intersected with the current one, so it never reaches outside it.
    if (m_clip)
        device = {std::max(device.left, m_clip->left), std::max(device.top, m_clip->top),
                  std::min(device.right, m_clip->right), std::min(device.bottom, m_clip->bottom)};
    // An empty clip lets nothing through; it is kept in order for the backends.
    device.right = std::max(device.right, device.left);
    device.bottom = std::max(device.bottom, device.top);
    return SetDeviceClip(device);
}

std::optional<DcRect> DrawingContext::SetDeviceClip(const std::optional<DcRect>& device) {
    std::optional<DcRect> before = std::exchange(m_clip, device);
    // The backend is told only when the clip really differs, so restoring an unchanged clip costs
    // nothing.
    if (before != m_clip) ClipChanged();
    return before;
}

// Returning the previous state lets nested holds, as in PaintingHeld, restore it.
bool DrawingContext::HoldPainting(bool hold) { return std::exchange(m_paintingHeld, hold); }

}  // namespace platform
