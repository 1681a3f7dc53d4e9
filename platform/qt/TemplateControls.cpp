/*
 * Turns control templates into Qt widgets, lays them out in grids and then reaches them by
 * template id. build calls makeControl for each template and records the widget under its non-zero
 * id. It groups radio buttons, wraps labelled kinds through withLabels and puts the result in a
 * grid cell or beside the previous control. The connections made in makeControl turn user actions
 * into ControlNotice values for notify, or into m_commandClick calls for command buttons. setText,
 * setItems, select and the slider setters block the widget's signals, so changes made from code
 * send no notice. Every accessor goes through find, so id 0 or an unknown id leads to nothing or
 * an empty value.
 */
#include "platform/qt/TemplateControls.h"

#include "platform/qt/BarEdits.h"
#include "platform/qt/ControlsWidgets.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace platform {

TemplateControls::TemplateControls(Notify notify, CommandClick commandClick)
    : m_notify(std::move(notify)), m_commandClick(std::move(commandClick)) {}

QWidget* TemplateControls::find(int id) const {
    // Controls with id 0 are never recorded by build, so 0 never finds anything.
    if (id == 0) return nullptr;
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QWidget* TemplateControls::makeControl(const ControlTemplate& design, QWidget* parent) {
    const int id = design.id;
    using Kind = ControlNotice::Kind;
    switch (design.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(qtString(design.text), parent);
            // A label wraps when its text has a line break or runs over 60 characters. A shorter
            // one-line label keeps its natural width.
            label->setWordWrap(design.text.find('\n') != std::string::npos || design.text.size() > 60);
            return label;
        }
        case ControlKind::ClickLabel: {
            auto* label = new ClickLabel(qtString(design.text), parent);
            // Every notice lambda captures this, so the TemplateControls must stay alive as long
            // as its widgets can emit signals.
            QObject::connect(label, &ClickLabel::doubleClicked, label, [this, id] {
                notify({id, Kind::DoubleClicked});
            });
            return label;
        }
        case ControlKind::Edit:
        case ControlKind::ReadOnlyEdit: {
            auto* edit = new BarLineEdit(design.maxLength, parent);
            edit->setReadOnly(design.kind == ControlKind::ReadOnlyEdit);
            edit->setMinimumWidth(50);
            // textEdited fires only on user edits and not on setText, so a change from code gives
            // no TextChanged even apart from the signal blocker.
            QObject::connect(edit, &QLineEdit::textEdited, edit, [this, id] { notify({id, Kind::TextChanged}); });
            QObject::connect(edit, &QLineEdit::returnPressed, edit, [this, id] { notify({id, Kind::ReturnPressed}); });
            edit->focusLost = [this, id] { notify({id, Kind::FocusLost}); };
            return edit;
        }
        case ControlKind::MultiLineEdit: {
            auto* edit = new BarTextEdit(design.maxLength, parent);
            edit->setMinimumHeight(60);
            // QPlainTextEdit::textChanged also fires on changes made from code. setText blocks the
            // widget's signals around showText for that reason.
            QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this, id] { notify({id, Kind::TextChanged}); });
            return edit;
        }
        case ControlKind::DropList: {
            auto* list = new QComboBox(parent);
            for (const auto& entry : design.items) list->addItem(qtString(entry));
            // Index -1 shows no choice until select or the user picks one.
            list->setCurrentIndex(-1);
            // activated fires only on a user's choice, so select would send no notice even without
            // its blocker.
            QObject::connect(list, &QComboBox::activated, list, [this, id] { notify({id, Kind::SelectionChanged}); });
            return list;
        }
        case ControlKind::Stepper: {
            auto* stepper = new StepperBox(parent);
            stepper->setItems(design.items);
            if (design.maxLength > 0) stepper->setMaxLength(design.maxLength);
            QObject::connect(stepper, &StepperBox::userSelected, stepper, [this, id] {
                notify({id, Kind::SelectionChanged});
            });
            return stepper;
        }
        case ControlKind::Spin: {
            auto* spin = new SpinArrows(parent);
            QObject::connect(spin, &SpinArrows::stepped, spin, [this, id](int delta, bool shift, bool ctrl) {
                // The notice carries the step delta and whether Shift or Ctrl was held.
                notify({id, Kind::SpinStepped, delta, shift, ctrl});
            });
            return spin;
        }
        case ControlKind::Slider: {
            auto* slider = new QSlider(Qt::Horizontal, parent);
            slider->setTickPosition(QSlider::TicksBelow);
            // sliderMoved reports dragging with the position being dragged to.
            QObject::connect(slider, &QSlider::sliderMoved, slider, [this, id](int position) {
                notify({id, Kind::SliderMoved, 0, false, false, position});
            });
            // actionTriggered covers keys, the wheel and page clicks. When it fires the slider
            // position has moved but the value has not yet, so the notice reads sliderPosition.
            QObject::connect(slider, &QSlider::actionTriggered, slider, [this, id, slider](int) {
                notify({id, Kind::SliderMoved, 0, false, false, slider->sliderPosition()});
            });
            return slider;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            QAbstractButton* button = nullptr;
            ChoiceButton* choice = nullptr;
            if (design.kind == ControlKind::CheckBox) {
                button = new QCheckBox(qtString(design.text), parent);
            } else if (design.kind == ControlKind::RadioButton) {
                button = choice = new ChoiceButton(qtString(design.text), parent);
            } else {
                auto* push = new QPushButton(qtString(design.text), parent);
                push->setDefault(design.kind == ControlKind::DefaultPushButton);
                // Without auto-default, a push button that takes the focus does not become the
                // Return-key default. Only a DefaultPushButton answers Return.
                push->setAutoDefault(false);
                button = push;
            }
            std::function<void()> pressed = [this, id] { notify({id, Kind::Clicked}); };
            // A command button is listed in commandButtons and goes to m_commandClick with its
            // widget. If no m_commandClick was given, it sends an ordinary Clicked notice instead.
            if (design.isCommand && m_commandClick) {
                m_commandButtons.emplace_back(id, button);
                pressed = [this, id, button] { m_commandClick(id, button); };
            }
            // A radio button is taken by any way the user has, not only by a click.
            if (choice)
                QObject::connect(choice, &ChoiceButton::chosen, choice, pressed);
            else
                QObject::connect(button, &QAbstractButton::clicked, button, pressed);
            return button;
        }
        case ControlKind::Led: {
            auto* led = new LedButton(parent);
            QObject::connect(led, &QPushButton::clicked, led, [this, id] { notify({id, Kind::Clicked}); });
            return led;
        }
    }
    // A kind value outside the switch still gets an empty widget, so build always has something to
    // place.
    return new QWidget(parent);
}

// A labelled control: "label [control] unit" on one line.
QWidget* TemplateControls::withLabels(const ControlTemplate& design, QWidget* control, QWidget* parent) {
    // Only edits, drop lists and steppers get a caption and unit around them. Buttons and plain
    // labels show their text themselves; the other kinds don't show it.
    const bool labelled = design.kind == ControlKind::Edit || design.kind == ControlKind::ReadOnlyEdit ||
                          design.kind == ControlKind::DropList || design.kind == ControlKind::Stepper;
    // When neither text nor unit is set, the control goes into the grid bare, without a row.
    if (!labelled || (design.text.empty() && design.unit.empty())) return control;
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!design.text.empty()) layout->addWidget(new QLabel(qtString(design.text), row));
    // The row takes ownership and lays the control out. build records the control itself, so find
    // returns the edit or list and not the row.
    control->setParent(row);
    layout->addWidget(control, 1);
    if (!design.unit.empty()) layout->addWidget(new QLabel(qtString(design.unit), row));
    return row;
}

void TemplateControls::build(const std::vector<ControlGroup>& groups, QWidget* parent, QVBoxLayout* column,
                             int rowSpacing) {
    for (const ControlGroup& group : groups) {
        // An untitled group is a plain widget with zero margins, so its controls line up with the
        // column. A titled one is framed in a QGroupBox.
        QWidget* box = group.title.empty() ? new QWidget(parent) : new QGroupBox(qtString(group.title), parent);
        auto* grid = new QGridLayout(box);
        // A rowSpacing below 0 leaves both the style's spacing and the titled box's margins alone.
        if (rowSpacing >= 0) grid->setVerticalSpacing(rowSpacing);
        if (group.title.empty())
            grid->setContentsMargins(0, 0, 0, 0);
        else if (rowSpacing >= 0)
            grid->setContentsMargins(4, 0, 4, 2);
        // A columns value of 0 or less is treated as 1.
        const int columns = std::max(1, group.columns);
        int cell = 0;
        QHBoxLayout* line = nullptr;  // the cell the last control went into
        QButtonGroup* radios = nullptr;
        for (const ControlTemplate& design : group.controls) {
            QWidget* control = makeControl(design, box);
            // A repeated id overwrites the map entry, so find returns the later control.
            if (design.id != 0) m_controls[design.id] = control;
            if (auto* radio = qobject_cast<QRadioButton*>(control)) {
                // A new exclusive button group starts at a group's first radio button, or where a
                // template sets startsRadioGroup. Other radio buttons join the current group even
                // with other controls between them. radios is reset for each group.
                if (!radios || design.startsRadioGroup) radios = new QButtonGroup(box);
                radios->addButton(radio);
            }
            QWidget* labelled = withLabels(design, control, box);
            // beside puts the control into the previous cell's row without taking a grid cell. On
            // a group's first control line is still null, so it gets its own cell.
            if (design.beside && line) {
                line->addWidget(labelled);
                continue;
            }
            auto* cellWidget = new QWidget(box);
            line = new QHBoxLayout(cellWidget);
            line->setContentsMargins(0, 0, 0, 0);
            // Only the cell's first widget stretches; widgets added beside it keep their size
            // hints.
            line->addWidget(labelled, 1);
            // Cells fill row by row: with 3 columns, cell 4 lands at row 1, column 1.
            grid->addWidget(cellWidget, cell / columns, cell % columns);
            ++cell;
        }
        column->addWidget(box);
    }
}

void TemplateControls::setText(int id, std::string_view text) {
    QWidget* widget = find(id);
    if (!widget) return;
    const QSignalBlocker block(widget);
    // BarLineEdit is a QLineEdit, since makeControl connects it through QLineEdit's signals. It
    // must be tried first, or the QLineEdit branch would take it and skip its showText.
    if (auto* barEdit = qobject_cast<BarLineEdit*>(widget))
        barEdit->showText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(qtString(text));
    else if (auto* notes = qobject_cast<BarTextEdit*>(widget))
        notes->showText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(qtString(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(qtString(text));
}

std::string TemplateControls::text(int id) const {
    QWidget* widget = find(id);
    // A BarLineEdit is read through its QLineEdit text. A read from a null widget falls through
    // every cast to an empty string.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return stdString(edit->text());
    if (auto* notes = qobject_cast<BarTextEdit*>(widget)) return notes->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return stdString(label->text());
    // A drop list's current text is empty while nothing is selected.
    if (auto* list = qobject_cast<QComboBox*>(widget)) return stdString(list->currentText());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return stdString(button->text());
    return {};
}

void TemplateControls::setCheck(int id, bool checked) {
    // This reaches any button kind, including push buttons, whose checked state only shows if they
    // are checkable.
    if (auto* button = qobject_cast<QAbstractButton*>(find(id))) SetCheckedQuietly(*button, checked);
}

bool TemplateControls::isChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(find(id));
    return button && button->isChecked();
}

void TemplateControls::setItems(int id, const std::vector<std::string>& items) {
    QWidget* widget = find(id);
    const QSignalBlocker block(widget);
    if (auto* stepper = qobject_cast<StepperBox*>(widget)) {
        stepper->setItems(items);
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        // The old index survives a refill when it still fits. Selection 5 with three new items
        // becomes -1, and -1 stays -1.
        const int selected = list->currentIndex();
        list->clear();
        for (const auto& item : items) list->addItem(qtString(item));
        // With the signals blocked, a lost selection sends no SelectionChanged notice.
        list->setCurrentIndex(selected < list->count() ? selected : -1);
    }
}

void TemplateControls::select(int id, int index) {
    QWidget* widget = find(id);
    const QSignalBlocker block(widget);
    if (auto* stepper = qobject_cast<StepperBox*>(widget))
        stepper->select(index);
    else if (auto* list = qobject_cast<QComboBox*>(widget))
        list->setCurrentIndex(index < list->count() ? index : -1);
}

int TemplateControls::selection(int id) const {
    QWidget* widget = find(id);
    if (auto* stepper = qobject_cast<StepperBox*>(widget)) return stepper->selection();
    if (auto* list = qobject_cast<QComboBox*>(widget)) return list->currentIndex();
    // -1 means both "no selection" and "no such list".
    return -1;
}

void TemplateControls::setSliderRange(int id, int minimum, int maximum) {
    if (auto* slider = qobject_cast<QSlider*>(find(id))) {
        const QSignalBlocker block(slider);
        slider->setRange(minimum, maximum);
        // Ticks span the whole range, so they are drawn only at its two ends. A range of zero
        // width still gets an interval of 1.
        slider->setTickInterval(std::max(1, maximum - minimum));
    }
}

void TemplateControls::setSliderPosition(int id, int position) {
    if (auto* slider = qobject_cast<QSlider*>(find(id))) {
        const QSignalBlocker block(slider);
        slider->setValue(position);
    }
}

int TemplateControls::sliderPosition(int id) const {
    auto* slider = qobject_cast<QSlider*>(find(id));
    // 0 is returned both for a slider at 0 and for an id that is no slider.
    return slider ? slider->value() : 0;
}

void TemplateControls::setLampLit(int id, bool lit) {
    if (auto* led = qobject_cast<LedButton*>(find(id))) led->setLit(lit);
}

void TemplateControls::enable(int id, bool enabled) {
    if (QWidget* widget = find(id)) widget->setEnabled(enabled);
}

bool TemplateControls::isEnabled(int id) const {
    QWidget* widget = find(id);
    return widget && widget->isEnabled();
}

void TemplateControls::setFocus(int id) {
    if (QWidget* widget = find(id)) widget->setFocus(Qt::OtherFocusReason);
}

void TemplateControls::selectAllText(int id) {
    // Only line and plain-text edits take part; other controls are left alone.
    if (auto* edit = qobject_cast<QLineEdit*>(find(id)))
        edit->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(find(id)))
        plain->selectAll();
}

// Only an exact match counts, so focus on a child inside a compound control returns 0. The search
// is linear over all recorded controls.
int TemplateControls::focusedControl() const {
    QWidget* focus = QApplication::focusWidget();
    for (const auto& [id, widget] : m_controls)
        if (widget == focus) return id;
    return 0;
}

}  // namespace platform

namespace platform {

void TemplateControls::editAction(int id, EditAction action) {
    // One generic lambda serves both edit kinds, since QLineEdit and QPlainTextEdit name these
    // slots alike.
    const auto apply = [action](auto* edit) {
        switch (action) {
            case EditAction::Cut:
                edit->cut();
                break;
            case EditAction::Copy:
                edit->copy();
                break;
            case EditAction::Paste:
                edit->paste();
                break;
            case EditAction::Undo:
                edit->undo();
                break;
        }
    };
    // Controls that are neither kind of edit are ignored.
    if (auto* edit = qobject_cast<QLineEdit*>(find(id)))
        apply(edit);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(find(id)))
        apply(plain);
}

}  // namespace platform
