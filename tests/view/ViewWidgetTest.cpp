// The window backend: a presented frame is what the widget paints, and the
// widget tells its client about sizes and clicks.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include "platform/qt/ImageSurface.h"
#include "platform/qt/ViewWidget.h"

namespace {

class Client : public platform::DrawingWindowClient {
public:
    void OnWindowResized(platform::DcSize client) override { size = client; }
    void OnMouseDown(platform::MouseButton button, platform::DcPoint at, platform::MouseKeys keys) override {
        clicked = at;
        ctrl = keys.ctrl;
    }
    platform::DcSize size;
    platform::DcPoint clicked;
    bool ctrl = false;
};

TEST(ViewWidget, PaintsThePresentedFrameOnly) {
    platform::ViewWidget widget;
    Client client;
    widget.SetClient(&client);
    widget.resize(120, 80);
    widget.show();
    EXPECT_EQ(client.size, (platform::DcSize{120, 80}));

    platform::DrawingContext& frame = widget.WindowContext().BeginOffscreen(120, 80);
    frame.FillRect({0, 0, 120, 80}, {{10, 20, 30}});
    EXPECT_TRUE(widget.ShownImage().isNull());  // drawn, not yet shown
    widget.WindowContext().PresentOffscreen();
    QImage painted = widget.grab().toImage();
    EXPECT_EQ(QColor(painted.pixel(60, 40)), QColor(10, 20, 30));

    // The next frame is drawn into the other image; the shown one stays until presented.
    widget.WindowContext().BeginOffscreen(120, 80).FillRect({0, 0, 120, 80}, {{200, 0, 0}});
    EXPECT_EQ(QColor(widget.grab().toImage().pixel(60, 40)), QColor(10, 20, 30));
    widget.WindowContext().PresentOffscreen();
    EXPECT_EQ(QColor(widget.grab().toImage().pixel(60, 40)), QColor(200, 0, 0));
}

TEST(ViewWidget, ClicksReachTheClientWithTheirKeys) {
    platform::ViewWidget widget;
    Client client;
    widget.SetClient(&client);
    widget.resize(100, 100);
    widget.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 40), widget.mapToGlobal(QPointF(30, 40)), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(&widget, &press);
    EXPECT_EQ(client.clicked, (platform::DcPoint{30, 40}));
    EXPECT_TRUE(client.ctrl);
}

}  // namespace
