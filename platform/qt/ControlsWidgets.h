#pragma once
// The Qt widgets behind the dialog-bar control kinds that Qt lacks: the
// stepped one-line list, the spin arrows, the double-clickable label, the
// generator lamp and the radio button that tells when it is chosen. Values
// set from code never emit the user signals.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <string>
#include <vector>

namespace platform {

// One-line list without a drop-down: shows the selected item; Up and Down
// step through the items (userSelected). -1 is no selection (blank).
class StepperBox : public QLineEdit {
    Q_OBJECT
public:
    explicit StepperBox(QWidget* parent = nullptr);

    void setItems(std::vector<std::string> items);  // keeps the selection index when it still fits
    const std::vector<std::string>& items() const { return m_items; }
    void select(int index);  // -1 clears
    int selection() const { return m_selection; }

signals:
    void userSelected(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSelection();

    std::vector<std::string> m_items;
    int m_selection = -1;
};

// Up and down arrows. Up reports a delta of -1, down +1, each with the Shift
// and Ctrl state of the keyboard at the click.
class SpinArrows : public QWidget {
    Q_OBJECT
public:
    explicit SpinArrows(QWidget* parent = nullptr);

signals:
    void stepped(int delta, bool shift, bool ctrl);
};

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A round lamp drawn on a flat button: lit or dark.
class LedButton : public QPushButton {
    Q_OBJECT
public:
    explicit LedButton(QWidget* parent = nullptr);
    void setLit(bool lit);
    bool isLit() const { return m_lit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_lit = false;
};

// A radio button that signals `chosen` once for each time the user takes it,
// whatever the way: a click or Space (also on the button already on), the
// arrow keys within its group, or an assistive tool's press or toggle, which
// switches it on without a click.
class ChoiceButton : public QRadioButton {
    Q_OBJECT
public:
    ChoiceButton(const QString& text, QWidget* parent);

signals:
    void chosen();

protected:
    void nextCheckState() override;

private:
    bool m_clicking = false;  // a click's own switch-on is reported by the click
};

// Sets a button on or off from code, without its signals. Taking the chosen
// button of an exclusive group off leaves the group with none on, which Qt
// refuses to the user alone.
void SetCheckedQuietly(QAbstractButton& button, bool checked);

}  // namespace platform
