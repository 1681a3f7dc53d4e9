// Every bar a display shows fits the main window at its smallest size: no control of any bar
// is cut off or scrolled out of its dock, and no text is cut by its control.

#include "tests/shell/support/FrameFixture.h"
#include "tests/support/qt/CutTexts.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QScrollArea>

using resources::Bar;
using resources::Cmd;
using resources::Edition;

namespace {

constexpr int kTitleBar = 30;

// The part of the dock that shows its controls, in the dock's coordinates.
QRect shownArea(QDockWidget& dock) {
    QWidget* area = &dock;
    if (auto* scroll = qobject_cast<QScrollArea*>(dock.widget())) area = scroll->viewport();
    return {area->mapTo(&dock, QPoint(0, 0)), area->size()};
}

// The frame at its smallest outer size, less a window manager's title bar.
void ShowAtSmallestSize(FrameFixture& f) {
    f.frame->setCentralWidget(new QWidget);
    f.frame->setGeometry({0, 0, CMainFrame::kMinimumSize.width, CMainFrame::kMinimumSize.height - kTitleBar});
    f.frame->show();
}

}  // namespace

TEST(BarFit, EveryControlOfTheShownBarsIsInsideItsDockAtTheSmallestWindow) {
    struct Display {
        Edition edition;
        Cmd mode;
    };
    for (const Display& d : {Display{Edition::Quorvix, Cmd::ScopeMode}, Display{Edition::Quorvix, Cmd::RtaMode},
                             Display{Edition::Kelb, Cmd::ScopeMode}, Display{Edition::Kelb, Cmd::ImpedanceMode}}) {
        FrameFixture f(d.edition);
        CAppState& app = *f.app;
        app.m_scopeBarVisible = app.m_rtaBarVisible = app.m_fftBarVisible = app.m_generatorBarVisible = 1;
        app.m_notesBarVisible = app.m_memoryBarVisible = 1;
        f.remakeFrame();
        ShowAtSmallestSize(f);
        f.run(d.mode);
        QCoreApplication::processEvents();
        for (int b = 0; b < 8; ++b) {
            const auto bar = static_cast<Bar>(b);
            platform::DialogBar& dialogBar = f.frame->BarOf(bar);
            if (!dialogBar.isVisible()) continue;
            QDockWidget& dock = *dialogBar.qtDock();
            const QRect area = shownArea(dock);
            for (const auto& group : resources::DialogBar(d.edition, bar).groups) {
                for (const auto& control : group.controls) {
                    if (control.id == 0) continue;
                    QWidget* widget = dialogBar.qtControl(control.id);
                    ASSERT_NE(widget, nullptr);
                    const QRect at(widget->mapTo(&dock, QPoint(0, 0)), widget->size());
                    EXPECT_TRUE(area.contains(at))
                        << resources::CommandName(d.mode) << ": control " << control.id << " \"" << control.text
                        << "\" of " << dock.windowTitle().toStdString() << " at y " << at.top() << ".." << at.bottom()
                        << ", the dock shows y " << area.top() << ".." << area.bottom();
                }
            }
        }
    }
}

// Labels, captions, group and bar titles and list items, in the default font.
TEST(BarFit, EveryTextOfEveryBarIsWhole) {
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        FrameFixture f(edition);
        ShowAtSmallestSize(f);
        for (Bar bar : resources::kAllBars) f.frame->BarOf(bar).setVisible(true);
        QCoreApplication::processEvents();
        for (Bar bar : resources::kAllBars) {
            QDockWidget& dock = *f.frame->BarOf(bar).qtDock();
            for (const std::string& cut : testsupport::cutTexts(dock))
                ADD_FAILURE() << (edition == Edition::Kelb ? "Kelb, " : "Quorvix, ") << dock.windowTitle().toStdString()
                              << ": " << cut;
        }
    }
}
