/*
 * Length-limited edits that refuse more user input but accept longer text from code. BarLineEdit
 * uses QLineEdit's maximum length and raises it to the length of shown text. BarTextEdit keeps its
 * own bound, m_allowed, and checks room() before each key, input-method commit and paste. All
 * lengths are QString sizes in UTF-16 units.
 */
#include "platform/qt/BarEdits.h"

#include "platform/core/LineEnds.h"
#include "platform/qt/QtText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>

namespace platform {

BarLineEdit::BarLineEdit(int limit, QWidget* parent) : QLineEdit(parent), m_limit(limit) {
    if (m_limit > 0) setMaxLength(m_limit);
}

void BarLineEdit::showText(std::string_view text) {
    const QString shown = qtString(text);
    // QLineEdit cuts a text longer than its maximum, also one set from code.
    if (m_limit > 0) setMaxLength(std::max<int>(m_limit, static_cast<int>(shown.size())));
    setText(shown);
}

void BarLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (focusLost) focusLost();
}

BarTextEdit::BarTextEdit(int limit, QWidget* parent) : QPlainTextEdit(parent), m_limit(limit), m_allowed(limit) {}

void BarTextEdit::showText(std::string_view text) {
    // Signals are blocked so that text set from code reports no change.
    const QSignalBlocker block(this);
    setPlainText(qtString(text));
    m_allowed = std::max(m_limit, static_cast<int>(toPlainText().size()));
}

std::string BarTextEdit::text() const { return withCrLf(stdString(toPlainText())); }

int BarTextEdit::room() const {
    if (m_limit <= 0) return std::numeric_limits<int>::max();
    const QTextCursor cursor = textCursor();
    // Example: m_allowed 20, text 18, selection 3 gives 15 kept and room 5.
    const int kept = static_cast<int>(toPlainText().size()) - (cursor.selectionEnd() - cursor.selectionStart());
    return std::max(0, m_allowed - kept);
}

void BarTextEdit::keyPressEvent(QKeyEvent* event) {
    // What the editor inserts for a key: a new line, or the key's printable text.
    const QString typed = event->text();
    int inserted = 0;
    // Return counts as one character, and printable text or a tab as its own size; other keys
    // count 0 and always pass, so Backspace and the arrows still work at the limit.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        inserted = 1;
    else if (!typed.isEmpty() && (typed.front().isPrint() || typed.front() == u'\t'))
        inserted = static_cast<int>(typed.size());
    // Accepting the event without passing it on swallows the key.
    if (inserted > room()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void BarTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const int available = room();
    // Only the committed text is cut to the room left; the preedit string stays as it is.
    if (event->commitString().size() > available)
        event->setCommitString(event->commitString().left(available), event->replacementStart(),
                               event->replacementLength());
    QPlainTextEdit::inputMethodEvent(event);
}

void BarTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Counted as the editor will hold it: every line end one character.
    QString text = source->text();
    // "\r\n" is replaced first so that it becomes one "\n"; then any lone "\r" is replaced.
    // Example: "a\r\nb\rc" becomes "a\nb\nc", 5 characters.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMimeData kept;
    // With no limit, room() is INT_MAX and left() keeps the whole text.
    kept.setText(text.left(room()));
    QPlainTextEdit::insertFromMimeData(&kept);
}

}  // namespace platform
