/*
 * Builds and tears down the main view, makes it the client of its window, picks the drawing
 * resources of the colour scheme, and turns clicks and mouse moves into redraw requests. The
 * constructor registers the view in the application state, and the destructor undoes that and the
 * window link. Mouse handlers store m_clickPoint and set m_repaintRequest; after the curves are
 * drawn, AnswerUnclaimedClick decides whether one more frame is asked for.
 */
#include "view/AppView.h"

#include <algorithm>

#include "engine/audio/InputCapture.h"
#include "engine/dsp/BandLevels.h"
#include "memories/AppDoc.h"
#include "state/AppState.h"

using platform::DcPoint;
using platform::DcSize;
using platform::DrawingContext;

CAppView::CAppView(CAppState& app, CAppDoc& doc, view::ViewHost& host)
    : m_pApp(&app),
      m_pDoc(&doc),
      m_pCurrentRta(&doc.m_rta[0]),
      m_pCurrentZ(&doc.m_z[0]),
      m_silentFrame(kFftWorkSize, 0.0),
      m_fftWork(kFftWorkSize, engine::kBandPowerFloor),
      m_averagedSpectrum(kSpectrumBins, engine::kBandPowerFloor),
      m_latestSpectrum(kSpectrumBins, 0.0),
      m_relativeReference(kSpectrumBins, 0.0),
      m_host(host),
      m_zWork(CDocZ::kCurveCapacity / 2, 0.0) {
    // The destructor clears this link only while it still names this view.
    app.m_pView = this;
    const bool testSystem = app.IsTestSystem();
    for (int s = 0; s < view::kScreenSchemes; ++s)
        m_screenResources[s] = view::MakeScreenResources(view::kScreenColours[s]);
    m_printMonochrome = view::MakePrintResources(view::kPrintMonochrome, testSystem);
    m_printColour = view::MakePrintResources(view::kPrintColour, testSystem);
    m_pipeline = std::make_unique<engine::SpectrumPipeline>(m_windowTables);
}

// Delegating first binds m_host to the host object; moving the unique_ptr afterwards keeps the
// same object, so the reference stays valid for the view's life.
CAppView::CAppView(CAppState& app, CAppDoc& doc, std::unique_ptr<view::ViewHost> host) : CAppView(app, doc, *host) {
    m_ownedHost = std::move(host);
}

CAppView::~CAppView() {
    if (m_window) m_window->SetClient(nullptr);
    if (m_pApp->m_pView == this) m_pApp->m_pView = nullptr;
}

CDocRTA& CAppView::Rta(int slot) const { return m_pDoc->m_rta[slot]; }

void CAppView::AttachWindow(platform::DrawingWindow* window) {
    // The old window is told to stop calling this view before the new one is taken.
    if (m_window) m_window->SetClient(nullptr);
    m_window = window;
    if (m_window) {
        m_window->SetClient(this);
        m_clientSize = m_window->ClientSize();
    }
    Invalidate();
}

void CAppView::SelectColorScheme(DrawingContext& dc) {
    CAppState& app = *m_pApp;
    // Schemes are numbered from 1, so an out-of-range value such as 0 is reset to scheme 2 and
    // written back to the application state.
    if (app.m_backgroundColor <= 0 || app.m_backgroundColor > view::kScreenSchemes) app.m_backgroundColor = 2;
    const view::SchemeResources* set = &m_screenResources[app.m_backgroundColor - 1];
    bool bold = !app.m_barMode && app.m_displayBoldLines;
    // On a printing context the print settings replace both the set and the boldness; bar mode
    // never draws bold lines.
    if (dc.IsPrinting()) {
        set = app.m_printInColor ? &m_printColour : &m_printMonochrome;
        bold = !app.m_barMode && app.m_printBoldLines;
    }
    m_curPens = bold ? &set->boldCurves : &set->thinCurves;
    m_curBrushes = &set->bars;
    m_curFramePen = set->frame;
    m_curMajorGridPen = set->majorGrid;
    m_curMinorGridPen = set->minorGrid;
    m_curBackBrush = set->background;
    m_curPlotBrush = set->plotArea;
    m_curTextColor = set->text;
    dc.SetTextColor(set->text);
    m_recreateGdi = 0;
}

void CAppView::ResetBandAverages() {
    CDocRTA& wb = Rta(0);
    for (auto* levels : {&wb.m_level, &wb.m_levelSpareA, &wb.m_liveLevel, &wb.m_levelSpareB})
        levels->fill(CDocRTA::kNoLevel);
}

void CAppView::OnWindowResized(DcSize client) {
    m_clientSize = client;
    m_drawRect = {0, 0, client.cx, client.cy};
    ComputeSpectrumLayout();
    Invalidate();
}

void CAppView::OnMouseDown(platform::MouseButton button, DcPoint at, platform::MouseKeys) {
    if (button != platform::MouseButton::Left) return;
    const DisplayMode mode = m_pApp->m_displayMode;
    // Only these three displays keep the click point for their markers or cursors.
    if (mode == kRtaDisplay || mode == kArraySimDisplay || mode == kImpedanceDisplay) {
        m_clickPoint = at;
        m_repaintRequest = 1;
        Invalidate();
    }
}

void CAppView::AnswerUnclaimedClick() {
    if (m_repaintIssued) {
        // Trace: a click sets request=1; the next frame sets issued=1 and asks for one redraw;
        // that redraw only clears issued, so a request never loops.
        m_repaintIssued = 0;
    } else if (m_repaintRequest) {
        m_repaintIssued = 1;
        Invalidate();
    }
    m_repaintRequest = 0;
}

void CAppView::OnMouseMove(DcPoint at, platform::MouseKeys keys) {
    m_ctrlKeyState = keys.ctrl;
    // With Ctrl held, each move in the impedance display drags its cursor.
    if (m_pApp->m_displayMode == kImpedanceDisplay && keys.ctrl) {
        m_clickPoint = at;
        m_repaintRequest = 1;
        Invalidate();
    }
}
