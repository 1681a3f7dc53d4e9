#pragma once
// A drawing context that draws nothing and remembers what was drawn: texts
// with their logical and device positions, lines, rectangles and fills. Text
// metrics follow a fixed model (every character is half the cell height wide)
// so that tests of text placement do not depend on the fonts installed.

#include <string>
#include <vector>

#include "platform/core/DrawingContext.h"

namespace platform {

class RecordingDrawingContext : public DrawingContext {
public:
    struct Text {
        DcPoint logical, device;
        std::string text;
        Font font;  // as selected, height in logical units
        Rgb color;
        TextAlign align;
        int deviceWidth;   // in device pixels, by the fixed model
        int deviceHeight;  // of the cell, in device pixels
    };
    struct Line {
        DcPoint from, to;  // device pixels, both drawn
        Pen pen;
    };
    struct Box {
        DcRect rect;  // device pixels
        Pen pen;
        Brush brush;
    };
    struct Fill {
        DcRect rect;
        Rgb color;
    };

    explicit RecordingDrawingContext(bool printing = false) : m_printing(printing) {}

    bool IsPrinting() const override { return m_printing; }

    const std::vector<Text>& Texts() const { return m_texts; }
    const std::vector<Line>& Lines() const { return m_lines; }
    const std::vector<Box>& Boxes() const { return m_boxes; }
    const std::vector<Fill>& Fills() const { return m_fills; }
    // The first text drawn that equals the given one; null when none did.
    const Text* FindText(std::string_view text) const;
    void Clear();

protected:
    void PaintLine(DcPoint from, DcPoint to, const Pen& devicePen) override;
    void PaintRectangle(const DcRect& device, const Pen& devicePen, const Brush& brush) override;
    void PaintFill(const DcRect& device, Rgb color) override;
    void PaintText(DcPoint logical, DcPoint device, std::string_view text, const Font& deviceFont, Rgb color,
                   TextAlign align) override;
    DcSize MeasureText(std::string_view text, const Font& deviceFont) const override;
    TextMetrics MeasureFont(const Font& deviceFont) const override;

private:
    bool m_printing;
    std::vector<Text> m_texts;
    std::vector<Line> m_lines;
    std::vector<Box> m_boxes;
    std::vector<Fill> m_fills;
};

}  // namespace platform
