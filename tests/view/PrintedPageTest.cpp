// Printed pages drawn into images of US Letter pages at 300 dpi, checked at
// the pixels the page mappings give:
//   portrait: plot window 690 x 1088 (impedance 2762 x 4353) on a viewport of
//   2766 x 3300 at (178, 198); the spectrum plot 41..558 x 2..485 of its
//   570 x 500 page lands on 342..2415 x 204..1669, the impedance plot
//   164..2160 x 8..1940 on 342..2341 x 204..1669, the oscilloscope's 555 x 500
//   page on 178..2403 x 198..1715;
//   landscape: a viewport of 2706 x 3825 (oscilloscope 2640) at (330, 102);
//   the title block's top edge (y -7950 of its 10000 units) on row 2962 of a
//   portrait page (viewport height -1650 at 1650) and on row 2202 of a
//   landscape one (-1700 at 850), its bottom edge (-9870) on rows 3279 and 2528.

#include <gtest/gtest.h>

#include <QImage>
#include <optional>
#include <string_view>

#include "platform/qt/ImageSurface.h"
#include "platform/qt/PrintedPage.h"
#include "tests/view/ImpedanceFixture.h"
#include "tests/view/PixelAt.h"
#include "tests/view/PrintFixture.h"

using platform::DcRect;
using platform::DcSize;
using platform::Rgb;
using viewtest::kLetterLandscape;
using viewtest::kLetterPortrait;

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kLogoRed{255, 0, 50};

bool Dark(Rgb c) { return c.r < 128 && c.g < 128 && c.b < 128; }

struct PageCase {
    const char* name;
    DisplayMode mode;
    DcSize page;
    int left, right, top, bottom;  // the plot frame's lines
    int titleTop, titleBottom;
};

const PageCase kPages[] = {
    {"RTA portrait", kRtaDisplay, kLetterPortrait, 342, 2415, 204, 1669, 2962, 3279},
    {"impedance portrait", kImpedanceDisplay, kLetterPortrait, 342, 2341, 204, 1669, 2962, 3279},
    {"oscilloscope portrait", kScopeDisplay, kLetterPortrait, 178, 2403, 198, 1715, 2962, 3279},
    {"RTA landscape", kRtaDisplay, kLetterLandscape, 491, 3224, 109, 1684, 2202, 2528},
    {"impedance landscape", kImpedanceDisplay, kLetterLandscape, 491, 3152, 109, 1684, 2202, 2528},
    {"oscilloscope landscape", kScopeDisplay, kLetterLandscape, 330, 3200, 102, 1736, 2202, 2528},
};

TEST(PrintedPage, PlotAndTitleFramesStandWhereThePageMappingPutsThem) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.name);
        viewtest::ImpedanceWorld world;
        world.app->m_displayMode = c.mode;
        const QImage page = viewtest::PrintToImage(world.view, c.page);
        ASSERT_EQ(page.width(), c.page.cx);
        auto at = [&](int x, int y) { return viewtest::PixelAt(page, x, y); };
        const int midRow = (c.top + c.bottom) / 2 + 7, midColumn = (c.left + c.right) / 2 + 11;
        EXPECT_TRUE(Dark(at(c.left, midRow)));
        EXPECT_TRUE(Dark(at(c.right, midRow)));
        EXPECT_TRUE(Dark(at(midColumn, c.top)));
        EXPECT_TRUE(Dark(at(midColumn, c.bottom)));
        EXPECT_EQ(at(c.left - 5, midRow), kWhite);
        EXPECT_EQ(at(midColumn, c.top - 5), kWhite);

        // The title block's frame lines, the top one about 4 pixels thick, inside its right part.
        const int column = c.page.cx * 8 / 10;
        int dark = 0;
        for (int y = c.titleTop - 8; y <= c.titleTop + 8; ++y) dark += Dark(at(column, y)) ? 1 : 0;
        EXPECT_TRUE(Dark(at(column, c.titleTop)));
        EXPECT_EQ(dark, 4);
        EXPECT_TRUE(Dark(at(column, c.titleBottom)));
        EXPECT_EQ(at(column, c.titleBottom - 8), kWhite);
    }
}

// A 50-character company name (the most the test system's form takes) and as
// long a name print inside the title block's frame in the real fonts: in the
// block's rows nothing is dark right of the frame's shadow.
TEST(PrintedPage, AFiftyCharacterCompanyNameStaysInsideTheTitleBlock) {
    for (const PageCase& c : kPages) {
        if (c.mode != kRtaDisplay) continue;
        SCOPED_TRACE(c.name);
        viewtest::ViewWorld world;
        world.app->m_userCompany = "Lovelace Babbage and Partners Acoustic Engineering";
        world.app->m_userName = "Augusta Ada King, Countess of Lovelace and Byron";
        world.app->m_userAddress = "Analytical Engine Works, 12 Babbage Row, Marylebone";
        const QImage page = viewtest::PrintToImage(world.view, c.page);
        auto at = [&](int x, int y) { return viewtest::PixelAt(page, x, y); };
        // The shadow's right side crosses the frame's bottom row.
        int right = c.page.cx - 1;
        while (right > c.page.cx / 2 && !Dark(at(right, c.titleBottom))) --right;
        ASSERT_GT(right, c.page.cx / 2);
        int outside = 0;
        for (int y = c.titleTop; y <= c.titleBottom; ++y)
            for (int x = right + 1; x < c.page.cx; ++x) outside += Dark(at(x, y)) ? 1 : 0;
        EXPECT_EQ(outside, 0);
    }
}

// A page or window image that notes the logo's box: the fill drawn last before the first text in the logo red.
template <class Surface>
class LogoSpy : public Surface {
public:
    using Surface::Surface;
    std::optional<DcRect> box;
    // A frame is drawn straight into the spy.
    platform::DrawingContext& BeginOffscreen(int, int) override { return *this; }
    void PresentOffscreen() override {}

protected:
    void PaintFill(const DcRect& device, Rgb color) override {
        m_lastFill = device;
        Surface::PaintFill(device, color);
    }
    void PaintText(platform::DcPoint logical, platform::DcPoint device, std::string_view text,
                   const platform::Font& font, Rgb color, platform::TextAlign align) override {
        if (color == kLogoRed && !box) box = m_lastFill;
        Surface::PaintText(logical, device, text, font, color, align);
    }

private:
    DcRect m_lastFill;
};

// The pixels in the logo red: all of them, and those outside `box`.
struct RedCount {
    int all = 0, outside = 0;
};
RedCount CountRed(const QImage& image, const DcRect& box) {
    const QRgb red = qRgb(kLogoRed.r, kLogoRed.g, kLogoRed.b);
    RedCount n;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == red) {
                ++n.all;
                if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) ++n.outside;
            }
    }
    return n;
}

void ExpectRedOnlyInside(const QImage& image, const DcRect& box) {
    const RedCount n = CountRed(image, box);
    EXPECT_GT(n.all, 20);
    EXPECT_EQ(n.outside, 0);
}

TEST(PrintedPage, LogoRedStaysInsideTheLogoBox) {
    struct Case {
        const char* name;
        const char* edition;
        DisplayMode mode;
        std::optional<DcSize> page;  // none: the screen
    };
    for (const Case& c : {Case{"analyzer screen", "Quorvix_3", kRtaDisplay, std::nullopt},
                          Case{"test system screen", "Kelb", kImpedanceDisplay, std::nullopt},
                          Case{"analyzer portrait", "Quorvix_3", kRtaDisplay, kLetterPortrait},
                          Case{"analyzer landscape", "Quorvix_3", kRtaDisplay, kLetterLandscape},
                          // (A portrait page starts the test system's name 0.2 w left of its box.)
                          Case{"test system landscape", "Kelb", kImpedanceDisplay, kLetterLandscape}}) {
        SCOPED_TRACE(c.name);
        viewtest::ImpedanceWorld world;
        world.app->m_editionId = c.edition;
        world.app->m_displayMode = c.mode;
        world.app->m_printInColor = 1;
        if (!c.page) {
            LogoSpy<platform::ImageSurface> screen(800, 600);
            world.view.DrawFrame(screen);
            ASSERT_TRUE(screen.box);
            ExpectRedOnlyInside(screen.Image(), *screen.box);
            continue;
        }
        LogoSpy<platform::PageImage> page(c.page->cx, c.page->cy);
        platform::PrintInfo info = viewtest::PageInfo(*c.page);
        platform::RunPrintJob(world.view, page, info);
        ASSERT_TRUE(page.box);
        ExpectRedOnlyInside(page.Image(), *page.box);
    }
}

TEST(PrintedPage, MonochromePrintingDrawsTheLogoWithoutRed) {
    viewtest::ViewWorld world;
    EXPECT_EQ(CountRed(viewtest::PrintToImage(world.view, kLetterPortrait), {}).all, 0);
}

TEST(KeyboardStrip, KeysOutsideThePianoAreDarkGreyOnScreen) {
    constexpr Rgb kDarkGrey{64, 64, 64};
    for (DisplayMode mode : {kRtaDisplay, kImpedanceDisplay}) {
        SCOPED_TRACE(mode);
        viewtest::ImpedanceWorld world;
        world.app->m_displayMode = mode;
        world.app->m_zMinFreq = 20;
        world.app->m_keyboardStrip = 1;
        platform::ImageSurface screen(800, 600);
        world.view.DrawFrame(screen);
        const auto& keys = world.doc->m_keyboardKeyHz;
        const view::FrequencyMapping fm =
            mode == 4 ? view::FrequencyMapping{world.doc->m_z[0].m_xOrigin, world.doc->m_z[0].m_xScale}
                      : view::FrequencyMapping{world.Workbench().m_xOrigin, world.Workbench().m_xScale};
        // The middle of the key that holds `hz`, on the row under the black keys.
        auto keyColour = [&](double hz) {
            int k = 0;
            while (keys[k + 1] <= hz) ++k;
            return viewtest::PixelAt(screen.Image(), static_cast<int>(fm.X(std::sqrt(keys[k] * keys[k + 1]))), 595);
        };
        EXPECT_EQ(keyColour(23), kDarkGrey);
        EXPECT_EQ(keyColour(26), kDarkGrey);
        EXPECT_EQ(keyColour(30), kWhite);
        EXPECT_EQ(keyColour(1000), kWhite);
        EXPECT_EQ(keyColour(4000), kWhite);
        EXPECT_EQ(keyColour(6000), kDarkGrey);
    }
}

TEST(KeyboardStrip, BlackKeysComeInGroupsOfTwoAndThree) {
    viewtest::ViewWorld world;
    world.app->m_keyboardStrip = 1;
    platform::RecordingDrawingContext screen;
    world.view.SetClientSize({800, 600});
    world.view.ComputeSpectrumLayout();
    world.view.DrawPianoKeyboard(screen);
    // White keys' left edges in order, then which of the boundaries between them carry a black key.
    std::vector<int> edges;
    std::vector<int> blackCentres;
    for (const auto& box : screen.Boxes()) {
        if (box.brush.color == Rgb{0, 0, 0})
            blackCentres.push_back((box.rect.left + box.rect.right) / 2);
        else
            edges.push_back(box.rect.left);
    }
    ASSERT_GT(edges.size(), 60u);
    std::vector<int> runs;  // lengths of the runs of boundaries with a black key
    int run = 0;
    for (size_t k = 1; k < edges.size(); ++k) {
        const bool black =
            std::any_of(blackCentres.begin(), blackCentres.end(), [&](int c) { return std::abs(c - edges[k]) <= 1; });
        if (black) {
            ++run;
        } else {
            runs.push_back(run);
            run = 0;
        }
    }
    // Between two boundaries without a key there are 2 or 3 black keys, alternately.
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(runs[i] == 2 || runs[i] == 3);
        if (i > 1) {
            EXPECT_EQ(runs[i] + runs[i - 1], 5);
        }
    }
}

TEST(PrintedPage, ScreenPictureAndMappingComeBackAfterPrinting) {
    for (DisplayMode mode : {kRtaDisplay, kImpedanceDisplay}) {
        SCOPED_TRACE(mode);
        viewtest::ImpedanceWorld world;
        world.app->m_displayMode = mode;
        world.app->m_printInColor = 1;
        world.Memory(2).m_level.fill(-30);
        platform::ImageSurface screen(800, 600);
        world.view.DrawFrame(screen);
        const QImage before = screen.Image().copy();
        const double rtaOrigin = world.Workbench().m_xOrigin, zOrigin = world.doc->m_z[0].m_xOrigin;
        const double plotRight = world.view.m_plotRight;

        viewtest::PrintToImage(world.view, kLetterLandscape);
        // At once, before any frame: the mouse handlers and the files read these.
        EXPECT_EQ(world.Workbench().m_xOrigin, rtaOrigin);
        EXPECT_EQ(world.doc->m_z[0].m_xOrigin, zOrigin);
        EXPECT_EQ(world.view.m_plotRight, plotRight);

        world.view.DrawFrame(screen);
        EXPECT_TRUE(screen.Image() == before);
    }
}

}  // namespace
