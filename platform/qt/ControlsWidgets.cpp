/*
 * Small custom controls for the templates. StepperBox is a read-only line edit that steps through
 * its items with Up and Down. It emits userSelected only for those key steps, not for select()
 * called from code. SpinArrows reports each click of its two auto-repeating arrows with a delta
 * and the Shift and Ctrl state taken at the press. ChoiceButton merges user clicks and other
 * switches to checked into one chosen signal. SetCheckedQuietly sets a button's check state
 * without any signals.
 */
#include "platform/qt/ControlsWidgets.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

StepperBox::StepperBox(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

void StepperBox::setItems(std::vector<std::string> items) {
    m_items = std::move(items);
    // An index that still fits the new list is kept, even though its item may now differ.
    if (m_selection >= static_cast<int>(m_items.size())) m_selection = -1;
    showSelection();
}

void StepperBox::select(int index) {
    m_selection = index >= 0 && index < static_cast<int>(m_items.size()) ? index : -1;
    showSelection();
}

void StepperBox::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
    if (step == 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // With nothing selected, either key picks the first item. Example: selection 2 and Up gives 1.
    // A step past either end, or any step in an empty list, is swallowed.
    const int next = m_selection < 0 ? 0 : m_selection + step;
    if (next < 0 || next >= static_cast<int>(m_items.size())) return;
    select(next);
    emit userSelected(next);
}

void StepperBox::showSelection() {
    setText(m_selection < 0 ? QString() : QString::fromStdString(m_items[static_cast<std::size_t>(m_selection)]));
}

namespace {

// An arrow that knows the keys held when the mouse pressed it.
class ArrowButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    // Shift and Ctrl as held at the press that is clicking it now, else as held now.
    Qt::KeyboardModifiers modifiers() const {
        // While auto-repeat fires, the mouse is still down, so every repeat uses the modifiers
        // held at the press.
        return m_pressed ? m_modifiers : QGuiApplication::queryKeyboardModifiers();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_pressed = true;
        m_modifiers = event->modifiers();
        QToolButton::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QToolButton::mouseReleaseEvent(event);
        // Cleared only after the base class has emitted clicked for this release, so that click
        // still sees the press modifiers.
        m_pressed = false;
    }

private:
    bool m_pressed = false;
    Qt::KeyboardModifiers m_modifiers;
};

}  // namespace

SpinArrows::SpinArrows(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new ArrowButton(this);
    auto* down = new ArrowButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setObjectName(QStringLiteral("up"));
    down->setObjectName(QStringLiteral("down"));
    for (QToolButton* button : {up, down}) {
        button->setFixedSize(18, 11);
        button->setAutoRepeat(true);
        layout->addWidget(button);
    }
    auto report = [this](int delta, const ArrowButton* button) {
        const Qt::KeyboardModifiers mods = button->modifiers();
        emit stepped(delta, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    };
    // Up steps by -1 and down by +1, as SpinStepped notices expect.
    connect(up, &QToolButton::clicked, this, [report, up] { report(-1, up); });
    connect(down, &QToolButton::clicked, this, [report, down] { report(1, down); });
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

LedButton::LedButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setFixedSize(22, 22);
}

void LedButton::setLit(bool lit) {
    m_lit = lit;
    update();
}

void LedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(m_lit ? QColor(255, 40, 40) : QColor(90, 20, 20));
    painter.drawEllipse(rect().adjusted(3, 3, -3, -3));
}

ChoiceButton::ChoiceButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    connect(this, &QAbstractButton::clicked, this, &ChoiceButton::chosen);
    // nextCheckState runs inside a click and emits toggled there, so m_clicking stops a second
    // chosen; other switches on, such as arrow keys moving through the group, still emit one.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on && !m_clicking) emit chosen();
    });
}

void ChoiceButton::nextCheckState() {
    m_clicking = true;
    QRadioButton::nextCheckState();
    m_clicking = false;
}

void SetCheckedQuietly(QAbstractButton& button, bool checked) {
    const QSignalBlocker block(&button);
    QButtonGroup* group = button.group();
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the uncheck and restored afterwards.
    const bool lift = !checked && group && group->exclusive();
    if (lift) group->setExclusive(false);
    // Made checkable first, because setChecked has no effect on a button that is not.
    button.setCheckable(true);
    button.setChecked(checked);
    if (lift) group->setExclusive(true);
}

}  // namespace platform
