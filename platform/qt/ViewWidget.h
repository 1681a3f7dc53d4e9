#pragma once
// The widget the view draws into. A frame is composed into the back image
// (from the render tick, never from a paint event), presented by exchanging
// it with the front image, and the paint event copies the front image to the
// screen. Mouse and size changes go to the view through DrawingWindowClient.

#include <QImage>
#include <QWidget>

#include "platform/core/DrawingWindow.h"
#include "platform/qt/ImageSurface.h"

namespace platform {

class ViewWidget : public QWidget, public DrawingWindow {
    Q_OBJECT
public:
    explicit ViewWidget(QWidget* parent = nullptr);

    DrawingContext& WindowContext() override { return m_context; }
    DcSize ClientSize() const override { return {width(), height()}; }
    bool IsMinimised() const override;
    void SetClient(DrawingWindowClient* client) override { m_client = client; }

    // The picture shown now (for screenshots and tests).
    const QImage& ShownImage() const { return m_front; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The window's own context: it draws nothing itself; its off-screen image is the back image.
    class BackImageContext : public PainterDrawingContext {
    public:
        explicit BackImageContext(ViewWidget& widget) : m_widget(widget) {}
        DrawingContext& BeginOffscreen(int width, int height) override;
        void PresentOffscreen() override;

    private:
        ViewWidget& m_widget;
    };

    DrawingWindowClient* m_client = nullptr;
    BackImageContext m_context{*this};
    ImageSurface m_back{1, 1};
    QImage m_front;
};

}  // namespace platform
