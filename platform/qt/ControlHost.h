#pragma once
// What a window of controls built from a template offers (no Qt in this
// header): its controls by id, for code and for data exchange. Dialog bars
// and modal dialogs are both control hosts. Writing a control from code never
// counts as the user's change.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class DataExchange;

// The Edit menu's actions on the edit that has the focus.
enum class EditAction { Cut, Copy, Paste, Undo };

// What the user did to a control.
struct ControlNotice {
    enum class Kind {
        SelectionChanged,  // lists: the user chose or stepped to another item
        TextChanged,       // edits: the user changed the text
        FocusLost,         // edits: the keyboard focus left
        ReturnPressed,     // edits: the user pressed Return or Enter
        Clicked,           // buttons, check boxes, radio buttons, the lamp
        SpinStepped,       // spin arrows: delta -1 up, +1 down, with Shift and Ctrl
        SliderMoved,       // slider: position
        DoubleClicked,     // labels that take a double click
    };
    int controlId = 0;
    Kind kind = Kind::Clicked;
    int delta = 0;
    bool shift = false;
    bool ctrl = false;
    int position = 0;
};

class ControlHost {
public:
    virtual ~ControlHost() = default;

    // Operations on an id the host lacks do nothing (read: empty, false).
    virtual bool hasControl(int id) const = 0;
    virtual void setText(int id, std::string_view text) = 0;
    virtual std::string text(int id) const = 0;
    virtual void setCheck(int id, bool checked) = 0;
    virtual bool isChecked(int id) const = 0;
    virtual void setFocus(int id) = 0;
    virtual void selectAllText(int id) = 0;

    // Runs `exchange` over this host's controls, showing the values
    // (`save` false) or saving them (true). An exchange asked for while one of
    // this host runs (by a notice the first one caused) is refused. False when
    // refused or when a saved value failed its check; such a save leaves every
    // value as it was.
    bool updateData(bool save, const std::function<void(DataExchange&)>& exchange);

private:
    bool m_exchanging = false;
};

}  // namespace platform
