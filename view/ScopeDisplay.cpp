// The oscilloscope display: graticule, capture length, DC removal, trigger
// and the traces of the chosen input; on paper the scope settings below.

#include <algorithm>
#include <cmath>

#include "engine/audio/CaptureRing.h"
#include "engine/audio/InputSelect.h"
#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "state/AppState.h"
#include "view/AppView.h"
#include "view/ViewFonts.h"

using platform::DrawingContext;
using platform::Pen;

namespace {

constexpr int kMostInterchannelOffset = 4096;  // frames; a damaged setting reads no further
constexpr double kLandscapeTextWidth = 0.73;

void Line(DrawingContext& dc, int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

}  // namespace

void CAppView::DrawScopeGraticule(DrawingContext& dc) {
    const bool paper = dc.IsPrinting();
    const int w = m_drawRect.Width() - (paper ? 0 : 2);
    const int h = m_drawRect.Height() - (paper ? 0 : 2);
    const int x0 = paper ? 0 : 1, y0 = x0;
    const Pen oldPen = dc.SelectPen(m_curMinorGridPen);
    for (int k = 1; k < 10; ++k)
        if (k != 5) Line(dc, k * w / 10, y0, k * w / 10, h);
    for (int k = 1; k < 8; ++k)
        if (k != 4) Line(dc, x0, k * h / 8, w, k * h / 8);

    dc.SelectPen(m_curMajorGridPen);
    for (int k = 1; k < 50; ++k) Line(dc, k * w / 50, h / 2 - h / 100 + 1, k * w / 50, h / 2 + h / 100);
    for (int k = 1; k < 40; ++k) Line(dc, w / 2 - w / 140, k * h / 40, w / 2 + w / 140, k * h / 40);

    dc.SelectPen(m_curFramePen);
    Line(dc, x0, h / 2, w, h / 2);
    Line(dc, w / 2, y0, w / 2, h);
    Line(dc, x0, y0, w, y0);
    Line(dc, w, y0, w, h);
    Line(dc, x0, h, w, h);
    Line(dc, x0, y0, x0, h);
    dc.SelectPen(oldPen);
}

std::span<double> CAppView::TakeScopeRing(size_t count) {
    constexpr size_t first = engine::kFirstCapturedElement;
    count = std::clamp(count, first, m_pDoc->m_captureBuffer.size());
    if (m_scopeRing.size() < count) m_scopeRing.resize(count);
    const std::span<double> ring(m_scopeRing.data(), count);
    if (!m_pApp->m_inputRunning) {
        // Stopping laid the capture out in time order (CaptureRing::Straighten).
        std::copy_n(m_pDoc->m_captureBuffer.begin(), count, ring.begin());
        return ring;
    }
    // The newest stretch in time order, laid out as the stopped capture is:
    // a trace never crosses the position the audio thread writes at. What
    // follows it is not captured yet and is not drawn.
    std::fill_n(ring.begin(), first, 0.0);
    const size_t copied = m_host.ReadCaptureRing(ring.subspan(first));
    m_captureIndex = copied > 0 ? static_cast<int>(first + copied) : 1;  // 1: nothing captured, as at a start
    return ring.first(first + copied);
}

int CAppView::ScopeCaptureLength() const {
    const CAppState& app = *m_pApp;
    const engine::ScopeCapture capture = engine::ScopeCaptureFor(app.m_msPerDiv, app.m_inputSampleRate,
                                                                 std::max(app.m_inputChannels, 1), app.IsTestSystem());
    return std::min(capture.Length(), static_cast<int>(m_pDoc->m_captureBuffer.size()) - 2);
}

void CAppView::DrawTrace(DrawingContext& dc, std::span<const double> ring, const view::TraceSource& source,
                         const view::TraceShape& shape) {
    view::DecimateTrace(ring, m_scopeStart, source, shape, m_traceMarks);
    const Pen& pen = dc.CurrentPen();
    const platform::Brush dot{pen.color};
    for (const view::TraceMark& mark : m_traceMarks) {
        switch (mark.kind) {
            case view::TraceMark::Move:
                dc.MoveTo(mark.x, mark.y);
                break;
            case view::TraceMark::Line:
                dc.LineTo(mark.x, mark.y);
                break;
            case view::TraceMark::Dot:
                dc.FillRect({mark.x - 1, mark.y - 1, mark.x + 1, mark.y + 1}, dot);
                dc.MoveTo(mark.x, mark.y);
                break;
            case view::TraceMark::Stroke:
                dc.MoveTo(mark.x, mark.y);
                dc.LineTo(mark.x, mark.yEnd + 1);
                break;
        }
    }
}

void CAppView::DrawScopeTrace(DrawingContext& dc) {
    m_host.ShowNotesInNotesBar(Rta(0).m_scopeNotes);
    TraceScopeInput(dc);
    // Every printed scope page carries its settings and notes, with or without a trace.
    if (dc.IsPrinting()) DrawScopeSettingsText(dc);
}

void CAppView::TraceScopeInput(DrawingContext& dc) {
    CAppState& app = *m_pApp;
    const double ms = app.m_msPerDiv;
    const int channels = std::max(m_inputChannels, 1);
    const engine::ScopeCapture capture =
        engine::ScopeCaptureFor(ms, app.m_inputSampleRate, channels, app.IsTestSystem());
    const int ringCapacity = static_cast<int>(m_pDoc->m_captureBuffer.size());
    m_pDoc->m_captureLength = ScopeCaptureLength();
    m_triggerStep = engine::ScopeTriggerStep(ms);
    m_triggerOnRight = app.m_triggerLeftChannel ? 0 : 1;
    m_scopeStart = 0;

    // The ring as far as the search, the pan and one screen can read.
    const int offset = std::clamp(app.m_interchannelSampleOffset, 0, kMostInterchannelOffset);
    const double perScreen = ms / 100 * app.m_inputSampleRate * channels;
    const double furthest = capture.margin + 4.0 + std::max(m_scopeOffset, 0) + perScreen + 2 * offset + 2 * channels;
    const size_t wanted = static_cast<size_t>(
        std::clamp(std::max({furthest, double(capture.Length()), capture.margin + 8.0 * m_triggerStep}), 0.0,
                   double(ringCapacity)));
    const std::span<double> ring = TakeScopeRing(wanted);
    if (ring.size() < 4) return;

    if (app.m_scopeRemoveDc) {
        ring[0] = ring[1] = 0;
        if (app.m_inputRunning) {
            m_dcLeft = m_dcRight = 0;
            engine::ScopeDc dc{app.m_scopeDcEstimateL, app.m_scopeDcEstimateR, m_dcAverageCount};
            if (engine::UpdateScopeDc(ring, ms, channels, m_captureIndex, dc)) {
                m_dcLeft = dc.left;
                m_dcRight = dc.right;
            }
            app.m_scopeDcEstimateL = dc.left;
            app.m_scopeDcEstimateR = dc.right;
            m_dcAverageCount = dc.count;
        }
    } else {
        m_dcLeft = m_dcRight = 0;
    }

    engine::TriggerSearch search;
    search.msPerDiv = ms;
    search.voltsPerDiv = app.m_voltsPerDiv;
    search.triggerPos = m_triggerPos;
    search.step = m_triggerStep;
    search.onRight = m_triggerOnRight != 0;
    search.margin = capture.margin;
    m_scopeStart = engine::FindScopeTrigger(ring, search);
    if (m_scopeFreeRun) m_scopeStart = 2;
    m_triggerIndex = 2 * (m_scopeStart / 2) + 2;
    m_scopeStart = m_triggerIndex + m_scopeOffset;
    if (m_scopeStart < 0) m_scopeStart = 2;
    // No edge, no free run and no pan: a triggered scope shows no trace.
    if (m_scopeStart == 2 && !app.m_autoTrigger && !m_scopeFreeRun) return;

    const int w = m_drawRect.Width(), h = m_drawRect.Height();
    // The screen's picture ends at the plot's edges; a page goes on below it
    // with the settings and the notes, and no trace may reach them.
    const platform::ClippedTo plot(dc, {0, 0, w, h});
    view::TraceShape shape;
    shape.width = w;
    shape.height = h;
    shape.samplesPerScreen = perScreen;
    shape.channels = channels;
    shape.scale = app.m_voltsPerDiv > 0 ? h * app.m_scopeVoltsFactor * app.m_dvmLevelCal / app.m_voltsPerDiv : 0;
    shape.dots = !app.m_scopeLineMode;
    const view::TraceSource left{0, m_dcLeft};
    const view::TraceSource right{1, m_dcRight};
    const auto trace = [&](int colour, const view::TraceSource& source, double centre, bool clamp) {
        shape.centre = centre;
        shape.clampToArea = clamp;
        WithCurvePen(dc, colour, [&] { DrawTrace(dc, ring, source, shape); });
    };
    switch (app.m_scopeInput) {
        case engine::kInputRight:
            trace(1, right, h / 2, false);
            break;
        case engine::kInputBoth:
            trace(0, left, h / 4, true);
            trace(1, right, 3 * h / 4, false);
            break;
        case engine::kInputDifference:
        case engine::kInputSum:
            trace(0, {0, m_dcLeft, app.m_scopeInput == engine::kInputSum ? 1 : -1, 2 * offset + 1, m_dcRight}, h / 2,
                  true);
            break;
        default:
            trace(0, left, h / 2, true);
            break;
    }
}

void CAppView::DrawScopeSettingsText(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const platform::Font oldFont = dc.SelectFont(view::fonts::kPanelText);
    const platform::Rgb oldColour = dc.SetTextColor({0, 0, 0});
    // The time base in as many digits as it has: 0.05 ms/div must not print as 0.
    const std::string text =
        platform::formatNumber("Oscilliscope Settings: \t\tVolts per division = %5.3f", app.m_voltsPerDiv) +
        platform::formatNumber("\t\tmSec per division = %5G \r\n\r\n", app.m_msPerDiv) + Rta(0).m_scopeNotes;
    const int w = m_drawRect.Width(), h = m_drawRect.Height();
    const int right = m_printLandscape ? static_cast<int>(w * kLandscapeTextWidth) : w;
    // Long notes go round the title block and end in "…" where the room ends, as the notes panels' do.
    const view::NotesRoom room = PrintedNotesRoom(dc, {m_drawRect.left, h + 10, right, 2 * h - 100});
    view::NotesWriter out(dc, room, room.box.top);
    out.Write(text, room.box.left, room.Rows(out.RowHeight()));
    dc.SelectFont(oldFont);
    dc.SetTextColor(oldColour);
}
