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

int CAppView::NotesBottomAboveTitleBlock(const DrawingContext& dc, int bottom) const {
    const int row = view::TitleBlockTopRow(m_printLandscape != 0, m_printHorzRes, m_printVertRes);
    return std::min(bottom, dc.DeviceToLogical({0, row}).y);
}

void CAppView::DrawPrintTitleBlock(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const bool landscape = m_printLandscape != 0;
    if (landscape) view::SetViewport(dc, view::TitleBlockViewport(true, m_printHorzRes, m_printVertRes));

    // Whatever the caller had selected is selected again at the end.
    const Pen oldPen = dc.CurrentPen();
    const Font oldFont = dc.CurrentFont();
    const Rgb oldColour = dc.SetTextColor(kBlack);
    const TextAlign oldAlign = dc.SetTextAlign(TextAlign::Left);
    const Font name{"Times New Roman", 370};
    const Font label{"Courier New", 140};
    const Font body{"Arial", 190};

    dc.SelectFont(name);
    const int w = dc.GetTextMetrics().averageCharWidth;
    const int right = view::kLogoWindowExtent - (landscape ? 2 : 5) * w;
    const int left = right - 30 * w;
    const int textColumn = left + 90;
    const int labelColumn = left + 12 * w;
    const int valueColumn = left + static_cast<int>(12.5 * w);
    const int phoneColumn = right - 80;

    using view::kTitleFrameBottom, view::kTitleFrameTop;
    dc.SelectPen({kBlack, view::kTitleFramePen});
    dc.MoveTo(left, kTitleFrameTop);
    dc.LineTo(right, kTitleFrameTop);
    dc.LineTo(right, kTitleFrameBottom);
    dc.LineTo(left, kTitleFrameBottom);
    dc.LineTo(left, kTitleFrameTop);
    // The shadow along the bottom and the right side, and the divider above the name and title.
    constexpr int kShadow = 16, kShadowDepth = 23;
    dc.SelectPen({kBlack, view::kTitleShadowPen});
    dc.MoveTo(left + kShadow, kTitleFrameBottom - kShadowDepth);
    dc.LineTo(right + kShadow, kTitleFrameBottom - kShadowDepth);
    dc.LineTo(right + kShadow, kTitleFrameTop - kShadowDepth);
    dc.MoveTo(left, view::kTitleDivider);
    dc.LineTo(right, view::kTitleDivider);

    dc.TextOut(textColumn, -8060, app.m_userCompany.empty() ? app.m_userName : app.m_userCompany);
    dc.SelectFont(body);
    dc.TextOut(textColumn, -8440, app.m_userAddress);
    dc.TextOut(textColumn, -8680, app.m_userCityStateZip);
    dc.SetTextAlign(TextAlign::Right);
    dc.TextOut(phoneColumn, -8940, app.m_userPhone);
    dc.SelectFont(label);
    dc.TextOut(labelColumn, -9270, "Measurements by:");
    dc.TextOut(labelColumn, -9570, "Title:");
    dc.SetTextAlign(TextAlign::Left);
    dc.SelectFont(body);
    dc.TextOut(valueColumn, -9280, app.m_userName);
    dc.TextOut(valueColumn, -9580, app.m_userTitle);

    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
    dc.SetTextColor(oldColour);
    dc.SetTextAlign(oldAlign);
}
