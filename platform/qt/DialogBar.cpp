#include "platform/qt/DialogBar.h"

#include "platform/qt/ControlsWidgets.h"
#include "platform/qt/FrameWindow.h"
#include "platform/qt/QtText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <map>

namespace platform {
namespace {

// Tells the owner when the user closes the floating bar with its own button.
class DockBar : public QDockWidget {
public:
    using QDockWidget::QDockWidget;
    std::function<void()> userCloseHook;

protected:
    void closeEvent(QCloseEvent* event) override {
        QDockWidget::closeEvent(event);
        if (event->isAccepted() && userCloseHook) userCloseHook();
    }
};

// Edits report losing the focus, which QLineEdit does not signal.
class BarLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> focusLost;

protected:
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (focusLost) focusLost();
    }
};

constexpr int kSideBarWidth = 210;
constexpr int kBottomBarHeight = 110;
constexpr int kRowSpacing = 1;

Qt::DockWidgetArea areaOf(DockSide side) {
    switch (side) {
        case DockSide::Left:
            return Qt::LeftDockWidgetArea;
        case DockSide::Right:
            return Qt::RightDockWidgetArea;
        case DockSide::Bottom:
            return Qt::BottomDockWidgetArea;
    }
    return Qt::RightDockWidgetArea;
}

}  // namespace

struct DialogBar::Impl {
    explicit Impl(const CommandRouter& r) : router(r) {}

    const CommandRouter& router;
    QPointer<DockBar> dock;
    std::map<int, QWidget*> controls;
    std::vector<std::pair<CommandId, QAbstractButton*>> commandButtons;
    NoticeHandler noticeHandler;

    void notify(ControlNotice notice) {
        if (noticeHandler) noticeHandler(notice);
    }

    QWidget* find(int id) const {
        if (id == 0) return nullptr;
        auto it = controls.find(id);
        return it == controls.end() ? nullptr : it->second;
    }

    QWidget* makeControl(const ControlTemplate& design, QWidget* parent) {
        const int id = design.id;
        using Kind = ControlNotice::Kind;
        switch (design.kind) {
            case ControlKind::Label:
                return new QLabel(qtString(design.text), parent);
            case ControlKind::ClickLabel: {
                auto* label = new ClickLabel(qtString(design.text), parent);
                QObject::connect(label, &ClickLabel::doubleClicked, label, [this, id] {
                    notify({id, Kind::DoubleClicked});
                });
                return label;
            }
            case ControlKind::Edit:
            case ControlKind::ReadOnlyEdit: {
                auto* edit = new BarLineEdit(parent);
                edit->setReadOnly(design.kind == ControlKind::ReadOnlyEdit);
                if (design.maxLength > 0) edit->setMaxLength(design.maxLength);
                edit->setMinimumWidth(50);
                QObject::connect(edit, &QLineEdit::textEdited, edit, [this, id] { notify({id, Kind::TextChanged}); });
                edit->focusLost = [this, id] { notify({id, Kind::FocusLost}); };
                return edit;
            }
            case ControlKind::MultiLineEdit: {
                auto* edit = new QPlainTextEdit(parent);
                edit->setMinimumHeight(60);
                auto* self = this;
                QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [self, edit, id, limit = design.maxLength] {
                    // Typing or pasting beyond the limit is refused.
                    if (limit > 0 && edit->toPlainText().size() > limit) {
                        const QSignalBlocker block(edit);
                        QTextCursor cursor = edit->textCursor();
                        const int position = cursor.position();
                        edit->setPlainText(edit->toPlainText().left(limit));
                        cursor.setPosition(std::min(position, limit));
                        edit->setTextCursor(cursor);
                    }
                    self->notify({id, Kind::TextChanged});
                });
                return edit;
            }
            case ControlKind::DropList: {
                auto* list = new QComboBox(parent);
                for (const auto& entry : design.items) list->addItem(qtString(entry));
                list->setCurrentIndex(-1);
                QObject::connect(list, &QComboBox::activated, list, [this, id] {
                    notify({id, Kind::SelectionChanged});
                });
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
                    notify({id, Kind::SpinStepped, delta, shift, ctrl});
                });
                return spin;
            }
            case ControlKind::Slider: {
                auto* slider = new QSlider(Qt::Horizontal, parent);
                slider->setTickPosition(QSlider::TicksBelow);
                QObject::connect(slider, &QSlider::sliderMoved, slider, [this, id](int position) {
                    notify({id, Kind::SliderMoved, 0, false, false, position});
                });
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
                if (design.kind == ControlKind::CheckBox)
                    button = new QCheckBox(qtString(design.text), parent);
                else if (design.kind == ControlKind::RadioButton) {
                    button = new QRadioButton(qtString(design.text), parent);
                    button->setAutoExclusive(false);  // the handlers decide what is ticked
                } else {
                    auto* push = new QPushButton(qtString(design.text), parent);
                    push->setDefault(design.kind == ControlKind::DefaultPushButton);
                    button = push;
                }
                if (design.isCommand) {
                    commandButtons.emplace_back(id, button);
                    QObject::connect(button, &QAbstractButton::clicked, button, [this, id, button] {
                        // The command's update handler owns the check state.
                        if (button->isCheckable()) {
                            const QSignalBlocker block(button);
                            button->setChecked(!button->isChecked());
                        }
                        router.executeIfEnabled(id);
                        updateUi();
                    });
                } else {
                    QObject::connect(button, &QAbstractButton::clicked, button, [this, id] {
                        notify({id, Kind::Clicked});
                    });
                }
                return button;
            }
            case ControlKind::Led: {
                auto* led = new LedButton(parent);
                QObject::connect(led, &QPushButton::clicked, led, [this, id] { notify({id, Kind::Clicked}); });
                return led;
            }
        }
        return new QWidget(parent);
    }

    // A labelled control: "label [control] unit" on one line.
    QWidget* withLabels(const ControlTemplate& design, QWidget* control, QWidget* parent) {
        const bool labelled = design.kind == ControlKind::Edit || design.kind == ControlKind::ReadOnlyEdit ||
                              design.kind == ControlKind::DropList || design.kind == ControlKind::Stepper;
        if (!labelled || (design.text.empty() && design.unit.empty())) return control;
        auto* row = new QWidget(parent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        if (!design.text.empty()) layout->addWidget(new QLabel(qtString(design.text), row));
        control->setParent(row);
        layout->addWidget(control, 1);
        if (!design.unit.empty()) layout->addWidget(new QLabel(qtString(design.unit), row));
        return row;
    }

    void build(QMainWindow* window, const DialogBarTemplate& tmpl) {
        dock = new DockBar(qtString(tmpl.title), window);
        dock->setObjectName(QStringLiteral("bar%1").arg(tmpl.barId));
        auto* body = new QWidget(dock);
        auto* column = new QVBoxLayout(body);
        // Tight rows: every control of the tallest bar fits beside the view at the window's
        // smallest size.
        column->setContentsMargins(4, 2, 4, 2);
        column->setSpacing(kRowSpacing);
        for (const ControlGroup& group : tmpl.groups) {
            QWidget* box = group.title.empty() ? new QWidget(body) : new QGroupBox(qtString(group.title), body);
            auto* grid = new QGridLayout(box);
            grid->setVerticalSpacing(kRowSpacing);
            if (group.title.empty())
                grid->setContentsMargins(0, 0, 0, 0);
            else
                grid->setContentsMargins(4, 0, 4, 2);
            const int columns = std::max(1, group.columns);
            int cell = 0;
            QHBoxLayout* line = nullptr;  // the cell the last control went into
            for (const ControlTemplate& design : group.controls) {
                QWidget* control = makeControl(design, box);
                if (design.id != 0) controls[design.id] = control;
                QWidget* labelled = withLabels(design, control, box);
                if (design.beside && line) {
                    line->addWidget(labelled);
                    continue;
                }
                auto* cellWidget = new QWidget(box);
                line = new QHBoxLayout(cellWidget);
                line->setContentsMargins(0, 0, 0, 0);
                line->addWidget(labelled, 1);
                grid->addWidget(cellWidget, cell / columns, cell % columns);
                ++cell;
            }
            column->addWidget(box);
        }
        column->addStretch(1);
        if (tmpl.side == DockSide::Bottom) {
            body->setMaximumHeight(kBottomBarHeight);
            dock->setWidget(body);
            // A bar along the bottom spans the view only: the side bars keep the window's
            // whole height, which they need at its smallest.
            window->setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
            window->setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
        } else {
            // Side bars keep the view its room: narrow, and scrolled when taller than the window.
            body->setMaximumWidth(kSideBarWidth);
            auto* scroll = new QScrollArea(dock);
            scroll->setWidget(body);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            const int width = kSideBarWidth + scroll->verticalScrollBar()->sizeHint().width();
            scroll->setMaximumWidth(width);
            dock->setWidget(scroll);
            dock->setMaximumWidth(width + 8);
        }
        // The frame's own toggles keep the bars and their settings in step;
        // the window's context menu must not show or hide them behind its back.
        dock->toggleViewAction()->setVisible(false);
        window->addDockWidget(areaOf(tmpl.side), dock);
    }

    void updateUi() {
        for (auto& [id, button] : commandButtons) {
            const CommandStatus status = router.status(id);
            button->setEnabled(status.enabled());
            if (const auto& check = status.ui.check()) {
                const QSignalBlocker block(button);
                button->setCheckable(true);
                button->setChecked(*check != 0);
            }
        }
    }
};

DialogBar::DialogBar(FrameWindow& frame, const CommandRouter& router, const DialogBarTemplate& tmpl)
    : m_impl(std::make_unique<Impl>(router)) {
    m_impl->build(frame.qtWindow(), tmpl);
}

// The bar's widgets go first: none of their signals may reach a destroyed bar.
DialogBar::~DialogBar() { delete m_impl->dock.data(); }

void DialogBar::setNoticeHandler(NoticeHandler handler) { m_impl->noticeHandler = std::move(handler); }
void DialogBar::setUserCloseHook(std::function<void()> hook) { m_impl->dock->userCloseHook = std::move(hook); }

void DialogBar::setClosable(bool closable) {
    QDockWidget::DockWidgetFeatures features = m_impl->dock->features();
    features.setFlag(QDockWidget::DockWidgetClosable, closable);
    m_impl->dock->setFeatures(features);
}

void DialogBar::setVisible(bool visible) { m_impl->dock->setVisible(visible); }

bool DialogBar::isVisible() const { return !m_impl->dock->isHidden(); }

bool DialogBar::hasControl(int id) const { return m_impl->find(id) != nullptr; }

void DialogBar::setText(int id, std::string_view text) {
    QWidget* widget = m_impl->find(id);
    if (!widget) return;
    const QSignalBlocker block(widget);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(qtString(text));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(qtString(text));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(qtString(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(qtString(text));
}

std::string DialogBar::text(int id) const {
    QWidget* widget = m_impl->find(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return stdString(edit->text());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return stdString(plain->toPlainText());
    if (auto* label = qobject_cast<QLabel*>(widget)) return stdString(label->text());
    if (auto* list = qobject_cast<QComboBox*>(widget)) return stdString(list->currentText());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return stdString(button->text());
    return {};
}

void DialogBar::setCheck(int id, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(m_impl->find(id))) {
        const QSignalBlocker block(button);
        button->setCheckable(true);
        button->setChecked(checked);
    }
}

bool DialogBar::isChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(m_impl->find(id));
    return button && button->isChecked();
}

void DialogBar::setItems(int id, const std::vector<std::string>& items) {
    QWidget* widget = m_impl->find(id);
    const QSignalBlocker block(widget);
    if (auto* stepper = qobject_cast<StepperBox*>(widget)) {
        stepper->setItems(items);
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        const int selected = list->currentIndex();
        list->clear();
        for (const auto& item : items) list->addItem(qtString(item));
        list->setCurrentIndex(selected < list->count() ? selected : -1);
    }
}

void DialogBar::select(int id, int index) {
    QWidget* widget = m_impl->find(id);
    const QSignalBlocker block(widget);
    if (auto* stepper = qobject_cast<StepperBox*>(widget))
        stepper->select(index);
    else if (auto* list = qobject_cast<QComboBox*>(widget))
        list->setCurrentIndex(index < list->count() ? index : -1);
}

int DialogBar::selection(int id) const {
    QWidget* widget = m_impl->find(id);
    if (auto* stepper = qobject_cast<StepperBox*>(widget)) return stepper->selection();
    if (auto* list = qobject_cast<QComboBox*>(widget)) return list->currentIndex();
    return -1;
}

void DialogBar::setSliderRange(int id, int minimum, int maximum) {
    if (auto* slider = qobject_cast<QSlider*>(m_impl->find(id))) {
        const QSignalBlocker block(slider);
        slider->setRange(minimum, maximum);
        slider->setTickInterval(std::max(1, maximum - minimum));
    }
}

void DialogBar::setSliderPosition(int id, int position) {
    if (auto* slider = qobject_cast<QSlider*>(m_impl->find(id))) {
        const QSignalBlocker block(slider);
        slider->setValue(position);
    }
}

int DialogBar::sliderPosition(int id) const {
    auto* slider = qobject_cast<QSlider*>(m_impl->find(id));
    return slider ? slider->value() : 0;
}

void DialogBar::setLampLit(int id, bool lit) {
    if (auto* led = qobject_cast<LedButton*>(m_impl->find(id))) led->setLit(lit);
}

void DialogBar::enable(int id, bool enabled) {
    if (QWidget* widget = m_impl->find(id)) widget->setEnabled(enabled);
}

bool DialogBar::isEnabled(int id) const {
    QWidget* widget = m_impl->find(id);
    return widget && widget->isEnabled();
}

void DialogBar::setFocus(int id) {
    if (QWidget* widget = m_impl->find(id)) widget->setFocus(Qt::OtherFocusReason);
}

void DialogBar::selectAllText(int id) {
    if (auto* edit = qobject_cast<QLineEdit*>(m_impl->find(id)))
        edit->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_impl->find(id)))
        plain->selectAll();
}

void DialogBar::updateUi() { m_impl->updateUi(); }

QDockWidget* DialogBar::qtDock() const { return m_impl->dock; }
QWidget* DialogBar::qtControl(int id) const { return m_impl->find(id); }

}  // namespace platform
