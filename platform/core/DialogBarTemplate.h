#pragma once
// A dialog bar's template as plain data (no Qt): its controls with ids, kinds,
// texts, initial list items and length limits, grouped as they are laid out.
// DialogBar builds a docked bar from it.

#include <string>
#include <vector>

namespace platform {

enum class ControlKind {
    Label,       // static text
    ClickLabel,  // static text that reports double clicks (unit switches)
    Edit,        // one-line edit
    ReadOnlyEdit,
    MultiLineEdit,  // Enter starts a new line
    DropList,       // drop-down list to choose from
    Stepper,        // one-line list without a drop-down, stepped by its spin and the arrow keys
    Spin,           // up and down arrows beside the control before it (its buddy)
    Slider,         // horizontal track bar
    CheckBox,
    RadioButton,
    PushButton,
    DefaultPushButton,
    Led,  // the generator's lamp: a push button that shows on or off
};

enum class DockSide { Left, Right, Bottom };

struct ControlTemplate {
    int id = 0;  // 0: a label nobody addresses
    ControlKind kind = ControlKind::Label;
    std::string text;                // caption, or the label shown before an edit or list
    std::string unit;                // text shown after an edit ("Hz", "(in dBu)")
    std::vector<std::string> items;  // lists: the initial items, index 0 first
    int maxLength = 0;               // edits: characters accepted, 0 for no limit
    // Buttons and radio buttons that carry a command id: clicking runs the
    // command and the update handlers set their state, as for a menu item.
    bool isCommand = false;
    // Placed on the same line as the control before it (a spin beside its
    // list, a unit switch beside its edit) instead of a cell of its own.
    bool beside = false;
    // The radio buttons of a group take turns: at most one of them is on.
    // This one begins a set of its own, taking turns with those after it.
    bool startsRadioGroup = false;
};

struct ControlGroup {
    std::string title;  // empty: no frame around the group
    int columns = 1;    // controls are placed row by row in this many columns
    std::vector<ControlTemplate> controls;
};

struct DialogBarTemplate {
    int templateId = 0;
    int barId = 0;      // the id the View toggles and the bar commands name
    std::string title;  // shown when the bar floats
    DockSide side = DockSide::Right;
    std::vector<ControlGroup> groups;

    const ControlTemplate* find(int controlId) const {
        for (const ControlGroup& group : groups)
            for (const ControlTemplate& control : group.controls)
                if (control.id == controlId && controlId != 0) return &control;
        return nullptr;
    }
};

}  // namespace platform
