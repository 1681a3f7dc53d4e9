/*
 * Computes the printed page's mappings from the printer's page size and applies them to a drawing
 * context. Viewports are fixed fractions of the page's pixel width and height. Each fraction is
 * truncated toward zero, and a negative y extent makes y grow upwards. KeptMapping takes a
 * snapshot of the mode, the window and the viewport when made, and writes them all back when
 * destroyed. A temporary change such as MapTitleBlock is therefore undone at scope exit.
 */
#include "view/PageMapping.h"

namespace view {

namespace {

// Truncates toward zero for negative extents too. With half = 3000, -1.75 * half gives -5250.
int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

Viewport CurrentViewport(const platform::DrawingContext& dc) { return {dc.GetViewportOrg(), dc.GetViewportExt()}; }

void SetViewport(platform::DrawingContext& dc, const Viewport& viewport) {
    dc.SetViewportOrg(viewport.origin.x, viewport.origin.y);
    dc.SetViewportExt(viewport.extent.cx, viewport.extent.cy);
}

KeptMapping::KeptMapping(platform::DrawingContext& dc)
    : m_dc(dc),
      m_mode(dc.GetMapMode()),
      m_windowOrg(dc.GetWindowOrg()),
      m_windowExt(dc.GetWindowExt()),
      m_viewport(CurrentViewport(dc)) {}

// Restores the mode first, then the window, then the viewport.
KeptMapping::~KeptMapping() {
    m_dc.SetMapMode(m_mode);
    m_dc.SetWindowOrg(m_windowOrg.x, m_windowOrg.y);
    m_dc.SetWindowExt(m_windowExt.cx, m_windowExt.cy);
    SetViewport(m_dc, m_viewport);
}

platform::DcRect PrintedPageRect(bool landscape, bool scope) {
    if (landscape) return {0, 0, 750, 465};
    return {0, 0, scope ? 555 : 570, 500};
}

platform::DcSize PlotWindowExtent(bool impedance) {
    return impedance ? platform::DcSize{2762, 4353} : platform::DcSize{690, 1088};
}

Viewport PlotViewport(bool landscape, bool scope, int horzRes, int vertRes) {
    const double h = horzRes, v = vertRes;
    // For example, with H = 4000 and V = 3000, the origin is (400, 120) and the extent is (3200,
    // 4500), or (3280, 4500) when not scope.
    if (landscape) return {{Trunc(h * 0.1), Trunc(v * 0.04)}, {Trunc(h * (scope ? 0.8 : 0.82)), Trunc(v * 1.5)}};
    return {{Trunc(h * 0.07), Trunc(v * 0.06)}, {Trunc(h * 1.085), vertRes}};
}

Viewport LandscapeNotesViewport(int horzRes, int vertRes) {
    const double h = horzRes, v = vertRes;
    return {{Trunc(0.08 * h), Trunc(0.65 * v)}, {Trunc(0.75 * h), Trunc(1.3 * v)}};
}

Viewport LogoViewport(bool landscape, int horzRes, int vertRes) {
    const int half = vertRes / 2;
    // A negative y extent on an origin at mid-height or below makes y grow upwards.
    if (landscape) return {{0, Trunc(half * 1.535)}, {horzRes, Trunc(half * -1.75)}};
    return {{0, half}, {horzRes, -half}};
}

Viewport TitleBlockViewport(bool landscape, int horzRes, int vertRes) {
    if (!landscape) return LogoViewport(false, horzRes, vertRes);
    // For example, with H = 5100 and V = 3000, the origin is (1000, 1000) and the extent is (4080,
    // -2000).
    return {{Trunc(horzRes / 5.1), vertRes / 3}, {Trunc(horzRes * 0.8), Trunc(-vertRes / 1.5)}};
}

void MapTitleBlock(platform::DrawingContext& dc, bool landscape, int horzRes, int vertRes) {
    dc.SetMapMode(platform::MapMode::Anisotropic);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(kLogoWindowExtent, kLogoWindowExtent);
    SetViewport(dc, TitleBlockViewport(landscape, horzRes, vertRes));
}

}  // namespace view
