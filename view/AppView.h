#pragma once
// The one view of the main window. Besides drawing every display, it owns the
// analysis work arrays the spectrum pipeline runs on, the counters that pace
// the measurement sequences, and the pens, brushes and fonts of the plots.
//
// Frames are composed from the render tick (OnRenderTick), never from a paint
// event: when the engine published a new analysis frame or a redraw was asked
// for (Invalidate), and the window is not minimised. The picture is drawn into
// the window's off-screen image and shown with one copy; while a measurement
// sequence runs nothing is shown. The view never runs a sequence: the
// sequence runner asks for the analysis of the captured frame
// (AnalyseNewestFrame) and ends the sequence before the view draws.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/InputSelect.h"
#include "engine/dsp/BandTables.h"
#include "engine/dsp/FftBuffer.h"
#include "engine/dsp/FftWindow.h"
#include "engine/dsp/LevelMeter.h"
#include "engine/dsp/ScopeSignal.h"
#include "engine/dsp/SpectrumPipeline.h"
#include "platform/core/Commands.h"
#include "platform/core/DrawingContext.h"
#include "platform/core/DrawingWindow.h"
#include "platform/core/Printing.h"
#include "view/ColorSchemes.h"
#include "view/ImpedanceAxis.h"
#include "view/ImpedanceColumns.h"
#include "view/NotesFlow.h"
#include "view/PageMapping.h"
#include "view/ScopeTrace.h"
#include "view/SpectrumLayout.h"
#include "view/ViewHost.h"

class CAppState;
class CAppDoc;
class CDocRTA;
class CDocZ;

class CAppView : public platform::CommandTarget, public platform::DrawingWindowClient, public platform::PrintClient {
public:
    static constexpr int kFftWorkSize = 131072;
    static constexpr int kSpectrumBins = 65536;

    CAppView(CAppState& app, CAppDoc& doc, view::ViewHost& host);
    // The same, with a host the view keeps for its lifetime.
    CAppView(CAppState& app, CAppDoc& doc, std::unique_ptr<view::ViewHost> host);
    ~CAppView() override;

    // The window frames are shown in; null detaches.
    void AttachWindow(platform::DrawingWindow* window);
    // Size of the drawing area when no window is attached (tests, benchmarks).
    void SetClientSize(platform::DcSize size) { m_clientSize = size; }
    // Composes the picture again at the next render tick (woken for it).
    void Invalidate() {
        m_redrawRequested = true;
        m_host.RequestRenderTick();
    }
    // A frame waits to be composed (a minimised window waits until it shows again).
    bool RedrawPending() const;

    // The pace of the running average (m_averageCount, m_warmupCount).
    // The next analysed frame starts a new average.
    void RestartAveraging() { m_averageCount = 1; }
    // A stream has just started: the first frames only fill the sliding
    // frame, and the new average starts after them.
    void StartWarmup() {
        m_warmupCount = 0;
        RestartAveraging();
    }
    // No warm-up is waited for: the next frame is drawn at once.
    void SkipWarmup() { m_warmupCount = engine::kNoWarmupPending; }

    // The render tick: runs the frame dispatcher when there is something to draw.
    void OnRenderTick();
    // The spectrum pipeline takes the newest published frame now, without
    // drawing (a measurement sequence's analysis, also while minimised).
    void AnalyseNewestFrame();
    // Composes a frame at once, also while the program starts (its first picture).
    void ComposeNow();

    // Composes one frame into the context's off-screen image and shows it;
    // on a printing context, the printed page.
    void OnDraw(platform::DrawingContext& dc);
    void DrawFrame(platform::DrawingContext& dc);
    void SelectColorScheme(platform::DrawingContext& dc);
    // The logo at the top right of every shown frame and printed page.
    void DrawOverlay(platform::DrawingContext& dc);
    void DrawLogo(platform::DrawingContext& dc);

    // Printing: one page of the current display with the logo and the title
    // block. The print loop calls these in this order; after the job the
    // view's screen layout and drawing resources are as they were before it.
    bool OnPreparePrinting(platform::PrintInfo& info) override;
    void OnBeginPrinting(platform::DrawingContext& dc, platform::PrintInfo& info) override;
    void OnPrepareDC(platform::DrawingContext& dc, platform::PrintInfo& info) override;
    void OnPrint(platform::DrawingContext& dc, platform::PrintInfo& info) override;
    void OnEndPrinting(platform::DrawingContext& dc, platform::PrintInfo& info) override;
    // The user's name, company and address at the bottom right of the page.
    void DrawPrintTitleBlock(platform::DrawingContext& dc);

    // Spectrum plot.
    void ComputeSpectrumLayout();
    void ComputeImpedanceLayout(platform::DrawingContext& dc);
    void DrawSpectrumGrid(platform::DrawingContext& dc);
    void DrawSpectrumAxes(platform::DrawingContext& dc);
    // Analyses the newest frame and draws the curves and axes (and the
    // keyboard strip when it is on); false while the pipeline warms up
    // (nothing drawn, the frame is not shown). A printed page is always drawn.
    bool ProcessSpectrumFrame(platform::DrawingContext& dc);
    // The pipeline's part of it: a frame not analysed yet goes into the spectra
    // and the Workbench's band levels.
    engine::FrameOutcome AnalyseFrame();
    void DrawSpectrumCurves(platform::DrawingContext& dc);
    void DrawSpectrumCurve(CDocRTA& record, platform::DrawingContext& dc);
    void DrawSpectrumMarkerReadout(CDocRTA& record, platform::DrawingContext& dc);
    // The printed page's notes of the Workbench and every shown memory, under the plot.
    void DrawSpectrumNotesPanel(platform::DrawingContext& dc);
    // The piano keyboard under the frequency axis (the keyboard reference).
    void DrawPianoKeyboard(platform::DrawingContext& dc);
    // Band levels of the Workbench from m_averagedSpectrum (imports, old records).
    // Every level of the Workbench back to "no value" (peak hold restarts).
    void ResetBandAverages();

    // Oscilloscope: the graticule, then the traces from the capture ring.
    void DrawScopeGraticule(platform::DrawingContext& dc);
    void DrawScopeTrace(platform::DrawingContext& dc);
    // Ring values the oscilloscope uses at the current time base, rate and
    // channel count: its capture length, which a scope input must capture
    // with from its first buffer on.
    int ScopeCaptureLength() const;
    // The meter panel: takes the newest input block into the level and DC
    // measurements, then shows the readings of the shown record.
    void DrawMeters(platform::DrawingContext& dc);

    // Display-setting commands; each takes the value of its menu item (and
    // the item of the bar list that shows the same value).
    void OnTimePerDivision(double ms);
    void OnUpdateTimePerDivision(platform::CmdUI& ui, double ms) const;
    void OnVoltsPerDivision(double volts);
    void OnUpdateVoltsPerDivision(platform::CmdUI& ui, double volts) const;
    void OnDisplayChannel(engine::InputSelect select);
    void OnUpdateDisplayChannel(platform::CmdUI& ui, engine::InputSelect select) const;
    void OnBackgroundColor(int scheme);
    void OnUpdateBackgroundColor(platform::CmdUI& ui, int scheme) const;
    void OnToggleMeter(int CAppState::*flag);
    void OnUpdateToggleMeter(platform::CmdUI& ui, int CAppState::*flag) const;
    void OnMetersAllOn();
    void OnUpdateMetersAllOn(platform::CmdUI& ui) const;
    void OnMetersAllOff();
    void OnUpdateMetersAllOff(platform::CmdUI& ui) const;
    void OnTriggerSource(bool left);
    void OnUpdateTriggerSource(platform::CmdUI& ui, bool left) const;
    void OnAnalyzerChannel(engine::InputSelect select);
    void OnUpdateAnalyzerChannel(platform::CmdUI& ui, engine::InputSelect select) const;
    void OnHighFrequencyLimit(double hz, int item);
    void OnUpdateHighFrequencyLimit(platform::CmdUI& ui, double hz) const;
    void OnLowFrequencyLimit(double hz, int item);
    void OnUpdateLowFrequencyLimit(platform::CmdUI& ui, double hz) const;
    void OnUpperDbLimit(double db, int item);
    void OnUpdateUpperDbLimit(platform::CmdUI& ui, double db) const;
    void OnLowerDbLimit(double db, int item);
    void OnUpdateLowerDbLimit(platform::CmdUI& ui, double db) const;
    void OnFftLength(int size, int item);
    void OnUpdateFftLength(platform::CmdUI& ui, int size) const;
    void OnAverages(int averages);
    void OnUpdateAverages(platform::CmdUI& ui, int averages) const;
    // Alt+Left and Alt+Right: move the trace through the captured samples.
    void OnScopePanLeft();
    void OnScopePanRight();

    // Impedance plot (display mode 4), drawn after ComputeImpedanceLayout:
    // the grid goes before the plot, or after it when the grid is in front.
    void DrawImpedanceGrid(platform::DrawingContext& dc);
    // The curves, then the margins, labels and frame; on paper also the notes panel.
    void DrawImpedancePlot(platform::DrawingContext& dc);
    // Every shown record's curves (the Workbench last), the notes bar text and
    // the answer to a click that no curve took.
    void DrawImpedanceCurves(platform::DrawingContext& dc);
    // |Z| of one record, one rms value per pixel column, with its cursor; then its phase and readout.
    void DrawImpedanceMagnitude(platform::DrawingContext& dc, CDocZ& record);
    void DrawImpedancePhase(platform::DrawingContext& dc, CDocZ& record);
    // R, then X (offset by half the full scale); the Workbench only.
    void DrawResistanceCurve(platform::DrawingContext& dc, CDocZ& record);
    void DrawReactanceCurve(platform::DrawingContext& dc, CDocZ& record);
    void DrawImpedanceMarkerReadout(CDocZ& record, platform::DrawingContext& dc);
    // The printed page's entry for each shown curve, under the plot: with at
    // most two curves the driver's parameters in three columns, else a
    // one-line summary; then the record's notes.
    void DrawImpedanceNotesPanel(platform::DrawingContext& dc);
    void FormatDriverParameters(const CDocZ& record, platform::DrawingContext& dc);
    void FormatDriverSummary(platform::DrawingContext& dc, const CDocZ& record);

    // Window events.
    void OnWindowResized(platform::DcSize client) override;
    void OnMouseDown(platform::MouseButton button, platform::DcPoint at, platform::MouseKeys keys) override;
    void OnMouseMove(platform::DcPoint at, platform::MouseKeys keys) override;

    // ---- Fields ------------------------------------------------------------
    CAppState* m_pApp;
    CAppDoc* m_pDoc;
    CDocRTA* m_pCurrentRta;
    CDocZ* m_pCurrentZ;  // the impedance record drawn last (its notes are in the notes bar)

    // Analysis work arrays (the engine's spectrum pipeline runs on them).
    std::span<const double> m_analysisFrame;  // the newest published frame
    std::vector<double> m_silentFrame;        // the frame before any was published
    engine::FftBuffer m_fftWork;
    std::vector<double> m_averagedSpectrum;
    std::vector<double> m_latestSpectrum;
    std::vector<double> m_relativeReference;
    engine::WindowTables m_windowTables;

    // Engine counters and factors.
    int m_averageCount = 1;                        // divisor of the running average; 1 restarts averaging
    int m_warmupCount = engine::kNoWarmupPending;  // frames counted since a start
    int m_lastPeakHold = 0;                        // the peak-hold setting of the previous frame
    double m_dcSum = 0;                            // DC accumulator of the last analysed frame
    static constexpr double kQuickSweepFactor65536 = 63.89;
    static constexpr double kQuickSweepFactor32768 = 23.605;

    // Frame and sequence state.
    int m_inputChannels = 2;
    int m_captureIndex = 0;  // the scope's ring index after the newest captured value, as last read
    int m_printLandscape = 0;
    int m_printVertRes = 0, m_printHorzRes = 0;  // the printer's page in device pixels
    view::Viewport m_savedViewport;              // kept while a notes panel maps the page its own way
    int m_recreateGdi = 1;
    int m_sequenceFrameCount = 0;
    platform::DcRect m_drawRect;

    // Plot geometry.
    double m_plotLeft = 0, m_plotRight = 0, m_plotTop = 0, m_plotBottom = 0;
    double m_dbOffset = 0, m_dbScale = 0;
    int m_dbDivisions = 1;
    int m_plotHeight = 0;
    int m_areaLeft = 0, m_areaWidth = 0, m_areaTop = 0, m_areaHeight = 0;
    int m_labelRow = 0;
    int m_gridFirst = 1, m_gridLast = static_cast<int>(view::kGridFrequencies.size()) - 1;
    int m_labelFirst = 0, m_labelLast = static_cast<int>(view::kFrequencyLabels.size()) - 1;

    // Curve and marker state.
    int m_repaintRequest = 0;
    int m_repaintIssued = 0;
    platform::DcPoint m_clickPoint;
    bool m_ctrlKeyState = false;  // Ctrl held at the last mouse move: a click drags the impedance cursor

    // Oscilloscope state.
    double m_triggerPos = 0.0;  // the trigger slider, -100..100
    int m_scopeOffset = 0;      // pan position in ring values
    int m_scopeFreeRun = 0;     // a sweep runs: the trace starts at the ring start
    int m_scopeStart = 0;       // ring index where the trace starts
    int m_triggerIndex = 2;     // trigger position made even plus 2, before the pan offset
    int m_triggerStep = 2;
    int m_triggerOnRight = 0;
    double m_dcLeft = 0, m_dcRight = 0;  // DC removed from the traces in this frame
    int m_dcAverageCount = 0;            // frames in the running DC estimate; 0 at a start

    // Meter state.
    engine::LevelAccumulator m_levelAccumulator;
    engine::DcAccumulator m_dcAccumulator;
    double m_levelRawRms = 0, m_dcOffsetMv = 0;
    engine::MeterReading m_meters;

    // Drawing resources, made once; SelectColorScheme picks the current ones.
    std::array<view::SchemeResources, view::kScreenSchemes> m_screenResources;
    view::SchemeResources m_printMonochrome, m_printColour;
    const std::array<platform::Pen, view::kCurveColours>* m_curPens = nullptr;
    const std::array<platform::Brush, view::kCurveColours>* m_curBrushes = nullptr;
    platform::Pen m_curFramePen, m_curMajorGridPen, m_curMinorGridPen;
    platform::Brush m_curBackBrush;
    platform::Brush m_curPlotBrush;  // the plot area and the logo's box on paper
    platform::Rgb m_curTextColor;
    platform::Pen m_blackPen{{0, 0, 0}, 1};
    platform::Pen m_whitePen{{255, 255, 255}, 1};

    // The printed impedance page's notes panel: the box (its top moves down
    // as entries are written), the row and its three columns, their texts.
    platform::DcRect m_notesBox;
    std::array<platform::DcRect, 4> m_notesRects{};
    std::array<std::string, 4> m_paramText;
    int m_notesAdvance = 0;

private:
    CDocRTA& Rta(int slot) const;
    // The current display's picture into `dc`: the screen's off-screen image
    // or the printed page; false when a warming-up analyzer drew nothing.
    bool DrawDisplay(platform::DrawingContext& dc);
    // What a printed page changes of the screen's picture, kept from the start
    // of a print job and put back at its end.
    struct ScreenLayout {
        platform::DcRect drawRect;
        double plotLeft, plotRight, plotTop, plotBottom, dbOffset, dbScale;
        int dbDivisions, plotHeight, areaLeft, areaWidth, areaTop, areaHeight, labelRow;
        double rtaOrigin, rtaScale, zOrigin, zScale;
        const std::array<platform::Pen, view::kCurveColours>* pens;
        const std::array<platform::Brush, view::kCurveColours>* brushes;
        platform::Pen framePen, majorGridPen, minorGridPen;
        platform::Brush backBrush, plotBrush;
        platform::Rgb textColor;
    };
    ScreenLayout SaveScreenLayout() const;
    void RestoreScreenLayout(const ScreenLayout& layout);
    // A notes panel's mapping: on a landscape page one of its own, the plot's
    // kept in m_savedViewport.
    void MapNotesPanel(platform::DrawingContext& dc);
    // The title block's frame and shadow on the printed page, in device pixels.
    platform::DcRect TitleBlockOnPage(platform::DrawingContext& dc) const;
    // The room the page leaves a notes panel's box in dc's mapping: down to
    // the title block's foot at most, with the block's corner taken out.
    view::NotesRoom PrintedNotesRoom(platform::DrawingContext& dc, const platform::DcRect& box) const;
    // The dB mapping between the given top and the plot bottom.
    view::LevelMapping LevelMappingFrom(double top) const;
    view::FrequencyMapping WorkbenchFrequencyMapping() const;
    view::FrequencyMapping ImpedanceFrequencyMapping() const;
    // Grid columns at the grid frequencies between the limits (major ones at
    // majorHz), then 5n minor and n major rows across the plot.
    void DrawPlotGrid(platform::DrawingContext& dc, const view::FrequencyMapping& fm, double fLow, double fHigh,
                      std::span<const int> majorHz);
    // How far the margin fills reach: the bottom of the fill below the plot,
    // left of the area, and above the plot top.
    struct MarginReach {
        int belowBottom, sides, above;
    };
    void FillPlotMargins(platform::DrawingContext& dc, const MarginReach& reach);
    // Centred under the plot when the area is wider than 280 units.
    void DrawFrequencyLabels(platform::DrawingContext& dc, const view::FrequencyMapping& fm, double fLow, double fHigh);
    void DrawOhmsAndPhaseLabels(platform::DrawingContext& dc);
    // A marker readout: the box with the current pen and `brush`, one line of text per `lineHeight`.
    void DrawReadout(platform::DrawingContext& dc, const platform::DcRect& box,
                     std::initializer_list<std::string> lines, const platform::Font& font, int lineHeight,
                     const platform::Brush& brush);
    // A click near this column of a record's |Z| places, moves or removes its cursor.
    void PlaceImpedanceCursor(CDocZ& record, const view::PixelColumn& column, double y);
    // The cursor's white box, when this column holds the cursor's frequency
    // (never on paper); true when drawn.
    bool DrawImpedanceCursorBox(platform::DrawingContext& dc, const CDocZ& record, int x, int y, double previousHz,
                                double hz);
    // The R or X curve from m_zWork; a row near the bottom line moves down by bottomLift.
    void DrawPartCurve(platform::DrawingContext& dc, const CDocZ& record, int bottomLift);
    // The x of every band edge of a block under a mapping (right edges of the bands).
    const int* BandEdgeColumns(const engine::BandBlock& block, const view::FrequencyMapping& fm);
    // Takes the engine's newest frame when one was published; true when it did.
    bool TakeNewestFrame();
    engine::SpectrumSettings PipelineSettings() const;
    // Copies the ring the trace reads, one stretch of the input in time order
    // from ring index 2 on: the document's after a stop, or the running
    // capture's newest; its first `count` values, fewer where less is captured.
    std::span<double> TakeScopeRing(size_t count);
    // The trigger search and the traces of the chosen input; nothing is
    // traced without an edge, auto trigger, free run or pan.
    void TraceScopeInput(platform::DrawingContext& dc);
    // On paper, under the plot: the time base, the sensitivity and the scope notes.
    void DrawScopeSettingsText(platform::DrawingContext& dc);
    // One trace of the ring into `dc` with the current pen.
    void DrawTrace(platform::DrawingContext& dc, std::span<const double> ring, const view::TraceSource& source,
                   const view::TraceShape& shape);
    void UpdateMeasurements();
    // A limit command's value passed its rule: store it and keep the bar list in step.
    void SetLimit(double& limit, double value, view::ViewHost::BarList list, int item);
    // After the curves: a click that no record took asks for one more frame,
    // in which every drawn record drops its marker or cursor.
    void AnswerUnclaimedClick();
    // Runs draw() with curve pen and bar brush `index` selected, then restores both.
    template <class Draw>
    void WithCurvePen(platform::DrawingContext& dc, int index, Draw draw) {
        const platform::Pen oldPen = dc.SelectPen((*m_curPens)[index]);
        const platform::Brush oldBrush = dc.SelectBrush((*m_curBrushes)[index]);
        draw();
        dc.SelectPen(oldPen);
        dc.SelectBrush(oldBrush);
    }

    std::unique_ptr<view::ViewHost> m_ownedHost;
    view::ViewHost& m_host;
    platform::DrawingWindow* m_window = nullptr;
    platform::DcSize m_clientSize{800, 600};
    bool m_redrawRequested = true;
    std::uint64_t m_frameSequence = 0;
    std::unique_ptr<engine::SpectrumPipeline> m_pipeline;
    std::uint64_t m_meteredFrame = 0;  // the frame the meters measured last
    std::vector<double> m_scopeRing;   // the ring as the trace reads it
    std::vector<view::TraceMark> m_traceMarks;
    view::BinColumns m_binColumns;
    std::vector<double> m_zWork;  // R or X of the Workbench for one pass
    std::tuple<int, double, double> m_edgeColumnsKey{-1, 0, 0};
    std::vector<int> m_edgeColumns;
    ScreenLayout m_screenLayout{};
};
