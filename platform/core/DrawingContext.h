#pragma once
// The drawing context every picture of the program is drawn through.
//
// It keeps the model the plots are written against: a selected pen (solid or
// dotted; width 0 is one device pixel), a selected solid brush, a selected
// font given by its cell height, a text colour, text alignment with the
// reference point at the top of the text cell, MoveTo/LineTo that leave out
// the end pixel, rectangles that fill the inside with the brush and frame it
// with the pen, and a mapping from logical to device units made of window and
// viewport origins and extents. Text stays upright and unstretched whatever
// the mapping: its position is mapped, its height scales with the vertical
// extents only. Geometry is aliased. Text is drawn on a transparent background.
//
// The base class holds that state and does the mapping; a backend only puts
// device pixels somewhere: a window, an image, a printer page, or a list of
// what was drawn (RecordingDrawingContext).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Rgb&) const = default;
};

struct DcPoint {
    int x = 0, y = 0;
    constexpr bool operator==(const DcPoint&) const = default;
};

// Right and bottom are outside, as everywhere in this interface.
struct DcRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool operator==(const DcRect&) const = default;
};

enum class PenStyle { Solid, Dotted };

// Width in logical units; 0 draws one device pixel wide whatever the mapping.
struct Pen {
    Rgb color;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    constexpr bool operator==(const Pen&) const = default;
};

struct Brush {
    Rgb color;
    constexpr bool operator==(const Brush&) const = default;
};

constexpr int kFontNormal = 400;
constexpr int kFontBold = 700;

// Height is the height of the text cell in logical units. "Arial", "Times New
// Roman" and "Courier New" are served by their metric-compatible replacements.
struct Font {
    std::string face = "Arial";
    int height = 12;
    int weight = kFontNormal;
    bool italic = false;
    bool operator==(const Font&) const = default;
};

// Horizontal position of the reference point; vertically it is always the top of the cell.
enum class TextAlign { Left, Right, Center };

// Text: one logical unit is one device pixel, origins still apply.
// Anisotropic: logical units are scaled by viewport extent / window extent on each axis.
enum class MapMode { Text, Anisotropic };

struct DcSize {
    int cx = 0, cy = 0;
    constexpr bool operator==(const DcSize&) const = default;
};

struct TextMetrics {
    int height = 0;  // cell height
    int ascent = 0;
    int descent = 0;
    int averageCharWidth = 0;
};

// Options of DrawText.
struct TextBoxFormat {
    bool wordBreak = true;  // break lines between words at the box's right side
    int tabStop = 0;        // distance between tab stops in logical units; 0 = 8 average characters
    TextAlign align = TextAlign::Left;
    bool clip = false;  // lines that would reach below the box's bottom are not drawn (still counted)
};

// One line of a text box and the text after it.
struct TextLine {
    std::string_view text;  // as drawn, without its line end
    std::string_view rest;  // the text of the lines that follow
    bool last = true;       // no line follows (an empty line may: "a\n" is two lines)
};

// The mark at the end of a text that was cut.
inline constexpr std::string_view kEllipsis = "\u2026";

class DrawingContext {
public:
    virtual ~DrawingContext() = default;
    DrawingContext(const DrawingContext&) = delete;
    DrawingContext& operator=(const DrawingContext&) = delete;

    virtual bool IsPrinting() const { return false; }

    // Selection; each returns what was selected before, for restoring.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    Rgb SetTextColor(Rgb color);
    TextAlign SetTextAlign(TextAlign align);
    const Pen& CurrentPen() const { return m_pen; }
    const Brush& CurrentBrush() const { return m_brush; }
    const Font& CurrentFont() const { return m_font; }
    Rgb TextColor() const { return m_textColor; }

    // Mapping. Extents are used only in the anisotropic mode; origins always.
    void SetMapMode(MapMode mode) { m_mapMode = mode; }
    MapMode GetMapMode() const { return m_mapMode; }
    void SetWindowOrg(int x, int y) { m_windowOrg = {x, y}; }
    void SetWindowExt(int cx, int cy) { m_windowExt = {cx, cy}; }
    void SetViewportOrg(int x, int y) { m_viewportOrg = {x, y}; }
    void SetViewportExt(int cx, int cy) { m_viewportExt = {cx, cy}; }
    DcPoint GetWindowOrg() const { return m_windowOrg; }
    DcSize GetWindowExt() const { return m_windowExt; }
    DcPoint GetViewportOrg() const { return m_viewportOrg; }
    DcSize GetViewportExt() const { return m_viewportExt; }
    DcPoint LogicalToDevice(DcPoint p) const;
    DcPoint DeviceToLogical(DcPoint p) const;

    // Lines from the current position; the end point itself is not drawn.
    void MoveTo(int x, int y) { m_position = {x, y}; }
    void LineTo(int x, int y);
    DcPoint CurrentPosition() const { return m_position; }

    // Frame with the pen, inside with the brush; the corners need not be in order.
    void Rectangle(int left, int top, int right, int bottom);
    // Fills without a frame; the current brush is not changed.
    void FillRect(const DcRect& rect, const Brush& brush);

    void TextOut(int x, int y, std::string_view text);
    // Text inside a box, broken at line ends ("\n" or "\r\n") and, with
    // wordBreak, between words (a word wider than the box between its
    // characters); tabs advance to the next tab stop. Returns the height of
    // the text in logical units.
    int DrawText(std::string_view text, const DcRect& box, const TextBoxFormat& format = {});
    // DrawText line by line, for text that flows through rows of different
    // widths: the first line of `text` in a box `width` wide, and the drawing
    // of one line in the row of `box` that starts at its top.
    TextLine BreakLine(std::string_view text, int width, const TextBoxFormat& format = {}) const;
    void DrawTextLine(std::string_view line, const DcRect& box, const TextBoxFormat& format = {});
    // The longest start of `line`, cut between characters, that fits `width`
    // with kEllipsis after it; with the mark ("…" alone when nothing fits).
    std::string CutWithEllipsis(std::string_view line, int width, const TextBoxFormat& format = {}) const;
    // Logical width and cell height of one line of text in the selected font.
    DcSize GetTextExtent(std::string_view text) const;
    TextMetrics GetTextMetrics() const;

    // Clipping: no pixel is painted outside the clip rectangle (a recorder
    // still lists what was drawn). It is given in logical units and kept in
    // device pixels, so a later change of the mapping does not move it; a new
    // clip lies within the one before. Each returns the clip before (none:
    // the whole device), for restoring.
    std::optional<DcRect> ClipTo(const DcRect& logical);
    std::optional<DcRect> SetDeviceClip(const std::optional<DcRect>& device);
    const std::optional<DcRect>& DeviceClip() const { return m_clip; }

    // While painting is held, nothing reaches the backend, and selections,
    // the mapping and measurements work as ever: a layout is tried before it
    // is drawn. Returns whether it was held before.
    bool HoldPainting(bool hold);

    // The frame's off-screen image: everything of one frame is drawn into the
    // returned context, then PresentOffscreen shows it with one copy. A
    // context that has no off-screen image (a printer, a recorder) returns itself.
    virtual DrawingContext& BeginOffscreen(int width, int height) { return *this; }
    virtual void PresentOffscreen() {}

protected:
    DrawingContext() = default;

    // Backend work, in device pixels. Lines include both end points (the base
    // has already left out the last pixel); rectangles are normalised with
    // right and bottom outside; text is placed by the top of its cell.
    virtual void PaintLine(DcPoint from, DcPoint to, const Pen& devicePen) = 0;
    virtual void PaintRectangle(const DcRect& device, const Pen& devicePen, const Brush& brush) = 0;
    virtual void PaintFill(const DcRect& device, Rgb color) = 0;
    // logical is where the caller put the text, device where it lands.
    virtual void PaintText(DcPoint logical, DcPoint device, std::string_view text, const Font& deviceFont, Rgb color,
                           TextAlign align) = 0;
    // Width and cell height of a line of text in a font sized in device pixels.
    virtual DcSize MeasureText(std::string_view text, const Font& deviceFont) const = 0;
    virtual TextMetrics MeasureFont(const Font& deviceFont) const = 0;
    // The clip changed; a backend that paints keeps what follows inside DeviceClip().
    virtual void ClipChanged() {}

private:
    double ScaleX() const;
    double ScaleY() const;
    Font DeviceFont() const;
    Pen DevicePen() const;
    int ToLogicalWidth(int device) const;
    int ToLogicalHeight(int device) const;
    int TabStop(const TextBoxFormat& format) const;
    // Width of a line as drawn, tabs expanded when left-aligned.
    int LineWidth(std::string_view line, const TextBoxFormat& format) const;

    Pen m_pen;
    Brush m_brush{{255, 255, 255}};
    Font m_font;
    Rgb m_textColor;
    TextAlign m_align = TextAlign::Left;
    MapMode m_mapMode = MapMode::Text;
    DcPoint m_windowOrg, m_viewportOrg;
    DcSize m_windowExt{1, 1}, m_viewportExt{1, 1};
    DcPoint m_position;
    std::optional<DcRect> m_clip;
    bool m_paintingHeld = false;
};

// Painting held for a scope: what is drawn in it is only measured.
class PaintingHeld {
public:
    explicit PaintingHeld(DrawingContext& dc) : m_dc(dc), m_wasHeld(dc.HoldPainting(true)) {}
    ~PaintingHeld() { m_dc.HoldPainting(m_wasHeld); }
    PaintingHeld(const PaintingHeld&) = delete;
    PaintingHeld& operator=(const PaintingHeld&) = delete;

private:
    DrawingContext& m_dc;
    bool m_wasHeld;
};

// A clip for a scope: what is drawn in it stays inside `logical`.
class ClippedTo {
public:
    ClippedTo(DrawingContext& dc, const DcRect& logical) : m_dc(dc), m_before(dc.ClipTo(logical)) {}
    ~ClippedTo() { m_dc.SetDeviceClip(m_before); }
    ClippedTo(const ClippedTo&) = delete;
    ClippedTo& operator=(const ClippedTo&) = delete;

private:
    DrawingContext& m_dc;
    std::optional<DcRect> m_before;
};

}  // namespace platform
