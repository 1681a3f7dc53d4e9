#include "platform/qt/WindowCaption.h"

#include <QApplication>
#include <QFontMetrics>

namespace platform {

namespace {
constexpr int kTitleBarControlLines = 7;  // icon, minimise, maximise and close, in lines of text
}

int captionWidth(const QString& caption) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(caption) + kTitleBarControlLines * metrics.height();
}

void reserveCaption(QBoxLayout& column, const QString& caption) { column.addStrut(captionWidth(caption)); }

}  // namespace platform
