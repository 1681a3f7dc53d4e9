#pragma once
// The controls of a template, made as Qt widgets and laid out group by group;
// the dialog bars and the modal dialogs are built from them. The user's
// actions reach `notify` as notices; what code sets never does.

#include "platform/core/DialogBarTemplate.h"
#include "platform/qt/ControlHost.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QVBoxLayout;

namespace platform {

class TemplateControls {
public:
    using Notify = std::function<void(const ControlNotice&)>;
    // Buttons that carry a command id go here when clicked instead of `notify`.
    using CommandClick = std::function<void(int id, QAbstractButton* button)>;

    TemplateControls(Notify notify, CommandClick commandClick = {});

    // Makes the groups' controls inside `parent`, one box per group, into
    // `column`; a `rowSpacing` of -1 leaves the style's spacing and margins.
    void build(const std::vector<ControlGroup>& groups, QWidget* parent, QVBoxLayout* column, int rowSpacing = -1);

    QWidget* find(int id) const;
    const std::vector<std::pair<int, QAbstractButton*>>& commandButtons() const { return m_commandButtons; }

    void setText(int id, std::string_view text);
    std::string text(int id) const;
    void setCheck(int id, bool checked);
    bool isChecked(int id) const;
    void setItems(int id, const std::vector<std::string>& items);
    void select(int id, int index);
    int selection(int id) const;
    void setSliderRange(int id, int minimum, int maximum);
    void setSliderPosition(int id, int position);
    int sliderPosition(int id) const;
    void setLampLit(int id, bool lit);
    void enable(int id, bool enabled);
    bool isEnabled(int id) const;
    void setFocus(int id);
    void selectAllText(int id);
    // The id of the control with the keyboard focus, or 0.
    int focusedControl() const;
    // Cut, copy, paste or undo in an edit, as its own keys do them.
    void editAction(int id, EditAction action);

private:
    QWidget* makeControl(const ControlTemplate& design, QWidget* parent);
    QWidget* withLabels(const ControlTemplate& design, QWidget* control, QWidget* parent);
    void notify(ControlNotice notice) const {
        if (m_notify) m_notify(notice);
    }

    Notify m_notify;
    CommandClick m_commandClick;
    std::map<int, QWidget*> m_controls;
    std::vector<std::pair<int, QAbstractButton*>> m_commandButtons;
};

}  // namespace platform
