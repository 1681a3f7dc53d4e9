// The keyboard reference: a strip of piano keys along the bottom of the
// drawing area, under the frequency axis of the spectrum and impedance plots.
// White keys span the document's key boundaries (a seventh of an octave
// apart); those outside the piano's 27.5 Hz..4186 Hz are dark grey. Black keys
// stand on the boundaries, skipping the two places per octave a piano has none.

#include "memories/AppDoc.h"
#include "state/AppState.h"
#include "view/AppView.h"

using platform::Brush;
using platform::DrawingContext;
using platform::Pen;
using view::TruncPixel;

namespace {

constexpr platform::Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kDarkGrey{64, 64, 64};
constexpr double kLowestPianoHz = 27.5, kHighestPianoHz = 4186;
constexpr int kWhiteKeyHeight = 48, kBlackKeyBottom = 17;
constexpr int kKeysPerOctave = 7;

// Where in the octave's pattern of seven white keys the first boundary of
// the strip falls, by the low frequency limit; positions 3 and 7 have no black key.
int FirstPatternPosition(double fLow) {
    for (double hz : {5000.0, 10000.0, 20000.0, 10.0, 20.0})
        if (fLow == hz) return 4;
    for (double hz : {500.0, 1000.0, 2000.0})
        if (fLow == hz) return 1;
    for (double hz : {50.0, 100.0, 200.0})
        if (fLow == hz) return 6;
    return 1;
}

}  // namespace

void CAppView::DrawPianoKeyboard(DrawingContext& dc) {
    const CAppState& app = *m_pApp;
    const bool impedance = app.m_displayMode == kImpedanceDisplay;
    const double fLow = impedance ? app.m_zMinFreq : app.m_rtaMinFreq;
    const double fHigh = impedance ? app.m_zMaxFreq : app.m_rtaMaxFreq;
    const view::FrequencyMapping fm = impedance ? ImpedanceFrequencyMapping() : WorkbenchFrequencyMapping();
    const auto& keys = m_pDoc->m_keyboardKeyHz;
    const int count = static_cast<int>(keys.size());
    const int h = m_areaHeight;
    auto x = [&](int k) { return TruncPixel(fm.X(keys[k])); };

    // The first key starts at the first boundary at or above the low limit;
    // the last ends at the last boundary below the high limit.
    int first = 0;
    if (fLow > keys[0])
        while (first < count - 1 && keys[first] < fLow) ++first;
    int last = 0;
    if (fHigh > keys[0])
        while (last < count - 1 && keys[last + 1] < fHigh) ++last;

    const Pen oldPen = dc.SelectPen({kBlack, 0});  // one device pixel, as a stock pen
    const Brush oldBrush = dc.CurrentBrush();
    int whiteLeft = 0, whiteRight = 0;
    for (int k = first; k < last; ++k) {
        const bool onPiano = keys[k + 1] >= kLowestPianoHz && keys[k] <= kHighestPianoHz;
        dc.SelectBrush({onPiano ? kWhite : kDarkGrey});
        whiteLeft = x(k);
        whiteRight = x(k + 1);
        dc.Rectangle(whiteLeft, h - kWhiteKeyHeight, whiteRight, h - 1);
    }

    if (first < last - 1) {
        dc.SelectBrush({kBlack});
        // Half the width of the last white key, negative as the Rectangle corners come in either order.
        const int half = TruncPixel((whiteLeft - whiteRight) * 0.25);
        int position = FirstPatternPosition(fLow);
        for (int m = first + 1; m < last; ++m) {
            if (position != 3 && position != kKeysPerOctave) {
                const int centre = x(m);
                dc.Rectangle(TruncPixel(centre - half + 1), h - kWhiteKeyHeight, TruncPixel(centre + half),
                             h - kBlackKeyBottom);
            }
            position = position % kKeysPerOctave + 1;
        }
    }
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}
