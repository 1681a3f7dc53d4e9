// The meter panel: the input level in mV and dBu (or dB SPL), the crest
// factor and the DC offset at the top left of the plot; the level bar of the
// RTA and the scale captions of the oscilloscope. Its measurement takes the
// newest block of each new analysis frame.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/InputSelect.h"
#include "engine/dsp/DisplayRounding.h"
#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "state/AppState.h"
#include "view/AppView.h"
#include "view/ViewFonts.h"

using platform::DrawingContext;

namespace {

// Rows are spaced by this: rowY(row) is y0 + 31 * (row - 1), so row 1 lies at y0 and row 3 at y0 +
// 62.
constexpr int kRowHeight = 31;

// A value that rounds to zero prints without a sign.
std::string MeterText(const char* format, double value) {
    std::string text = platform::formatNumber(format, value);
    // For example -0.00004 with "%2.4f" gives "-0.0000", which holds no digit from 1 to 9, so the
    // minus is erased and "0.0000" is shown.
    if (text.find_first_of("123456789") == std::string::npos) std::erase(text, '-');
    return text;
}

// Fewer decimals as the value grows: 1234.56 gives "1234.6" and 5.12345 gives "5.1235"; a negative
// value takes "%2.4f".
const char* MvFormat(double mv) { return mv >= 1000 ? "%2.1f" : mv >= 100 ? "%2.2f" : mv >= 10 ? "%2.3f" : "%2.4f"; }
// Two decimals at -100 dB or below, three for a magnitude of 10 or more, four otherwise.
const char* DbuFormat(double db) { return db <= -100 ? "%2.2f" : db >= 10 || db <= -10 ? "%2.3f" : "%2.4f"; }
const char* SplFormat(double db) { return db >= 100 ? "%2.2f" : db >= 10 ? "%2.3f" : "%2.4f"; }
const char* CrestFormat(double v) { return v > 10 ? "%2.3f" : "%2.4f"; }
const char* DcFormat(double mv) { return mv >= 100 ? "%2.2f" : "%2.3f"; }

// Where the panel's columns and rows lie.
struct MeterLayout {
    int vx = 45;   // value column
    int cx = 105;  // captions, right of the value column
    int bw = 167;  // width of a block's background
    int kx = 0;    // crest-factor column
    int y0 = 0;    // first row
    int crestBackLeft = 0;
};

// The crest column stands at a share of the width but never left of the value block's right end:
// with width 400 on screen, 0.3 * 400 = 120 is less than 45 + 167 = 212, so kx is 212.
MeterLayout LayoutFor(bool paper, bool landscape, bool scope, int width) {
    MeterLayout m;
    if (!paper) {
        m.kx = std::max(static_cast<int>(0.3 * width), m.vx + m.bw);
        if (scope) {
            m.vx = 5;
            m.bw = 175;
        }
        m.crestBackLeft = m.kx - 3;
        return m;
    }
    if (scope) {
        m.vx = 5;
        m.cx = landscape ? 97 : 86;
        m.bw = landscape ? 151 : 134;
        m.kx = std::max(static_cast<int>(0.52 * width), m.vx + m.bw);
        m.y0 = -2;
    } else {
        m.cx = landscape ? 94 : 83;
        m.bw = landscape ? 150 : 133;
        m.kx = std::max(static_cast<int>(0.32 * width), m.vx + m.bw);
    }
    // The crest background starts a few units left of its column: 5 in scope or portrait, 3 in
    // landscape otherwise.
    m.crestBackLeft = m.kx - (scope || !landscape ? 5 : 3);
    return m;
}

}  // namespace

void CAppView::UpdateMeasurements() {
    CAppState& app = *m_pApp;
    CDocRTA& wb = Rta(0);
    // Recording the frame before the size checks below means a frame that fails them is not tried
    // again on the next draw.
    if (!app.m_inputRunning || m_frameSequence == m_meteredFrame) return;
    m_meteredFrame = m_frameSequence;
    const int frames = app.m_inputFramesPerBuffer;
    if (frames <= 0) return;
    const int fftSize = app.m_analyzerFftSize;  // the capture's and the pipeline's N
    // The newest block is the last whole block of the FFT-sized frame: fftSize 4096 and 1024
    // frames give 4 blocks and first = 3072. With more frames than fftSize, blocks is 1 and first
    // is 0.
    const int blocks = std::max(1, fftSize / frames);
    const size_t first = static_cast<size_t>(blocks - 1) * static_cast<size_t>(frames);
    // Nothing is measured when the analysis frame is too short to hold that block.
    if (first + static_cast<size_t>(frames) > m_analysisFrame.size()) return;

    // The DC level is updated only after more warm-up counts than there are blocks, outside a
    // running measurement and outside the oscilloscope; it changes only when AccumulateDc reports
    // a mean.
    if (m_warmupCount > blocks && !app.m_measurementRunning && app.m_displayMode != kScopeDisplay) {
        double mean = 0;
        if (engine::AccumulateDc(m_dcSum, fftSize, m_dcAccumulator, mean)) {
            app.m_dcLevel = mean;
            m_dcOffsetMv = engine::RoundTo5Significant(mean * app.m_dvmLevelCal);
        }
    }
    double rms = 0, peak = 0;
    // The level is taken from the newest block only, with the current DC level passed in, and is
    // scaled to mV by the level calibration.
    if (engine::AccumulateLevel(m_analysisFrame.subspan(first, static_cast<size_t>(frames)), app.m_dcLevel,
                                m_levelAccumulator, rms, peak)) {
        m_levelRawRms = rms;
        wb.m_rmsLevelMv = rms * app.m_dvmLevelCal;
        wb.m_peakLevelMv = peak * app.m_dvmLevelCal;
    }
}

void CAppView::DrawMeters(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const bool paper = dc.IsPrinting();
    if (paper && !app.m_printMeters) return;
    UpdateMeasurements();

    // The Workbench, else the highest shown memory.
    const CDocRTA* source = nullptr;
    // Slot 0 is tried first, then slots 20 down to 1, so the highest shown memory wins when the
    // Workbench is hidden.
    for (int slot : {0, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1})
        if (!source && Rta(slot).m_visible) source = &Rta(slot);
    m_meters = source
                   ? engine::ReadMeters(source->m_rmsLevelMv, source->m_peakLevelMv, source->m_splCal,
                                        source->m_sweepMeasurement != 0, true, app.m_splMode != 0, app.m_zeroDbuVolts)
                   : engine::ReadMeters(0, 0, 0, true, false, app.m_splMode != 0, app.m_zeroDbuVolts);
    const engine::MeterReading& r = m_meters;

    const int w = m_drawRect.Width(), h = m_drawRect.Height();
    const bool scope = app.m_displayMode == kScopeDisplay;
    const MeterLayout m = LayoutFor(paper, m_printLandscape != 0, scope, w);
    const auto rowY = [&](int row) { return m.y0 + kRowHeight * (row - 1); };
    const bool mv = app.m_meterLevelInMv, db = app.m_meterLevelInDb;
    const bool ratio = app.m_meterCrestFactorRatio, crestDb = app.m_meterCrestFactorInDb;

    // The background is one row high per row in use: mV takes one and dB two, so both together
    // cover 3 * 31 = 93 units below y0.
    if (mv || db)
        dc.FillRect({m.vx - 3, m.y0 + 3, m.vx + m.bw - 3, m.y0 + kRowHeight * ((mv ? 1 : 0) + (db ? 2 : 0))},
                    m_curBackBrush);
    if (ratio || crestDb)
        dc.FillRect({m.crestBackLeft, m.y0 + 3, m.kx - 3 + m.bw, m.y0 + kRowHeight * (ratio && crestDb ? 2 : 1)},
                    m_curBackBrush);

    const platform::Font oldFont = dc.CurrentFont();
    const platform::TextAlign oldAlign = dc.SetTextAlign(platform::TextAlign::Left);
    const auto item = [&](int x, int captionX, int y, const std::string& value, const char* top, const char* below) {
        dc.SelectFont(view::fonts::kMeterValue);
        dc.TextOut(x, y, value);
        dc.SelectFont(view::fonts::kPanelText);
        dc.TextOut(captionX, y + 2, top);
        dc.TextOut(captionX, y + 16, below);
    };
    const int captionX = m.vx + m.cx, crestCaptionX = m.kx + m.cx - 8;

    if (app.m_meterLevelInDc)
        item(m.vx, captionX, rowY(3), MeterText(DcFormat(m_dcOffsetMv), m_dcOffsetMv), "Input Offset", "mVDC");
    if (mv) item(m.vx, captionX, rowY(1), MeterText(MvFormat(r.levelMv), r.levelMv), "Input Level", "mV rms");
    if (db) {
        // The dB pair follows the mV row when it is shown, taking rows 2 and 3, else rows 1 and 2.
        const int peakRow = mv ? 2 : 1;
        if (app.m_splMode) {
            // SPL readings are held at 0 dB or above.
            const double average = std::max(r.levelDbu + r.splCal, 0.0);
            const double peak = std::max(r.splCal + r.peakDbu, 0.0);
            item(m.vx, captionX, rowY(peakRow), MeterText(SplFormat(peak), peak), "Input Level", "dB SPL pk");
            item(m.vx, captionX, rowY(peakRow + 1), MeterText(SplFormat(average), average), "Input Level",
                 "dB SPL avg");
        } else {
            item(m.vx, captionX, rowY(peakRow), MeterText(DbuFormat(r.peakDbu), r.peakDbu), "Input Level", "dBu peak");
            item(m.vx, captionX, rowY(peakRow + 1), MeterText(DbuFormat(r.levelDbu), r.levelDbu), "Input Level",
                 "dBu rms");
        }
    }
    if (ratio)
        item(m.kx, crestCaptionX, rowY(1), MeterText(CrestFormat(r.crestRatio), r.crestRatio), "Crest Factor", "mV/mV");
    if (crestDb)
        item(m.kx, crestCaptionX, rowY(ratio ? 2 : 1), MeterText(CrestFormat(r.crestDb), r.crestDb), "Crest Factor",
             "dB");

    if (db && app.m_displayMode == kRtaDisplay) {
        // The level bar at the left edge, with its peak mark.
        const int colour = app.m_analyzerInput == engine::kInputRight ? 1 : 0;
        const platform::Pen oldPen = dc.SelectPen((*m_curPens)[colour]);
        const platform::Brush oldBrush = dc.SelectBrush((*m_curBrushes)[colour]);
        const double q = app.m_splMode ? r.splCal - app.m_splOffsetInt + r.levelDbu : r.levelDbu;
        const int top = view::TruncPixel(m_plotTop), bottom = view::TruncPixel(m_plotBottom);
        // Clamping to max(top, bottom) keeps the upper bound from falling below the lower one,
        // which std::clamp requires.
        const int barTop = std::clamp(view::TruncPixel(q * m_dbScale + m_dbOffset + 0.3), top, std::max(top, bottom));
        dc.Rectangle(2, barTop, 14, bottom);
        int peakY = view::TruncPixel((q + r.crestDb) * m_dbScale + m_dbOffset + 0.3);
        // A peak at or below the plot's bottom is drawn just beneath it rather than further down.
        if (peakY >= bottom) peakY = bottom + 1;
        // The peak mark is two lines, one pixel apart, to make it two pixels thick.
        for (int y : {peakY, peakY + 1}) {
            dc.MoveTo(2, y);
            dc.LineTo(14, y);
        }
        dc.SelectPen(oldPen);
        dc.SelectBrush(oldBrush);
    }

    if (scope && app.m_showTimeVoltScales) {
        dc.SelectFont(view::fonts::kPanelText);
        const int y = h - 15;
        dc.TextOut(3, y, platform::formatNumber("%1.6G", app.m_msPerDiv));
        dc.TextOut(30, y, "ms/DIV");
        dc.TextOut(w / 2 + 7, y, platform::formatNumber("%1.6G", app.m_voltsPerDiv));
        dc.TextOut(w / 2 + 41, y, "Volts/DIV");
    }
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}
