/*
 * Walks a widget tree depth first, the root and then every child not hidden, and compares each
 * widget's room with what its text needs, collecting one described line per cut text. Each widget
 * is judged as a single kind, the first that matches in the order label, button, group, tab bar,
 * list, docked bar. Labels, buttons and groups with empty text are not checked. Each kind has its
 * own measure of room and need, taken from the widget's font metrics, its size hints or its style.
 */
#include "tests/support/qt/CutTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionDockWidget>
#include <QTabBar>

namespace testsupport {
namespace {

// Gives lines such as: label "Save": 30 px of 42.
std::string Describe(const char* kind, const QString& text, int has, int needs) {
    return std::string(kind) + " \"" + text.toStdString() + "\": " + std::to_string(has) + " px of " +
           std::to_string(needs);
}

void Check(const QWidget& widget, std::vector<std::string>& cut) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget); label && !label->text().isEmpty()) {
        // A wrapped label can fit any width by taking more lines, so only its height is judged,
        // against the height it needs at its present width.
        if (label->wordWrap()) {
            const int needs = label->heightForWidth(label->width());
            if (label->height() < needs)
                cut.push_back(Describe("wrapped label (height)", label->text(), label->height(), needs));
        } else {
            // TextShowMnemonic measures the text as drawn, where an & marker takes no room;
            // contentsRect leaves out the label's frame and margins.
            const QSize needs = label->fontMetrics().size(Qt::TextShowMnemonic, label->text());
            const QRect has = label->contentsRect();
            if (has.width() < needs.width())
                cut.push_back(Describe("label", label->text(), has.width(), needs.width()));
        }
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget);
               button && !button->text().isEmpty()) {
        // The size hint is the width the style asks for the caption with its padding, so a button
        // narrower than that counts as cut.
        const int needs = button->sizeHint().width();
        if (button->width() < needs) cut.push_back(Describe("button", button->text(), button->width(), needs));
    } else if (const auto* box = qobject_cast<const QGroupBox*>(&widget); box && !box->title().isEmpty()) {
        const int needs = box->minimumSizeHint().width();
        if (box->width() < needs) cut.push_back(Describe("group", box->title(), box->width(), needs));
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            // A tab needs its text's width plus the style's horizontal tab padding; tabRect gives
            // what the bar allotted it.
            const int needs = tabs->fontMetrics().size(Qt::TextShowMnemonic, tabs->tabText(i)).width() +
                              tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
            if (tabs->tabRect(i).width() < needs)
                cut.push_back(Describe("tab", tabs->tabText(i), tabs->tabRect(i).width(), needs));
        }
    } else if (const auto* list = qobject_cast<const QComboBox*>(&widget)) {
        // The edit field's room is asked of the style for an option set up like this box; every
        // item is checked against it, not only the current one.
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = list->isEditable();
        const int has =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
        for (int i = 0; i < list->count(); ++i) {
            const int needs = list->fontMetrics().horizontalAdvance(list->itemText(i));
            if (has < needs) cut.push_back(Describe("list item", list->itemText(i), has, needs));
        }
    } else if (const auto* dock = qobject_cast<const QDockWidget*>(&widget)) {
        QStyleOptionDockWidget option;
        option.initFrom(dock);
        option.title = dock->windowTitle();
        option.closable = dock->features().testFlag(QDockWidget::DockWidgetClosable);
        option.floatable = dock->features().testFlag(QDockWidget::DockWidgetFloatable);
        option.movable = dock->features().testFlag(QDockWidget::DockWidgetMovable);
        // The title bar is laid out by hand: the dock's full width and a font height plus 8 px
        // tall. With the features set above the style leaves room for the bar's buttons, and
        // SE_DockWidgetTitleBarText gives what remains for the title.
        option.rect = QRect(0, 0, dock->width(), dock->fontMetrics().height() + 8);
        const int has = dock->style()->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, dock).width();
        const int needs = dock->fontMetrics().horizontalAdvance(dock->windowTitle());
        if (has < needs) cut.push_back(Describe("bar title", dock->windowTitle(), has, needs));
    }
}

void Walk(const QWidget& widget, std::vector<std::string>& cut) {
    Check(widget, cut);
    // A hidden child and everything below it are skipped; the root itself is checked even when
    // hidden.
    for (const QObject* child : widget.children())
        if (const auto* w = qobject_cast<const QWidget*>(child); w && !w->isHidden()) Walk(*w, cut);
}

}  // namespace

std::vector<std::string> cutTexts(const QWidget& root) {
    std::vector<std::string> cut;
    // Lines come in walk order, each widget before its children.
    Walk(root, cut);
    return cut;
}

}  // namespace testsupport
