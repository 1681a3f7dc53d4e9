/*
 * Keeps one global nesting depth; each begin pushes a Qt override cursor and each end pops one,
 * and an end at depth zero does nothing.
 */
#include "platform/qt/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {
namespace {

int g_depth = 0;

}  // namespace

void beginWaitCursor() {
    ++g_depth;
    if (QGuiApplication::instance()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void endWaitCursor() {
    if (g_depth == 0) return;
    --g_depth;
    if (QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
}

int waitCursorDepth() { return g_depth; }

}  // namespace platform
