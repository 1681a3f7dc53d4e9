#pragma once
// Room for a dialog's caption: the window manager draws it in the title bar
// beside the window's icon and buttons, and cuts it when the window is
// narrower; the dialog's own layout knows nothing of it.

#include <QBoxLayout>
#include <QString>

namespace platform {

// The width a window needs to show `caption` whole in its title bar: the
// caption in the bold default font, and the icon and three buttons of a
// title bar, each about a line and a half wide with their spacing.
int captionWidth(const QString& caption);

// Keeps the window that `column` lays out at least that wide.
void reserveCaption(QBoxLayout& column, const QString& caption);

}  // namespace platform
