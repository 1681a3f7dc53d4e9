#pragma once
// The user's hand on Qt widgets in tests: typing, keys and clicks go through
// the widgets' own event handling, as the user's would.

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace testsupport {

// Replaces the text of an edit by typing `text` into it.
inline void typeInto(QWidget* widget, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// Types `text` after what the edit holds, the cursor put back at the end
// before each key (a message box may have selected the text meanwhile).
inline void typeAtEnd(QLineEdit* edit, const QString& text) {
    for (QChar c : text) {
        edit->end(false);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

inline void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
}

inline void click(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->click();
}

// A mouse click with the given keys held.
inline void clickWith(QWidget* widget, Qt::KeyboardModifiers modifiers) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
        QApplication::sendEvent(widget, &event);
    }
}

// What assistive tools are told `widget` is.
inline QAccessible::Role accessibleRole(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

// An assistive tool's action on `widget` (QAccessibleActionInterface's
// pressAction(), toggleAction(), ...), as a screen reader's user runs it. A
// press clicks after a short show of the button: wait for what it does.
inline void accessibleAction(QWidget* widget, const QString& action) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible && accessible->actionInterface()) accessible->actionInterface()->doAction(action);
}

inline void pressMouse(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

}  // namespace testsupport
