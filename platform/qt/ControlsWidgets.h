#pragma once
// The Qt widgets behind the dialog-bar control kinds that Qt lacks: the
// stepped one-line list, the spin arrows, the double-clickable label and the
// generator lamp. Values set from code never emit the user signals.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

}  // namespace platform
