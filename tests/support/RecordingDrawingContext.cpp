/*
 * Keeps each paint call, in the order made, in one of four lists and measures text by a fixed
 * model instead of a font. PaintText measures through that same model, so a recorded text's size
 * equals what MeasureText gives for it.
 */
#include "tests/support/RecordingDrawingContext.h"

namespace platform {

namespace {

// Rounded up: a 13 px font gives 7 px per character.
int CharacterWidth(const Font& font) { return (font.height + 1) / 2; }

// Characters, not bytes: continuation bytes of UTF-8 are not counted.
int CountCharacters(std::string_view text) {
    int n = 0;
    // A byte counts unless its top two bits are 10, the mark of a UTF-8 continuation byte: a
    // two-byte "é" counts once.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

const RecordingDrawingContext::Text* RecordingDrawingContext::FindText(std::string_view text) const {
    for (const Text& t : m_texts)
        if (t.text == text) return &t;
    return nullptr;
}

void RecordingDrawingContext::Clear() {
    m_texts.clear();
    m_lines.clear();
    m_boxes.clear();
    m_fills.clear();
}

void RecordingDrawingContext::PaintLine(DcPoint from, DcPoint to, const Pen& devicePen) {
    m_lines.push_back({from, to, devicePen});
}

void RecordingDrawingContext::PaintRectangle(const DcRect& device, const Pen& devicePen, const Brush& brush) {
    m_boxes.push_back({device, devicePen, brush});
}

void RecordingDrawingContext::PaintFill(const DcRect& device, Rgb color) { m_fills.push_back({device, color}); }

void RecordingDrawingContext::PaintText(DcPoint logical, DcPoint device, std::string_view text, const Font& deviceFont,
                                        Rgb color, TextAlign align) {
    const DcSize size = MeasureText(text, deviceFont);
    // Keeps CurrentFont(), the font as selected, not the device font the size was measured with.
    m_texts.push_back({logical, device, std::string(text), CurrentFont(), color, align, size.cx, size.cy});
}

DcSize RecordingDrawingContext::MeasureText(std::string_view text, const Font& deviceFont) const {
    return {CountCharacters(text) * CharacterWidth(deviceFont), deviceFont.height};
}

TextMetrics RecordingDrawingContext::MeasureFont(const Font& deviceFont) const {
    // Division rounds down and the descent takes the rest: height 13 gives ascent 52 / 5 = 10 and
    // descent 3.
    int ascent = deviceFont.height * 4 / 5;
    return {deviceFont.height, ascent, deviceFont.height - ascent, CharacterWidth(deviceFont)};
}

}  // namespace platform
