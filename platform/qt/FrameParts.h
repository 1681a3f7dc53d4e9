#pragma once
// The widgets that make up the main window: its own and those of its bars, docked or
// floating; never those of a dialog over it.

#include <QDockWidget>
#include <QMainWindow>

namespace platform {

inline bool isPartOfFrame(const QWidget& widget, const QMainWindow& frame) {
    const QWidget* top = widget.window();
    return top == &frame || (qobject_cast<const QDockWidget*>(top) && top->parentWidget() == &frame);
}

}  // namespace platform
