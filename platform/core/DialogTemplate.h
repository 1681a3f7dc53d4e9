#pragma once
// A small modal dialog's template as plain data (no Qt): its caption and its
// controls, grouped as they are laid out, with the same control kinds as the
// dialog bars. ModalDialog builds the dialog from it.

#include "platform/core/DialogBarTemplate.h"

#include <string>
#include <vector>

namespace platform {

// The ids of the OK and Cancel buttons: a template lists the ones it has.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// One control of a dialog: labels, edits with their unit, check boxes and buttons.
inline ControlTemplate DialogControl(int id, ControlKind kind, std::string text = {}, std::string unit = {}) {
    ControlTemplate control;
    control.id = id;
    control.kind = kind;
    control.text = std::move(text);
    control.unit = std::move(unit);
    return control;
}

struct DialogTemplate {
    int templateId = 0;
    std::string caption;
    std::vector<ControlGroup> groups;
};

// A property sheet: its caption and its pages, each laid out as a dialog and
// captioned by its template; the sheet adds the tabs, OK and Cancel.
struct PropertySheetTemplate {
    std::string caption;
    std::vector<DialogTemplate> pages;
};

}  // namespace platform
