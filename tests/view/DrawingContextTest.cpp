// The drawing context's model, checked on the image backend (pixels) and the
// recorder (positions).

#include <gtest/gtest.h>

#include <QColor>

#include <string>
#include <vector>

#include "platform/qt/ImageSurface.h"
#include "tests/support/RecordingDrawingContext.h"
#include "tests/view/PixelAt.h"

using namespace platform;

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Each test draws on a 100 by 100 image surface, and any pixel other than white counts as ink.
class ImageTest : public ::testing::Test {
protected:
    Rgb At(int x, int y) { return viewtest::PixelAt(surface.Image(), x, y); }
    bool Inked(int x, int y) { return At(x, y) != kWhite; }
    // Columns or rows of the image with any ink in the given band.
    int InkedRows(int x0, int x1) {
        // The break counts a row once, however many inked pixels it has in the band.
        const QImage& img = surface.Image();
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = x0; x < x1; ++x)
                if (QColor(img.pixel(x, y)) != Qt::white) {
                    ++rows;
                    break;
                }
        return rows;
    }

    ImageSurface surface{100, 100};
};

TEST_F(ImageTest, LineToLeavesOutTheEndPixelAndPolylinesJoin) {
    surface.SelectPen({kRed, 1});
    // LineTo leaves out its end pixel: the first segment inks columns 10 to 19. Pixel (20,5) is
    // inked only as the start of the second segment.
    surface.MoveTo(10, 5);
    surface.LineTo(20, 5);
    surface.LineTo(20, 15);
    EXPECT_EQ(At(10, 5), kRed);
    EXPECT_EQ(At(19, 5), kRed);
    EXPECT_EQ(At(20, 5), kRed);  // drawn as the start of the second segment
    EXPECT_EQ(At(20, 14), kRed);
    EXPECT_EQ(At(20, 15), kWhite);  // the end of the polyline
    EXPECT_EQ(At(21, 5), kWhite);
    EXPECT_EQ(surface.CurrentPosition(), (DcPoint{20, 15}));
}

TEST_F(ImageTest, RectangleFramesWithThePenAndFillsWithTheBrush) {
    surface.SelectPen({kBlack, 1});
    surface.SelectBrush({kRed});
    // The corners are normalised to 10,20 to 30,40. The frame covers 10 to 29 and 20 to 39, so
    // right and bottom are exclusive.
    surface.Rectangle(30, 40, 10, 20);  // corners out of order
    EXPECT_EQ(At(10, 20), kBlack);
    EXPECT_EQ(At(29, 39), kBlack);
    EXPECT_EQ(At(30, 39), kWhite);
    EXPECT_EQ(At(29, 40), kWhite);
    EXPECT_EQ(At(20, 30), kRed);
    // FillRect is exclusive at the right and bottom too. Its own brush leaves the selected brush
    // unchanged.
    surface.FillRect({50, 50, 60, 55}, {kBlack});
    EXPECT_EQ(At(59, 54), kBlack);
    EXPECT_EQ(At(60, 54), kWhite);
    EXPECT_EQ(At(59, 55), kWhite);
    EXPECT_EQ(surface.CurrentBrush(), (Brush{kRed}));
}

TEST_F(ImageTest, PenWidthZeroStaysOnePixelUnderScaling) {
    surface.SetMapMode(MapMode::Anisotropic);
    // A window extent of 10 mapped to 40 scales by 4. Logical x 1 to 20 at y 5 lands on device row
    // 20.
    surface.SetWindowExt(10, 10);
    surface.SetViewportExt(40, 40);
    // A zero-width pen stays one device pixel wide, while a one-unit pen scales to 4 rows.
    // Together that gives at least 1 + 3 inked rows.
    surface.SelectPen({kBlack, 0});
    surface.MoveTo(1, 5);
    surface.LineTo(20, 5);  // device row 20, columns 4..79
    EXPECT_EQ(InkedRows(10, 70), 1);
    surface.SelectPen({kBlack, 1});
    surface.MoveTo(1, 15);
    surface.LineTo(20, 15);
    EXPECT_GE(InkedRows(10, 70), 1 + 3);
}

// Ink anywhere in the image outside the device rectangle `r` (right and bottom outside).
int InkOutside(const QImage& image, const DcRect& r) {
    // Right and bottom edges of r are exclusive, matching the device rectangles of the clip.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != Qt::white && (x < r.left || x >= r.right || y < r.top || y >= r.bottom))
                ++ink;
    return ink;
}

TEST_F(ImageTest, ClipKeepsLinesFillsAndTextInsideAndEndsWithItsScope) {
    surface.SetMapMode(MapMode::Anisotropic);
    // The scale is 2, so the outer clip's logical 5,5,40,30 becomes device 10,10,80,60.
    surface.SetWindowExt(1, 1);
    surface.SetViewportExt(2, 2);
    {
        const ClippedTo outer(surface, {5, 5, 40, 30});  // device 10..80 x 10..60
        // The clip stays where it was set when the mapping changes, and a clip within it is cut to it.
        surface.SetViewportExt(1, 1);
        const ClippedTo inner(surface, {20, 0, 100, 100});
        EXPECT_EQ(surface.DeviceClip(), (DcRect{20, 10, 80, 60}));
        surface.SelectPen({kRed, 5});
        // Coordinates of a million with a 5-unit pen check that clipping holds for extreme points.
        surface.MoveTo(-1000000, -1000000);
        surface.LineTo(1000000, 1000000);
        surface.SelectPen({kRed, 1});
        surface.MoveTo(0, 90);
        surface.LineTo(50, 0);
        surface.FillRect({0, 0, 30, 100}, {kBlack});
        surface.TextOut(70, 50, "clipped");
        EXPECT_EQ(At(20, 20), kBlack);
        EXPECT_EQ(At(50, 50), kRed);
        EXPECT_EQ(InkOutside(surface.Image(), {20, 10, 80, 60}), 0);
    }
    // Leaving both ClippedTo scopes removes the clip, and a fill at the origin inks again.
    EXPECT_EQ(surface.DeviceClip(), std::nullopt);
    surface.FillRect({0, 0, 5, 5}, {kBlack});
    EXPECT_EQ(At(0, 0), kBlack);
}

TEST_F(ImageTest, DottedPenLeavesGaps) {
    // A dotted pen over 60 pixels must leave between 10 and 50 of them inked.
    surface.SelectPen({kBlack, 0, PenStyle::Dotted});
    surface.MoveTo(0, 50);
    surface.LineTo(60, 50);
    int inked = 0;
    for (int x = 0; x < 60; ++x) inked += Inked(x, 50);
    EXPECT_GT(inked, 10);
    EXPECT_LT(inked, 50);
}

TEST_F(ImageTest, TextHangsFromItsReferencePointAndStaysUprightUnderAFlippedMapping) {
    // y grows upwards in logical units: the text must still read downwards from its top.
    surface.SetMapMode(MapMode::Anisotropic);
    // A negative window y extent with viewport origin 0,100 maps logical y 60 to device row 100 -
    // 60 = 40.
    surface.SetWindowExt(100, -100);
    surface.SetViewportExt(100, 100);
    surface.SetViewportOrg(0, 100);
    surface.SelectFont({"Arial", 20});
    surface.SetTextColor(kBlack);
    surface.TextOut(10, 60, "HH");  // top of the cell at device row 40
    int top = 100, bottom = -1;
    const QImage& img = surface.Image();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (QColor(img.pixel(x, y)) != Qt::white) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(top, 40);
    EXPECT_LE(bottom, 60);
    EXPECT_GE(bottom - top, 10);  // capital letters fill most of a 20-pixel cell
}

TEST_F(ImageTest, AlignmentPutsTheReferenceAtTheLeftRightOrCentre) {
    surface.SelectFont({"Arial", 14});
    surface.SetTextColor(kBlack);
    // Width comes from the main surface in the same font. Each case then draws on a fresh 100 by
    // 20 surface.
    int width = surface.GetTextExtent("MMMM").cx;
    ASSERT_GT(width, 20);
    struct Case {
        TextAlign align;
        int left, right;
    };
    for (Case c : {Case{TextAlign::Left, 50, 50 + width}, Case{TextAlign::Right, 50 - width, 50},
                   Case{TextAlign::Center, 50 - width / 2, 50 + width / 2}}) {
        ImageSurface s(100, 20);
        s.SelectFont({"Arial", 14});
        s.SetTextAlign(c.align);
        s.TextOut(50, 2, "MMMM");
        const QImage& img = s.Image();
        int first = 100, last = -1;
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 20; ++y)
                if (QColor(img.pixel(x, y)) != Qt::white) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        EXPECT_NEAR(first, c.left, 3) << static_cast<int>(c.align);
        EXPECT_NEAR(last, c.right, 3) << static_cast<int>(c.align);
    }
}

TEST_F(ImageTest, FontsAreSizedByTheirCellHeight) {
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "Arial Black"}) {
        for (int height : {10, 12, 30}) {
            surface.SelectFont({face, height});
            // The reported height must be within 1 of the requested cell height for every face and
            // size.
            EXPECT_NEAR(surface.GetTextMetrics().height, height, 1) << face << " " << height;
        }
    }
}

TEST_F(ImageTest, CourierNewStandsInMonospaced) {
    surface.SelectFont({"Courier New", 20});
    // Equal extents for narrow and wide letters show a fixed-pitch font.
    EXPECT_EQ(surface.GetTextExtent("iiii").cx, surface.GetTextExtent("MMMM").cx);
}

TEST_F(ImageTest, OffscreenFrameIsShownOnlyWhenPresented) {
    // The offscreen frame is a separate context. Its fill reaches the image only after
    // PresentOffscreen.
    DrawingContext& frame = surface.BeginOffscreen(100, 100);
    ASSERT_NE(&frame, &surface);
    frame.FillRect({0, 0, 100, 100}, {kRed});
    EXPECT_EQ(At(5, 5), kWhite);
    surface.PresentOffscreen();
    EXPECT_EQ(At(5, 5), kRed);
}

TEST(Mapping, ZeroWindowExtentMapsOneToOne) {
    RecordingDrawingContext dc;
    dc.SetMapMode(MapMode::Anisotropic);
    // A zero window extent maps logical 7,9 to device 7,9 unchanged.
    dc.SetWindowExt(0, 0);
    dc.SetViewportExt(500, 500);
    EXPECT_EQ(dc.LogicalToDevice({7, 9}), (DcPoint{7, 9}));
}

TEST(Mapping, OriginsAndExtentsRoundTrip) {
    RecordingDrawingContext dc;
    dc.SetMapMode(MapMode::Anisotropic);
    // x: (400 - 100) * 3000 / 750 = 1200, plus origin 20. y: (200 - 50) * 1860 / -465 = -600, plus
    // origin 1900. DeviceToLogical reverses it.
    dc.SetWindowOrg(100, 50);
    dc.SetWindowExt(750, -465);
    dc.SetViewportExt(3000, 1860);
    dc.SetViewportOrg(20, 1900);
    DcPoint device = dc.LogicalToDevice({400, 200});
    EXPECT_EQ(device, (DcPoint{20 + 1200, 1900 - 600}));
    EXPECT_EQ(dc.DeviceToLogical(device), (DcPoint{400, 200}));
}

TEST(DrawTextBox, BreaksBetweenWordsAndAtLineEnds) {
    RecordingDrawingContext dc;  // characters are 5 units wide in a 10-unit font
    dc.SelectFont({"Arial", 10});
    // "aaa bbb" is 35 units and fits in 40, but adding " ccc" would need 55. So ccc starts the
    // second line at y 10, the CR LF forces the third, and the height is 3 * 10.
    int height = dc.DrawText("aaa bbb ccc\r\ndd", {0, 0, 40, 100});
    ASSERT_EQ(dc.Texts().size(), 3u);
    EXPECT_EQ(dc.Texts()[0].text, "aaa bbb");
    EXPECT_EQ(dc.Texts()[1].text, "ccc");
    EXPECT_EQ(dc.Texts()[1].logical, (DcPoint{0, 10}));
    EXPECT_EQ(dc.Texts()[2].text, "dd");
    EXPECT_EQ(height, 30);
}

// Nothing is drawn past the box's right side: a word wider than the box is
// broken between characters (never inside a character's bytes).
TEST(DrawTextBox, WordWiderThanTheBoxBreaksAtTheBoxsRightSide) {
    struct Case {
        const char* text;
        int width;  // characters are 5 units wide
        std::vector<std::string> lines;
    };
    // Width 20 holds 4 characters and width 50 holds 10. Each two-byte letter and the three-byte
    // euro sign counts as one character. Width 3 is under one character, so the right-side check
    // below is skipped for it.
    const Case cases[] = {
        {"a verylongword b", 20, {"a", "very", "long", "word", "b"}},
        {"/home/ada/measurements/w8.txt", 50, {"/home/ada/", "measuremen", "ts/w8.txt"}},
        {"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u20AC", 15, {"\u00C4\u00D6\u00DC", "\u00E4\u00F6\u00FC", "\u20AC"}},
        {"ab\tcdefgh", 40, {"abcdef", "gh"}},  // the tab takes the line to 20
        {"wide", 3, {"w", "i", "d", "e"}},     // narrower than a character: one a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingDrawingContext dc;
        dc.SelectFont({"Arial", 10});
        const int height = dc.DrawText(c.text, {0, 0, c.width, 1000}, {.tabStop = 20});
        std::vector<std::string> lines;
        for (const auto& text : dc.Texts()) {
            // A piece whose row index y/10 equals the count of lines so far starts a new line.
            // Pieces on the same row, such as those split by a tab, are joined.
            if (text.logical.y / 10 == static_cast<int>(lines.size())) lines.emplace_back();
            lines.back() += text.text;
            if (c.width >= 5) {
                EXPECT_LE(text.logical.x + dc.GetTextExtent(text.text).cx, c.width) << text.text;
            }
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(height, 10 * static_cast<int>(c.lines.size()));
    }
}

TEST(DrawTextBox, TabsAdvanceToTheNextStop) {
    RecordingDrawingContext dc;
    dc.SelectFont({"Arial", 10});
    // Tab stops count from the box's left of 10, so c lands at 60 and d at 110.
    dc.DrawText("ab\tc\td", {10, 0, 400, 100}, {.wordBreak = false, .tabStop = 50});
    ASSERT_EQ(dc.Texts().size(), 3u);
    EXPECT_EQ(dc.Texts()[1].logical.x, 10 + 50);
    EXPECT_EQ(dc.Texts()[2].logical.x, 10 + 100);
}

// A cut line keeps the longest start that fits with "…" after it: whole where
// that fits, cut between characters, the blanks before the mark dropped, the
// mark alone where not even a character fits.
TEST(DrawTextBox, CutWithEllipsisKeepsTheLongestStartThatFitsWithTheMark) {
    struct Case {
        const char* line;
        int width;  // characters are 5 units wide
        const char* cut;
    };
    // The mark is 5 units wide like a character. "short" plus the mark fills exactly 30, "ab cd"
    // keeps "ab " but drops the blank, and width 3 or an empty line yields the mark alone.
    const Case cases[] = {
        {"short", 30, "short\u2026"}, {"longer words", 30, "longe\u2026"},
        {"ab cd", 20, "ab\u2026"},    {"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC", 20, "\u00C4\u00D6\u00DC\u2026"},
        {"wide", 3, "\u2026"},        {"", 10, "\u2026"},
    };
    RecordingDrawingContext dc;
    dc.SelectFont({"Arial", 10});
    for (const Case& c : cases) EXPECT_EQ(dc.CutWithEllipsis(c.line, c.width), c.cut) << c.line;
}

TEST(DrawTextBox, WhilePaintingIsHeldNothingIsPaintedButTextIsMeasured) {
    RecordingDrawingContext dc;
    dc.SelectFont({"Arial", 10});
    {
        // While PaintingHeld is in scope, DrawText still returns the height of both lines. The pen
        // position still moves to 50,50, but nothing is recorded.
        const platform::PaintingHeld held(dc);
        EXPECT_EQ(dc.DrawText("one\ntwo", {0, 0, 400, 100}), 20);
        dc.MoveTo(0, 0);
        dc.LineTo(50, 50);
        dc.Rectangle(0, 0, 10, 10);
        dc.FillRect({0, 0, 10, 10}, {});
    }
    EXPECT_TRUE(dc.Texts().empty() && dc.Lines().empty() && dc.Boxes().empty() && dc.Fills().empty());
    EXPECT_EQ(dc.CurrentPosition(), (platform::DcPoint{50, 50}));
    // Once the hold ends, drawing is recorded again.
    dc.DrawText("one", {0, 0, 400, 100});
    EXPECT_EQ(dc.Texts().size(), 1u);
}

TEST(DrawTextBox, ClippedBoxDrawsOnlyTheLinesThatFitButCountsThemAll) {
    RecordingDrawingContext dc;
    dc.SelectFont({"Arial", 10});
    // With the box 25 high, lines at 0 and 10 end within it. The third, at 20, would end at 30 and
    // is not drawn, yet the returned height is still 30.
    const int height = dc.DrawText("one\ntwo\nthree", {0, 0, 400, 25}, {.clip = true});
    ASSERT_EQ(dc.Texts().size(), 2u);
    EXPECT_EQ(dc.Texts()[1].text, "two");
    EXPECT_EQ(height, 30);
}

}  // namespace
