// The printed page: the print loop's steps, the page's mapping and the title
// block. The page is DrawFrame's composition drawn straight onto the printer
// in a fixed logical size (PageMapping.h), then the logo and the title block.

#include <algorithm>

#include "memories/AppDoc.h"
#include "state/AppState.h"
#include "view/AppView.h"
#include "view/PageMapping.h"

using platform::DrawingContext;
using platform::Font;
using platform::Pen;
using platform::PrintInfo;
using platform::Rgb;
using platform::TextAlign;

namespace {

constexpr Rgb kBlack{0, 0, 0};
const Font kTitleNameFont{"Times New Roman", 370};

// The frame's sides in the title block's units, from the average character width w of its name font.
struct TitleSides {
    int left, right;
};
TitleSides TitleBlockSides(bool landscape, int w) {
    const int right = view::kLogoWindowExtent - (landscape ? 2 : 5) * w;
    return {right - 30 * w, right};
}

// `text` from (x, y) no wider than `width`: where it is wider, in a smaller
// size of the selected font on the same baseline (down to half its height),
// and cut with "…" where even that is too wide. The block's y grows upwards.
void TextOutWithin(DrawingContext& dc, int x, int y, std::string_view text, int width) {
    const Font font = dc.CurrentFont();
    const int ascent = dc.GetTextMetrics().ascent;
    Font smaller = font;
    width = std::max(width, 0);  // a page without a size has no room
    for (int wide; (wide = dc.GetTextExtent(text).cx) > width && smaller.height > font.height / 2;) {
        smaller.height = std::max(font.height / 2, std::min(smaller.height - 1, smaller.height * width / wide));
        dc.SelectFont(smaller);
    }
    const int baseline = y - (ascent - dc.GetTextMetrics().ascent);
    if (dc.GetTextExtent(text).cx > width)
        dc.TextOut(x, baseline, dc.CutWithEllipsis(text, width));
    else
        dc.TextOut(x, baseline, text);
    dc.SelectFont(font);
}

}  // namespace

bool CAppView::OnPreparePrinting(PrintInfo& info) {
    info.minPage = info.maxPage = 1;
    return info.DoPreparePrinting();
}

void CAppView::OnBeginPrinting(DrawingContext&, PrintInfo& info) {
    m_printLandscape = info.landscape ? 1 : 0;
    m_printVertRes = info.pageSize.cy;
    m_printHorzRes = info.pageSize.cx;
    m_recreateGdi = 1;
    m_screenLayout = SaveScreenLayout();
}

void CAppView::OnPrepareDC(DrawingContext& dc, PrintInfo&) {
    if (!dc.IsPrinting()) return;
    const DisplayMode mode = m_pApp->m_displayMode;
    const platform::DcSize window = view::PlotWindowExtent(mode == kImpedanceDisplay);
    dc.SetMapMode(platform::MapMode::Anisotropic);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(window.cx, window.cy);
    view::SetViewport(dc,
                      view::PlotViewport(m_printLandscape != 0, mode == kScopeDisplay, m_printHorzRes, m_printVertRes));
}

void CAppView::OnPrint(DrawingContext& dc, PrintInfo&) { OnDraw(dc); }

void CAppView::OnEndPrinting(DrawingContext&, PrintInfo&) {
    // The screen's layout at once, not only at the next frame: the mouse
    // handlers and the project files read the Workbench's mapping in between.
    RestoreScreenLayout(m_screenLayout);
    m_recreateGdi = 1;
    Invalidate();
}

CAppView::ScreenLayout CAppView::SaveScreenLayout() const {
    const CDocZ& z = m_pDoc->m_z[0];
    return {m_drawRect,     m_plotLeft,    m_plotRight,      m_plotTop,         m_plotBottom,      m_dbOffset,
            m_dbScale,      m_dbDivisions, m_plotHeight,     m_areaLeft,        m_areaWidth,       m_areaTop,
            m_areaHeight,   m_labelRow,    Rta(0).m_xOrigin, Rta(0).m_xScale,   z.m_xOrigin,       z.m_xScale,
            m_curPens,      m_curBrushes,  m_curFramePen,    m_curMajorGridPen, m_curMinorGridPen, m_curBackBrush,
            m_curPlotBrush, m_curTextColor};
}

void CAppView::RestoreScreenLayout(const ScreenLayout& s) {
    m_drawRect = s.drawRect;
    m_plotLeft = s.plotLeft;
    m_plotRight = s.plotRight;
    m_plotTop = s.plotTop;
    m_plotBottom = s.plotBottom;
    m_dbOffset = s.dbOffset;
    m_dbScale = s.dbScale;
    m_dbDivisions = s.dbDivisions;
    m_plotHeight = s.plotHeight;
    m_areaLeft = s.areaLeft;
    m_areaWidth = s.areaWidth;
    m_areaTop = s.areaTop;
    m_areaHeight = s.areaHeight;
    m_labelRow = s.labelRow;
    Rta(0).m_xOrigin = s.rtaOrigin;
    Rta(0).m_xScale = s.rtaScale;
    m_pDoc->m_z[0].m_xOrigin = s.zOrigin;
    m_pDoc->m_z[0].m_xScale = s.zScale;
    m_curPens = s.pens;
    m_curBrushes = s.brushes;
    m_curFramePen = s.framePen;
    m_curMajorGridPen = s.majorGridPen;
    m_curMinorGridPen = s.minorGridPen;
    m_curBackBrush = s.backBrush;
    m_curPlotBrush = s.plotBrush;
    m_curTextColor = s.textColor;
}

void CAppView::MapNotesPanel(DrawingContext& dc) {
    if (!m_printLandscape) return;
    m_savedViewport = view::CurrentViewport(dc);
    view::SetViewport(dc, view::LandscapeNotesViewport(m_printHorzRes, m_printVertRes));
}

platform::DcRect CAppView::TitleBlockOnPage(DrawingContext& dc) const {
    const bool landscape = m_printLandscape != 0;
    const view::KeptMapping kept(dc);
    view::MapTitleBlock(dc, landscape, m_printHorzRes, m_printVertRes);
    const Font oldFont = dc.SelectFont(kTitleNameFont);
    const TitleSides sides = TitleBlockSides(landscape, dc.GetTextMetrics().averageCharWidth);
    dc.SelectFont(oldFont);
    using namespace view;
    const platform::DcPoint topLeft =
        dc.LogicalToDevice({sides.left - kTitleFramePen, kTitleFrameTop + kTitleFramePen});
    const platform::DcPoint bottomRight = dc.LogicalToDevice(
        {sides.right + kTitleShadowOffset + kTitleShadowPen, kTitleFrameBottom - kTitleShadowDepth - kTitleShadowPen});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

view::NotesRoom CAppView::PrintedNotesRoom(DrawingContext& dc, const platform::DcRect& box) const {
    const platform::DcRect block = TitleBlockOnPage(dc);
    const platform::DcPoint corner = dc.DeviceToLogical({block.left, block.top});
    const int foot = dc.DeviceToLogical({block.left, block.bottom}).y;
    // A letter's room between the notes and the block.
    return {{box.left, box.top, box.right, std::min(box.bottom, foot)},
            {corner.x - dc.GetTextMetrics().averageCharWidth, corner.y}};
}

void CAppView::DrawPrintTitleBlock(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const bool landscape = m_printLandscape != 0;
    view::MapTitleBlock(dc, landscape, m_printHorzRes, m_printVertRes);

    // Whatever the caller had selected is selected again at the end.
    const Pen oldPen = dc.CurrentPen();
    const Font oldFont = dc.CurrentFont();
    const Rgb oldColour = dc.SetTextColor(kBlack);
    const TextAlign oldAlign = dc.SetTextAlign(TextAlign::Left);
    const Font label{"Courier New", 140};
    const Font body{"Arial", 190};

    dc.SelectFont(kTitleNameFont);
    const int w = dc.GetTextMetrics().averageCharWidth;
    const auto [left, right] = TitleBlockSides(landscape, w);
    const int textColumn = left + 90;
    const int labelColumn = left + 12 * w;
    const int valueColumn = left + static_cast<int>(12.5 * w);
    const int phoneColumn = right - 80;
    // The texts keep the text column's distance from the frame on its right too.
    const int textRight = right - 90;

    using view::kTitleFrameBottom, view::kTitleFrameTop;
    dc.SelectPen({kBlack, view::kTitleFramePen});
    dc.MoveTo(left, kTitleFrameTop);
    dc.LineTo(right, kTitleFrameTop);
    dc.LineTo(right, kTitleFrameBottom);
    dc.LineTo(left, kTitleFrameBottom);
    dc.LineTo(left, kTitleFrameTop);
    // The shadow along the bottom and the right side, and the divider above the name and title.
    using view::kTitleShadowDepth, view::kTitleShadowOffset;
    dc.SelectPen({kBlack, view::kTitleShadowPen});
    dc.MoveTo(left + kTitleShadowOffset, kTitleFrameBottom - kTitleShadowDepth);
    dc.LineTo(right + kTitleShadowOffset, kTitleFrameBottom - kTitleShadowDepth);
    dc.LineTo(right + kTitleShadowOffset, kTitleFrameTop - kTitleShadowDepth);
    dc.MoveTo(left, view::kTitleDivider);
    dc.LineTo(right, view::kTitleDivider);

    TextOutWithin(dc, textColumn, -8060, app.m_userCompany.empty() ? app.m_userName : app.m_userCompany,
                  textRight - textColumn);
    dc.SelectFont(body);
    TextOutWithin(dc, textColumn, -8440, app.m_userAddress, textRight - textColumn);
    TextOutWithin(dc, textColumn, -8680, app.m_userCityStateZip, textRight - textColumn);
    dc.SetTextAlign(TextAlign::Right);
    TextOutWithin(dc, phoneColumn, -8940, app.m_userPhone, phoneColumn - textColumn);
    dc.SelectFont(label);
    dc.TextOut(labelColumn, -9270, "Measurements by:");
    dc.TextOut(labelColumn, -9570, "Title:");
    dc.SetTextAlign(TextAlign::Left);
    dc.SelectFont(body);
    TextOutWithin(dc, valueColumn, -9280, app.m_userName, textRight - valueColumn);
    TextOutWithin(dc, valueColumn, -9580, app.m_userTitle, textRight - valueColumn);

    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
    dc.SetTextColor(oldColour);
    dc.SetTextAlign(oldAlign);
}
