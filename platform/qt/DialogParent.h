#pragma once
// The window a dialog or message box belongs to: the active window, but never
// the splash, which goes away on its own and would take the dialog with it.

#include <QApplication>
#include <QWidget>

namespace platform {

inline QWidget* dialogParent() {
    QWidget* active = QApplication::activeWindow();
    if (active && active->windowType() != Qt::SplashScreen) return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Window) return window;
    return nullptr;
}

}  // namespace platform
