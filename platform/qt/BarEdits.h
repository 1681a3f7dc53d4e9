#pragma once
// The one-line and multi-line edits of the templates. A length limit refuses
// typing and pasting beyond it but never cuts text that is there: code may
// show a longer text (a string from the settings file, notes that grew by
// the automatic block), which the user then keeps, shortens or, where the
// dialog checks it, is told about when saving. Text set from code never
// reports a change.

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class BarLineEdit : public QLineEdit {
    Q_OBJECT
public:
    // `limit` 0 is none.
    BarLineEdit(int limit, QWidget* parent);

    // Shows the whole of `text`, also a longer one than the limit (which the
    // user may then shorten but not lengthen).
    void showText(std::string_view text);

    // Called when the edit loses the focus, which QLineEdit does not signal.
    std::function<void()> focusLost;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_limit;
};

// Typing beyond the limit is refused and a paste or drop stops at it. Its
// text has "\r\n" line ends, as the records and their files keep them,
// however the user typed or pasted the lines (the editor knows only "\n").
class BarTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    BarTextEdit(int limit, QWidget* parent);

    void showText(std::string_view text);
    std::string text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many characters the user may still add in place of the selection.
    int room() const;

    int m_limit;
    // The longest text the user may make: the limit, or a longer text shown from code.
    int m_allowed;
};

}  // namespace platform
