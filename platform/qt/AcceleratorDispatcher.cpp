#include "platform/qt/AcceleratorDispatcher.h"

#include "platform/qt/FrameParts.h"
#include "platform/qt/FrameWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>

namespace platform {
namespace {

// X11 key codes of the digit row ("1" is 10 ... "0" is 19): the physical key
// whatever the layout types there.
Key digitFromX11KeyCode(quint32 keyCode) {
    if (keyCode >= 10 && keyCode <= 19) return digitKey(static_cast<int>((keyCode - 9) % 10));
    return Key::None;
}

Key keyOf(const QKeyEvent& event, bool shifted) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (Key digit = digitFromX11KeyCode(event.nativeScanCode()); digit != Key::None) return digit;
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return digitKey(key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return letterKey(static_cast<char>('A' + (key - Qt::Key_A)));
    switch (key) {
        case Qt::Key_Space:
            return Key::Space;
        case Qt::Key_Backspace:
            return Key::Backspace;
        case Qt::Key_Escape:
            return Key::Escape;
        case Qt::Key_Delete:
            return Key::Delete;
        case Qt::Key_Insert:
            return Key::Insert;
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_F1:
            return Key::F1;
        case Qt::Key_F5:
            return Key::F5;
        default:
            break;
    }
    // Without a physical key position, a shifted digit-row character still names its key.
    if (shifted && key > 0 && key < 0x80) return digitKeyForShiftedCharacter(static_cast<char32_t>(key));
    return Key::None;
}

KeyChord chordOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    KeyChord chord;
    if (mods & Qt::ShiftModifier) chord.modifiers |= kShift;
    if (mods & Qt::ControlModifier) chord.modifiers |= kCtrl;
    if (mods & Qt::AltModifier) chord.modifiers |= kAlt;
    chord.key = keyOf(event, mods & Qt::ShiftModifier);
    return chord;
}

bool isKeyEvent(const QEvent& event) {
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease ||
           event.type() == QEvent::ShortcutOverride;
}

}  // namespace

// Sees every key press of the application first and keeps those of the frame's windows.
class AcceleratorDispatcher::Filter : public QObject {
public:
    Filter(AcceleratorDispatcher& owner, QMainWindow* window) : m_owner(owner), m_window(window) {
        qApp->installEventFilter(this);
    }
    ~Filter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!isKeyEvent(*event)) return false;
        auto* widget = qobject_cast<QWidget*>(target);
        if (!widget) return false;
        if (strayFromClosedWindow(widget)) {
            // Keys typed right after a message box closed can still be addressed to it, before
            // the window system has handed the focus back: they belong to the frame. Posted,
            // so that they run once the box's own event loop has ended.
            if (event->type() != QEvent::ShortcutOverride) {
                QWidget* receiver = m_window->focusWidget() ? m_window->focusWidget() : m_window;
                QCoreApplication::postEvent(receiver, event->clone());
            }
            return true;
        }
        if (event->type() == QEvent::KeyRelease || !belongsToFrame(widget)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const KeyChord chord = chordOf(*key);
        if (chord.key == Key::None) return false;
        const auto id = findAccelerator(m_owner.m_table, chord);
        if (!id) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim the key from Qt's shortcuts and the widget's own handling
            // when the command is enabled; the key press then runs it.
            if (m_owner.m_router.status(*id).enabled()) event->accept();
            return false;
        }
        return m_owner.dispatch(chord);
    }

private:
    // A key for a window that is no longer shown, while the frame is up and no dialog is.
    bool strayFromClosedWindow(QWidget* widget) const {
        const QWidget* top = widget->window();
        return top != m_window && !top->isVisible() && m_window->isVisible() && !QApplication::activeModalWidget();
    }

    // The frame and its floating bars; never a dialog, which keeps its keys to itself.
    bool belongsToFrame(QWidget* widget) const {
        return !QApplication::activeModalWidget() && isPartOfFrame(*widget, *m_window);
    }

    AcceleratorDispatcher& m_owner;
    QMainWindow* m_window;
};

AcceleratorDispatcher::AcceleratorDispatcher(FrameWindow& frame, const CommandRouter& router, AcceleratorTable table)
    : m_router(router), m_table(std::move(table)) {
    m_filter = std::make_unique<Filter>(*this, frame.qtWindow());
}

AcceleratorDispatcher::~AcceleratorDispatcher() = default;

bool AcceleratorDispatcher::dispatch(const KeyChord& chord) {
    const auto id = findAccelerator(m_table, chord);
    return id && m_router.executeIfEnabled(*id);
}

const AcceleratorTable& AcceleratorDispatcher::table() const { return m_table; }

}  // namespace platform
