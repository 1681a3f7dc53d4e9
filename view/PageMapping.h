#pragma once
// The mappings of a printed page, from the printer's page size H x V in
// device pixels: the plot's (window 690 x 1088, or 2762 x 4353 for the
// impedance plot's four-times-finer units), the notes panels' in landscape,
// and the 10000 x 10000 mapping with y growing upwards that the logo and the
// title block use.

#include "platform/core/DrawingContext.h"

namespace view {

struct Viewport {
    platform::DcPoint origin;
    platform::DcSize extent;
};

Viewport CurrentViewport(const platform::DrawingContext& dc);
void SetViewport(platform::DrawingContext& dc, const Viewport& viewport);

// Puts dc's whole mapping back as it was when this was made.
class KeptMapping {
public:
    explicit KeptMapping(platform::DrawingContext& dc);
    ~KeptMapping();
    KeptMapping(const KeptMapping&) = delete;
    KeptMapping& operator=(const KeptMapping&) = delete;

private:
    platform::DrawingContext& m_dc;
    platform::MapMode m_mode;
    platform::DcPoint m_windowOrg;
    platform::DcSize m_windowExt;
    Viewport m_viewport;
};

// The logical page DrawFrame composes a printed display in.
platform::DcRect PrintedPageRect(bool landscape, bool scope);
platform::DcSize PlotWindowExtent(bool impedance);
Viewport PlotViewport(bool landscape, bool scope, int horzRes, int vertRes);
// A landscape page's notes panel sits lower and wider than the plot's mapping puts it.
Viewport LandscapeNotesViewport(int horzRes, int vertRes);

inline constexpr int kLogoWindowExtent = 10000;  // the logo's and the title block's window, both axes
Viewport LogoViewport(bool landscape, int horzRes, int vertRes);
// Portrait pages keep the logo's mapping; landscape ones move the block to the lower right.
Viewport TitleBlockViewport(bool landscape, int horzRes, int vertRes);

// The title block's mapping: the logo's window on the block's viewport.
void MapTitleBlock(platform::DrawingContext& dc, bool landscape, int horzRes, int vertRes);

// The title block's frame in its own logical units (y negative, downwards),
// and its shadow, that far right of the frame and below it.
inline constexpr int kTitleFrameTop = -7950, kTitleFrameBottom = -9870, kTitleDivider = -9230;
inline constexpr int kTitleFramePen = 15, kTitleShadowPen = 10;
inline constexpr int kTitleShadowOffset = 16, kTitleShadowDepth = 23;

}  // namespace view
