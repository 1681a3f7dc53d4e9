#include "platform/qt/FileDrops.h"

#include "platform/qt/FrameParts.h"

#include <QApplication>
#include <QDockWidget>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <vector>

namespace platform {

namespace {

std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    return files;
}

// The program opens what is dropped and never takes it: it answers a copy (a link where the
// source offers no copy) whatever the source proposes, for a source told that its file was
// moved deletes the original. A drop that offers neither is refused.
bool acceptAsOpened(QDropEvent& event) {
    const Qt::DropActions offered = event.possibleActions();
    if (!(offered & (Qt::CopyAction | Qt::LinkAction))) {
        event.ignore();
        return false;
    }
    event.setDropAction(offered & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction);
    event.accept();
    return true;
}

}  // namespace

FileDrops::FileDrops(QMainWindow& window, Open open) : m_window(window), m_open(std::move(open)) {
    // Drags over the widgets that take none (the plot, a floating bar's empty space) come to
    // the window or the bar's own window.
    m_window.setAcceptDrops(true);
    for (QDockWidget* bar : m_window.findChildren<QDockWidget*>()) bar->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

FileDrops::~FileDrops() {
    qApp->removeEventFilter(this);
    m_window.setAcceptDrops(false);
}

bool FileDrops::eventFilter(QObject* target, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show) {
        auto* bar = qobject_cast<QDockWidget*>(target);
        if (bar && bar->parentWidget() == &m_window) bar->setAcceptDrops(true);
        return false;
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    const auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || !isPartOfFrame(*widget, m_window)) return false;
    // Entering and moving drags are drop events too. They are answered at every move, for
    // the source may propose another action when a key is pressed.
    auto& drag = static_cast<QDropEvent&>(*event);
    const std::vector<std::string> files = localFiles(drag.mimeData());
    if (files.empty()) return false;
    if (!acceptAsOpened(drag) || type != QEvent::Drop) return true;
    m_window.activateWindow();
    // Opened once the drop is over: a message box shown while opening must not keep the
    // program the files came from waiting for the end of the drag.
    QTimer::singleShot(0, this, [this, files] {
        for (const auto& file : files) m_open(file);
    });
    return true;
}

}  // namespace platform
