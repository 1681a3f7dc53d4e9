#pragma once
// A session of the test-system edition with the simulated jig (JigSession)
// and the driver every loudspeaker test measures: Re 6 ohm, Le 0.5 mH,
// fs 40 Hz, Qms 4, Qes 0.5 on a 130 mm piston; with M(ms) 15 g its V(as) is
// 26.12 litres. Its figures are those of a 48 kHz sweep.

#include "platform/qt/ViewWidget.h"
#include "shell/frame/MainFrame.h"
#include "tests/shell/support/JigSession.h"
#include "view/AppView.h"

#include <QImage>
#include <QMainWindow>
#include <cmath>
#include <string>

namespace loudspeakertest {

using testsupport::JigDevice;

inline constexpr double kRe = 6, kLe = 0.5e-3, kFs = 40, kQms = 4, kQes = 0.5;
inline constexpr double kDiameterMm = 130, kMmsGrams = 15, kVasLitres = 26.12;
inline constexpr int kRate = 48000;

inline JigDevice Driver(double fs = kFs) { return JigDevice::loudspeaker(kRe, kLe, fs, kQms, kQes); }

// The driver on a closed box of `litres`: the box's air stiffens the
// suspension by 1 + V(as)/V(B), which raises f(s) and both Q values by its root.
inline JigDevice DriverOnBox(double litres) {
    const double rise = std::sqrt(1 + kVasLitres / litres);
    return JigDevice::loudspeaker(kRe, kLe, kFs * rise, kQms * rise, kQes * rise);
}

// The driver with `grams` on its cone: f(s) falls and both Q values rise by sqrt(1 + m/M(ms)).
inline JigDevice DriverWithMass(double grams) {
    const double heavier = std::sqrt(1 + grams / kMmsGrams);
    return JigDevice::loudspeaker(kRe, kLe, kFs / heavier, kQms * heavier, kQes * heavier);
}

class LoudspeakerSession : public JigSession {
public:
    // The device the next sweep measures, at 48 kHz.
    void ConnectAt48k(CApp& app, const JigDevice& device, const testsupport::JigOptions& options = {}) {
        app.m_inputSampleRate = app.m_outputSampleRate = kRate;
        wire.emplace(device, kRate, options);
    }

    static CMainFrame& Frame(CApp& app) { return dynamic_cast<CMainFrame&>(*app.MainWindow()); }
    static std::string StatusText(CApp& app) { return Frame(app).StatusBar().message(); }

    // The picture on screen is the one the program's state draws now.
    static bool PictureIsCurrent(CApp& app) {
        auto* widget = qobject_cast<platform::ViewWidget*>(Frame(app).qtWindow()->centralWidget());
        const QImage shown = widget->ShownImage();
        app.m_pView->ComposeNow();
        return !shown.isNull() && shown == widget->ShownImage();
    }
};

}  // namespace loudspeakertest
