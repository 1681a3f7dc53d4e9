/*
 * Adapts a Qt widget to the drawing-window interface: the view draws a frame into the back image
 * it gets through the window context, presenting swaps that image with the front image and
 * schedules a repaint, and painting only copies the front image. Resizes, restores and mouse
 * presses and moves reach the client once SetClient has set one; before that they are dropped.
 */
#include "platform/qt/ViewWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>

#include "platform/qt/FrameWindow.h"
#include "platform/qt/ViewWidgetInstall.h"

namespace platform {

namespace {

MouseKeys KeysOf(const QMouseEvent* event) {
    // Only Ctrl and Shift reach the view; other modifiers are dropped.
    return {event->modifiers().testFlag(Qt::ControlModifier), event->modifiers().testFlag(Qt::ShiftModifier)};
}

DcPoint PositionOf(const QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

}  // namespace

ViewWidget::ViewWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the front image: no background erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

bool ViewWidget::IsMinimised() const { return window() && window()->isMinimized(); }

DrawingContext& ViewWidget::BackImageContext::BeginOffscreen(int width, int height) {
    // The back image is sized to the request on every frame, so a frame drawn after a resize fits
    // the new client area.
    m_widget.m_back.Resize(width, height);
    return m_widget.m_back;
}

void ViewWidget::BackImageContext::PresentOffscreen() {
    m_widget.m_back.SwapImage(m_widget.m_front);
    m_widget.update();
}

void ViewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Until the first present the front image is null, and the widget shows plain white.
    if (m_front.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(0, 0, m_front);
}

void ViewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_client) m_client->OnWindowResized({width(), height()});
}

// Shown again (a minimised window restored): frames asked for meanwhile were left undrawn.
void ViewWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only spontaneous shows, which come from the window system, resend the size.
    if (m_client && event->spontaneous()) m_client->OnWindowResized({width(), height()});
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
    if (!m_client) return;
    // Only left and right presses are passed on; other buttons are ignored.
    if (event->button() == Qt::LeftButton)
        m_client->OnMouseDown(MouseButton::Left, PositionOf(event), KeysOf(event));
    else if (event->button() == Qt::RightButton)
        m_client->OnMouseDown(MouseButton::Right, PositionOf(event), KeysOf(event));
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_client) m_client->OnMouseMove(PositionOf(event), KeysOf(event));
}

DrawingWindow& InstallViewWidget(FrameWindow& frame) {
    auto* widget = new ViewWidget;
    frame.setCentralWidget(widget);
    return *widget;
}

bool SaveShownPicture(DrawingWindow& window, const std::string& path) {
    auto* widget = dynamic_cast<ViewWidget*>(&window);
    return widget && !widget->ShownImage().isNull() && widget->ShownImage().save(QString::fromStdString(path), "PNG");
}

}  // namespace platform
