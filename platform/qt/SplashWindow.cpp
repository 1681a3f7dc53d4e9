#include "platform/qt/SplashWindow.h"

#include "platform/qt/FrameWindow.h"
#include "platform/qt/ImageSurface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace platform {
namespace {

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

}  // namespace

class SplashWindow::Window : public QWidget {
public:
    // Placed over `parent` but not its child: the splash may outlive the window.
    Window(QWidget* parent, const SplashPicture& picture, int timeoutMs, std::function<void()> closed)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          m_closed(std::move(closed)) {
        setObjectName(QStringLiteral("splash"));
        // Never the active window: message boxes and dialogs of the start-up
        // take the main window as their parent, never this short-lived one.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        ImageSurface surface(picture.width, picture.height);
        if (picture.paint) picture.paint(surface);
        m_picture = surface.Image().copy();
        setFixedSize(picture.width, picture.height);
        const QRect area = parent ? parent->frameGeometry() : QApplication::primaryScreen()->availableGeometry();
        move(area.center() - QPoint(picture.width / 2, picture.height / 2));
        qApp->installEventFilter(this);
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);  // a coarse timer may end it up to 5 % early
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { closeSplash(); });
        m_timer.start(timeoutMs);
        show();
        raise();
    }
    ~Window() override { qApp->removeEventFilter(this); }

    bool open() const { return m_open; }

    void closeSplash() {
        if (!m_open) return;
        m_open = false;
        m_timer.stop();
        qApp->removeEventFilter(this);
        hide();
        // The owner may delete this window: not while its event is being handled.
        QTimer::singleShot(0, qApp, [closed = m_closed] {
            if (closed) closed();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!m_open) return false;
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                // Keeps the key from the program's shortcuts; the key press that
                // follows closes the splash and is swallowed.
                event->accept();
                return true;
            case QEvent::KeyPress:
                if (!isModifierKey(static_cast<QKeyEvent*>(event)->key())) closeSplash();
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::NonClientAreaMouseButtonPress:
                closeSplash();
                return true;
            default:
                return false;
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

private:
    std::function<void()> m_closed;
    QImage m_picture;
    QTimer m_timer;
    bool m_open = true;
};

SplashWindow::SplashWindow(FrameWindow* parent, const SplashPicture& picture, int timeoutMs,
                           std::function<void()> closed)
    : m_window(std::make_unique<Window>(parent ? parent->qtWindow() : nullptr, picture, timeoutMs, std::move(closed))) {
}

SplashWindow::~SplashWindow() = default;

bool SplashWindow::isOpen() const { return m_window->open(); }
void SplashWindow::close() { m_window->closeSplash(); }
QWidget* SplashWindow::qtWindow() const { return m_window.get(); }

}  // namespace platform
